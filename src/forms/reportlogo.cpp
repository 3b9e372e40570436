/*
 * Loads a report's logo into its image element, asking the source at most once while the element's
 * tag stays set.
 */
#include "forms/reportlogo.h"

#include "reportengine/imageelement.h"

namespace forms
{

void loadLogoOnce(reportengine::ImageElement& image, const LogoSource& source)
{
    if (!image.visible || image.tag != 0) {
        return;
    }
    // Set before the call, so a source that throws or gives nothing is not asked again.
    image.tag = 1;
    try {
        if (const std::optional<QImage> logo = source()) {
            image.image = *logo;
        }
    } catch (const std::exception&) {
        // the header prints without a logo
    }
}

} // namespace forms
