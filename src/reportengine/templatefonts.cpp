#include "reportengine/templatefonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace reportengine
{

void resolveTemplateFonts()
{
    static const bool resolved = [] {
        const QString arial = QStringLiteral("Arial");
        const QString twin = QStringLiteral("Liberation Sans");
        const QString family = QFontInfo(QFont(arial)).family();
        if (family != arial && family != twin && QFontDatabase::hasFamily(twin)) {
            QFont::insertSubstitution(arial, twin);
        }
        return true;
    }();
    (void)resolved;
}

} // namespace reportengine
