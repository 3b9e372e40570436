// The company logo in a report's page header.
#pragma once

#include <QImage>

#include <functional>
#include <optional>

namespace reportengine
{
class ImageElement;
}

namespace forms
{

// Gives the current company's logo, or nothing; may throw.
using LogoSource = std::function<std::optional<QImage>()>;

// Fills a visible image element from source at the first run of its report: the element's tag
// marks the logo as loaded, so later runs keep the picture (or its absence) without asking
// again. A logo that cannot be read leaves the element empty and reports nothing.
void loadLogoOnce(reportengine::ImageElement& image, const LogoSource& source);

} // namespace forms
