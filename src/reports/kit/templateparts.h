// The parts both report templates are built of: the page footer and its signatures, the legend
// tables, the column grid of a half-carcass list, the red cell of a disqualified half, the
// printable width and the colours. Each report gives its millimetres and element names as tables;
// the parts lay them out the same way for every report.
#pragma once

#include "reportengine/band.h"
#include "reportengine/report.h"
#include "reportengine/systemvariable.h"
#include "reportengine/templatebuilder.h"
#include "reportengine/textelement.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace reportengine
{
class Region;
}

namespace kit
{

// The printable width of the A4 landscape page, mm.
constexpr double kLandscapeWidth = 284.3;
// The fills of title bars and of the report's code box.
inline const QColor kSilver{192, 192, 192};
inline const QColor kLightGrey{238, 238, 238};

// A text box at left, top and width (mm), one line of the font size (pt) high.
inline QRectF textLine(double left, double top, double width, double pt)
{
    return QRectF(left, top, width, pt * 0.3528 * 1.2);
}

// A caption that takes the width of its text.
template <class Container>
reportengine::Label* autoCaption(Container& c, const QString& name, double left, double top,
                                 const QString& text, reportengine::Font f)
{
    auto* l = reportengine::label(c, name, textLine(left, top, 0, f.size), text, f);
    l->autoSize = true;
    return l;
}

// A half carcass disqualified at slaughter prints its status cell red with white text; any other
// prints black on white.
void paintDisqualified(reportengine::Shape& cell, reportengine::TextElement& text,
                       bool disqualified);

// A text of a template: its element name, box (mm), text, font and alignment; an autoSize text
// takes the width of what it prints.
struct TextPart {
    QString name;
    QRectF rect;
    QString text;
    reportengine::Font font{8, false};
    reportengine::Alignment align = reportengine::Alignment::Left;
    bool autoSize = false;
};

// A signature: the line to sign on and the title under it.
struct Signature {
    QString lineName;
    QRectF line; // its height is 0
    TextPart title;
};

// Each signature's line, then its title, in c (a band or a region).
template <class Container> void addSignatures(Container& c, const std::vector<Signature>& list)
{
    for (const Signature& s : list) {
        c.template add<reportengine::Line>(s.lineName, s.line, Qt::Horizontal);
        reportengine::Label* title = reportengine::label(c, s.title.name, s.title.rect,
                                                         s.title.text, s.title.font, s.title.align);
        title->autoSize = s.title.autoSize;
    }
}

// An element of a template that only needs its name and box.
struct Placed {
    QString name;
    QRectF rect;
};

// The printing time of a footer: a date or a date and time.
struct EmissionPart {
    QString name;
    QRectF rect;
    reportengine::SystemVariableType type;
    QString format{}; // empty: the variable's own
};

// The page footer: the signatures a report prints on every page, the rule above the system's
// name, the user who printed, when (the form may hide it) and the page number.
struct PageFooterLayout {
    double height;
    bool canGrow = true;
    std::vector<Signature> signatures;
    Placed rule;
    TextPart system;
    TextPart userCaption;
    Placed user; // the field USUARIO of the main data set
    TextPart emissionCaption;
    EmissionPart emission;
    Placed page;
};

// What the handlers of the footer change: the printing time and its caption.
struct PageFooter {
    reportengine::Label* emissionCaption = nullptr;
    reportengine::SystemVariable* emission = nullptr;
};

// The page, main data set, preview buttons and first handler of a report on an A4 landscape
// page.
void setUpLandscape(reportengine::Report& report, reportengine::DataSource* main,
                    std::function<void()> beforePrint);

// The footer band of report, the user read from the field USUARIO of main.
PageFooter addPageFooter(reportengine::Report& report, reportengine::DataSource* main,
                         const PageFooterLayout& layout);

// A data text of a table's row: its element name, box, field and look.
struct FieldPart {
    QString name;
    QRectF rect;
    QString field;
    reportengine::Font font{8, false};
    reportengine::Alignment align = reportengine::Alignment::Left;
    reportengine::WrapMode wrap = reportengine::WrapMode::None;
};

// A legend: a titled sub-report that lists the rows of source, one framed row each.
struct LegendLayout {
    QString name; // the sub-report's
    struct Title {
        double height;
        Placed bar; // silver, under the text
        TextPart text;
    } title;
    struct Row {
        double height;
        double width;        // of the frame or between the side rules
        QString frameName{}; // a box around each row; empty: a rule at each side instead
        std::vector<std::pair<QString, double>> separators{}; // rules between columns, at x
        std::vector<FieldPart> fields{};
    } row;
    QString endName{}; // a rule under the last row; empty: none
    // Heading cells under the title (column captions), drawn by the report; may be empty.
    std::function<void(reportengine::Band& title)> heading{};
};

std::unique_ptr<reportengine::Report> buildLegend(const LegendLayout& layout,
                                                  reportengine::DataSource* source,
                                                  const reportengine::PageSetup& page);

// A column of a half-carcass list: a boxed caption in the column header and a boxed value in
// each row. A column without caption or field leaves that cell to the report.
struct GridColumn {
    double left;
    double width;
    QString caption;
    QString field;
    reportengine::Font captionFont{7, false};
    reportengine::Alignment captionAlign = reportengine::Alignment::Center;
    reportengine::Font valueFont{7, false};
    reportengine::Alignment valueAlign = reportengine::Alignment::Center;
    QString valueName;     // empty: the grid's pattern
    QString displayFormat; // the value's
};

// Columns laid side by side from x = 0, of widths; their captions and fields are filled after.
std::vector<GridColumn> sideBySide(const std::vector<double>& widths);

// How a report's grid names and places its cells. Names take the column's number from first;
// the rectangles are the caption's and value's inside a column.
struct GridStyle {
    // A name pattern ("ppShapeLinha%1") and the number of the first column.
    struct Names {
        QString pattern;
        int first = 1;
        QString of(size_t column) const { return pattern.arg(first + int(column)); }
    };
    struct Cell {
        Names names;
        std::function<QRectF(const GridColumn&)> rect;
    };
    double headerHeight;
    double rowHeight;
    bool stretchRowBoxes;
    Names headerBoxes{};
    Cell caption{};
    Names rowBoxes{};
    Cell value{};
};

// The boxes, captions and values of columns, in header and row, the values read from source.
void addColumnGrid(reportengine::Band& header, reportengine::Band& row,
                   reportengine::DataSource* source, const std::vector<GridColumn>& columns,
                   const GridStyle& style);

} // namespace kit
