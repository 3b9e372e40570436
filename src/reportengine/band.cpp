/*
 * Looks an element up by name, depth first in element order and through nested regions; with
 * duplicate names the first one met wins, a region before its own contents.
 */
#include "reportengine/band.h"

#include "reportengine/region.h"

namespace reportengine
{

static Element* findIn(const std::vector<std::unique_ptr<Element>>& elements, const QString& name)
{
    for (const auto& e : elements) {
        if (e->name == name) {
            return e.get();
        }
        if (e->kind() == ElementKind::Region) {
            if (Element* inner = findIn(static_cast<Region*>(e.get())->elements, name)) {
                return inner;
            }
        }
    }
    return nullptr;
}

Element* Band::find(const QString& name) const
{
    return findIn(elements, name);
}

} // namespace reportengine
