/*
 * Holds a report's pages and the tables their drawing operations refer to by index. textStyle,
 * shapeStyle, addImage and nameId look a value up in a hash and append it only when it is new.
 * Until clear, tables only grow at the end, so an index once given out stays valid.
 */
#include "reportengine/document.h"

#include "reportengine/textmeasurer.h"

namespace reportengine
{

void Document::clear(const PageSetup& setup)
{
    *this = Document();
    // Set after the reset, which would otherwise put the default setup back.
    setup_ = setup;
}

Page& Document::addPage()
{
    pages_.emplace_back();
    return pages_.back();
}

void Document::truncatePages(int count)
{
    if (count < int(pages_.size())) {
        pages_.resize(size_t(count));
    }
    // Relies on outline entries being in page order: it stops at the first one on a kept page.
    // With count 2, entries for pages 2 and up go.
    while (!outline_.empty() && outline_.back().page >= count) {
        outline_.pop_back();
    }
}

Page Document::takePage(int index)
{
    Page taken = std::move(pages_[size_t(index)]);
    // A moved-from page has no guaranteed content; assigning a new one makes it empty while the
    // other indexes hold.
    pages_[size_t(index)] = Page();
    return taken;
}

void Document::putPage(int index, Page page)
{
    if (index >= int(pages_.size())) {
        pages_.resize(size_t(index) + 1);
    }
    pages_[size_t(index)] = std::move(page);
}

// The lookup hashes are not updated, so a later textStyle or shapeStyle call does not find these
// entries and appends its own.
void Document::appendStyles(std::vector<TextStyle> text, std::vector<ShapeStyle> shapes,
                            std::vector<QImage> images)
{
    textStyles_.insert(textStyles_.end(), text.begin(), text.end());
    shapeStyles_.insert(shapeStyles_.end(), shapes.begin(), shapes.end());
    images_.insert(images_.end(), images.begin(), images.end());
}

quint16 Document::textStyle(const QFont& font, const QColor& color)
{
    const TextKey key{font.family(),    font.pointSizeF(), font.weight(),  font.italic(),
                      font.underline(), font.strikeOut(),  font.stretch(), color.rgba()};
    auto it = textStyleIndex_.constFind(key);
    if (it != textStyleIndex_.constEnd()) {
        return *it;
    }
    textStyles_.push_back(
        {TextMeasurer::layoutFont(font), color.rgba(), TextMeasurer::lineHeight(font)});
    const auto index = quint16(textStyles_.size() - 1);
    textStyleIndex_.insert(key, index);
    return index;
}

quint16 Document::shapeStyle(const QColor& fill, const QColor& border, double borderWidthPt)
{
    // Validity is part of the key because an invalid colour also has an rgba value, that of black.
    const ShapeKey key{fill.isValid(), fill.rgba(), border.isValid(), border.rgba(), borderWidthPt};
    auto it = shapeStyleIndex_.constFind(key);
    if (it != shapeStyleIndex_.constEnd()) {
        return *it;
    }
    shapeStyles_.push_back({fill.rgba(), border.rgba(), float(borderWidthPt), fill.isValid(),
                            border.isValid() && borderWidthPt > 0});
    const auto index = quint16(shapeStyles_.size() - 1);
    shapeStyleIndex_.insert(key, index);
    return index;
}

quint16 Document::addImage(const QImage& image)
{
    // The key identifies shared image data, not equal pixels: copies of one QImage share an entry,
    // the same picture loaded twice gets two.
    auto it = imageIndex_.constFind(image.cacheKey());
    if (it != imageIndex_.constEnd()) {
        return *it;
    }
    images_.push_back(image);
    const auto index = quint16(images_.size() - 1);
    imageIndex_.insert(image.cacheKey(), index);
    return index;
}

quint32 Document::nameId(const QString& name)
{
    auto it = nameIndex_.constFind(name);
    if (it != nameIndex_.constEnd()) {
        return *it;
    }
    names_.append(name);
    const auto index = quint32(names_.size() - 1);
    nameIndex_.insert(name, index);
    return index;
}

// The pointers lead into the page's own vector, so they hold only until its operations are changed
// or released. An unknown name is not registered.
std::vector<const DrawOp*> Document::find(int page, const QString& name) const
{
    std::vector<const DrawOp*> found;
    auto it = nameIndex_.constFind(name);
    if (it == nameIndex_.constEnd() || page < 0 || page >= pageCount()) {
        return found;
    }
    for (const DrawOp& op : pages_[size_t(page)].ops) {
        if (op.name == *it) {
            found.push_back(&op);
        }
    }
    return found;
}

} // namespace reportengine
