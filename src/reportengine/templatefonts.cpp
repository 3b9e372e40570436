#include "reportengine/templatefonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace reportengine
{

void resolveTemplateFonts()
{
    static const bool resolved = [] {
        // Texts of their own, not literals: Qt keeps the substitution after this library has
        // been unloaded, when a literal's characters would be gone with it.
        const QString arial = QString::fromLatin1("Arial");
        const QString twin = QString::fromLatin1("Liberation Sans");
        const QString family = QFontInfo(QFont(arial)).family();
        if (family != arial && family != twin && QFontDatabase::hasFamily(twin)) {
            QFont::insertSubstitution(arial, twin);
        }
        return true;
    }();
    (void)resolved;
}

} // namespace reportengine
