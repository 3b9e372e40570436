/*
 * Builds and searches a list of per-field provider settings, taken from given names or from an
 * open data set.
 */
#include "forms/providerfields.h"

#include "session/dataset.h"
#include "session/error.h"

namespace forms
{

ProviderFields::ProviderFields(const QStringList& names)
{
    for (const QString& name : names) {
        fields_.append(ProviderField{name});
    }
}

ProviderFields ProviderFields::of(const session::DataSet& dataSet)
{
    if (!dataSet.isOpen()) {
        throw session::Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    }
    QStringList names;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        names.append(dataSet.fieldInfo(i).name);
    }
    return ProviderFields(names);
}

// The first match wins. The reference points into the list, so changes made through it are kept,
// but it must not be held while fields are added or removed.
ProviderField& ProviderFields::fieldByName(const QString& name)
{
    for (ProviderField& field : fields_) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0) {
            return field;
        }
    }
    throw session::Error(QStringLiteral("Field '%1' not found").arg(name));
}

} // namespace forms
