#pragma once

#include "reportengine/textelement.h"

namespace reportengine
{

class DataSource;
class Group;

enum class CalcKind { Sum, Count };

// A running sum or count of a field over the detail rows of the report that holds it, reset
// when that report starts (each occurrence of a sub-report) and, if given, at each group.
class Calc : public TextElement
{
public:
    Calc(QString name, QRectF rectMm, CalcKind calcKind, DataSource* source, QString field)
        : TextElement(ElementKind::Calc, std::move(name), rectMm), calcKind(calcKind),
          source(source), field(std::move(field))
    {
        alignment = Alignment::Right;
    }
    CalcKind calcKind;
    DataSource* source;
    QString field;
    QString displayFormat;
    Group* resetGroup = nullptr;

    // Running state, kept by the generator.
    double value = 0;
};

} // namespace reportengine
