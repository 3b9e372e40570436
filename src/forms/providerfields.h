// The provider flags and required marks of a data set's fields: how a provider that saves the
// data set's rows writes each field and finds each record. DataSet only reads, so a form that
// saves through a provider keeps them here, one entry per field of the data set.
#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

namespace session
{
class DataSet;
}

namespace forms
{

enum class ProviderFlag {
    pfInUpdate = 0x1, // the field is written by updates
    pfInWhere = 0x2,  // the field locates the record when all or changed fields are used
    pfInKey = 0x4,    // the field locates the record when key fields are used
};
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

struct ProviderField {
    QString name;
    ProviderFlags flags = ProviderFlags(ProviderFlag::pfInUpdate) | ProviderFlag::pfInWhere;
    bool required = false;
};

class ProviderFields
{
public:
    // One field per name, with the default flags (written by updates, locates the record).
    explicit ProviderFields(const QStringList& names = {});
    // The fields of the open data set, in field order. Throws session::Error when it is closed.
    static ProviderFields of(const session::DataSet& dataSet);

    // The field of that name, without regard to case; throws session::Error
    // "Field 'X' not found" when there is none.
    ProviderField& fieldByName(const QString& name);
    QList<ProviderField>& fields() { return fields_; }
    const QList<ProviderField>& fields() const { return fields_; }

private:
    QList<ProviderField> fields_;
};

} // namespace forms
