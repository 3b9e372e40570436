// A generated report: pages of compact drawing operations in mm, with shared text and shape
// styles, images and element names. Painted by PagePainter.
#pragma once

#include "reportengine/alignment.h"

#include "reportengine/pagesetup.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace reportengine
{

enum class OpKind : quint8 {
    Text,     // text lines at the top of the box, joined by '\n'
    PageText, // text with %1 = page number and %2 = page count, filled in when painted
    Box,      // rectangle with the shape style's fill and border
    Line,     // from (x, y) to (x + w, y + h)
    Image,    // style = image index
    Region    // geometry only: where a region was laid out
};

struct DrawOp {
    OpKind kind;
    Alignment align = Alignment::Left;
    quint16 style = 0;
    quint32 name = 0; // index into Document::names()
    float x = 0, y = 0, w = 0, h = 0;
    QString text;

    QRectF rect() const { return QRectF(x, y, w, h); }
};

struct TextStyle {
    QFont font;
    QRgb color;
    double lineHeightMm; // the layout's line height, for texts of several lines
};

struct ShapeStyle {
    QRgb fill;
    QRgb border;
    float borderWidthPt;
    bool hasFill;
    bool hasBorder;
};

// A node of the preview's outline: groups nest by level (a chamber's lots under it, at level
// 1), in the order they print.
struct OutlineEntry {
    int level;
    QString text;
    int page; // 0-based: where the node's content starts
};

struct Page {
    std::vector<DrawOp> ops;
};

class Document
{
public:
    enum class State { Empty, Generating, Complete, Cancelled, Failed };

    void clear(const PageSetup& setup);

    const PageSetup& pageSetup() const { return setup_; }
    int pageCount() const { return int(pages_.size()); }
    const Page& page(int index) const { return pages_[size_t(index)]; }
    Page& page(int index) { return pages_[size_t(index)]; }
    Page& addPage();
    void truncatePages(int count);
    // Streaming: the content of a final page moves out (the page stays, empty), and pages
    // handed over from another document are put in place (the document grows to hold them).
    Page takePage(int index);
    void putPage(int index, Page page);
    void releasePage(int index) { pages_[size_t(index)] = Page(); }

    // The style of a text in font (stored as every device must draw it) and colour.
    quint16 textStyle(const QFont& font, const QColor& color);
    quint16 shapeStyle(const QColor& fill, const QColor& border, double borderWidthPt);
    quint16 addImage(const QImage& image);
    quint32 nameId(const QString& name);

    int textStyleCount() const { return int(textStyles_.size()); }
    int shapeStyleCount() const { return int(shapeStyles_.size()); }
    int imageCount() const { return int(images_.size()); }
    // Appends styles and images at the end, in the order given (a copy of another document's,
    // so that the indexes of its operations hold here).
    void appendStyles(std::vector<TextStyle> text, std::vector<ShapeStyle> shapes,
                      std::vector<QImage> images);
    const TextStyle& textStyleAt(int i) const { return textStyles_[size_t(i)]; }
    const ShapeStyle& shapeStyleAt(int i) const { return shapeStyles_[size_t(i)]; }
    const QImage& imageAt(int i) const { return images_[size_t(i)]; }
    const QString& nameAt(quint32 i) const { return names_[int(i)]; }

    // All operations of a page that belong to the named element, in drawing order.
    std::vector<const DrawOp*> find(int page, const QString& name) const;

    std::vector<OutlineEntry>& outline() { return outline_; }
    const std::vector<OutlineEntry>& outline() const { return outline_; }

    State state() const { return state_; }
    void setState(State s) { state_ = s; }
    bool isComplete() const { return state_ == State::Complete; }
    QString errorText() const { return error_; }
    void setErrorText(const QString& e) { error_ = e; }
    QString documentName;
    // Pages [0, finalPages()) will not change any more (the rest is still being laid out).
    int finalPages() const { return isComplete() ? pageCount() : finalPages_; }
    void setFinalPages(int n) { finalPages_ = n; }

private:
    PageSetup setup_;
    std::vector<Page> pages_;
    std::vector<TextStyle> textStyles_;
    std::vector<ShapeStyle> shapeStyles_;
    std::vector<QImage> images_;
    QStringList names_;
    // Styles are looked up for every element printed: by their few properties that count, not
    // by a formatted text.
    struct TextKey {
        QString family;
        double pointSize;
        int weight;
        bool italic, underline, strikeOut;
        int stretch;
        QRgb color;
        bool operator==(const TextKey& o) const
        {
            return family == o.family && pointSize == o.pointSize && weight == o.weight &&
                   italic == o.italic && underline == o.underline && strikeOut == o.strikeOut &&
                   stretch == o.stretch && color == o.color;
        }
        friend size_t qHash(const TextKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.family, k.pointSize, k.weight, k.italic, k.color);
        }
    };
    struct ShapeKey {
        bool hasFill;
        QRgb fill;
        bool hasBorder;
        QRgb border;
        double width;
        bool operator==(const ShapeKey& o) const
        {
            return hasFill == o.hasFill && fill == o.fill && hasBorder == o.hasBorder &&
                   border == o.border && width == o.width;
        }
        friend size_t qHash(const ShapeKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.hasFill, k.fill, k.hasBorder, k.border, k.width);
        }
    };
    QHash<TextKey, quint16> textStyleIndex_;
    QHash<ShapeKey, quint16> shapeStyleIndex_;
    QHash<qint64, quint16> imageIndex_;
    QHash<QString, quint32> nameIndex_;
    std::vector<OutlineEntry> outline_;
    State state_ = State::Empty;
    int finalPages_ = 0;
    QString error_;
};

} // namespace reportengine
