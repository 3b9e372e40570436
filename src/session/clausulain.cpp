/*
 * Stores lists of values as rows under an integer key. The type of a value picks its column
 * through place(), InsereClausulaIn builds the INSERT around that column, and fillKeyList clears a
 * key and inserts a list's lines one at a time. No transaction is opened here, so a failure
 * halfway does not itself undo the rows already inserted.
 */
#include "session/clausulain.h"

#include "session/delimitedtext.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/sqlstatement.h"

namespace session
{
namespace
{

const QString kDeleteSql = QStringLiteral("DELETE VORLA.CLAUSULA_IN WHERE CHAVE = :Chave");
const QString kInsertHead = QStringLiteral("INSERT INTO VORLA.CLAUSULA_IN ( CHAVE , ");
const QString kInsertTail = QStringLiteral("VALUES ( :CHAVE , :DADOS )");

const QString kNumero = QStringLiteral("NUMERO ) ");
const QString kData = QStringLiteral("DATA )");
const QString kCaracter = QStringLiteral("CARACTER ) ");

// Merges several lambdas into one visitor by inheriting their call operators; the guide below lets
// the compiler deduce the lambda types.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

struct Placement {
    QString line; // empty: refused
    QVariant value;
};

// An alternative with its own lambda uses it, because a non-template match beats the generic
// refused. One without, such as bool or qint64, matches refused exactly, which beats a conversion
// to int or double, so it is refused instead of silently converted.
Placement place(const ClausulaValor& Valor)
{
    const auto refused = [](const auto&) { return Placement{}; };
    const auto number = [](auto v) { return Placement{kNumero, QVariant(double(v))}; };
    return std::visit(Overloaded{
                          refused,
                          [](qint16 v) {
                              return Placement{kNumero, QVariant(int(v))};
                          },
                          [](qint32 v) {
                              return Placement{kNumero, QVariant(int(v))};
                          },
                          [](quint8 v) {
                              return Placement{kNumero, QVariant(int(v))};
                          },
                          [&](float v) { return number(v); },
                          [&](double v) { return number(v); },
                          [](const valor::Currency& v) {
                              // Undoes the fixed-point scale in floating point: scaled 123450
                              // gives 12.345.
                              return Placement{kNumero, QVariant(double(v.scaled) / 10000.0)};
                          },
                          [](const QDateTime& v) {
                              return Placement{kData, QVariant(v)};
                          },
                          [](const QByteArray& v) {
                              return Placement{kCaracter, QVariant(QString::fromLocal8Bit(v))};
                          },
                          [](const QString& v) {
                              return Placement{kCaracter, QVariant(v)};
                          },
                      },
                      Valor);
}

} // namespace

QString clausulaColumnLine(const ClausulaValor& Valor)
{
    return place(Valor).line;
}

void LimpaClausulaIn(DbConnection& connection, int Chave)
{
    SqlStatement statement(connection, kDeleteSql);
    statement.bind(QStringLiteral("Chave"), Chave);
    statement.exec();
}

void LimpaClausulaIn(int Chave)
{
    LimpaClausulaIn(mainConnection(), Chave);
}

void InsereClausulaIn(DbConnection& connection, int Chave, const ClausulaValor& Valor)
{
    const Placement p = place(Valor);
    if (p.line.isEmpty()) {
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    }
    // The column line closes the parenthesis that kInsertHead opens. Only one of three constants
    // is spliced into the text; the value itself is always bound.
    SqlStatement statement(connection, kInsertHead + u'\n' + p.line + u'\n' + kInsertTail);
    statement.bind(QStringLiteral("CHAVE"), Chave);
    statement.bind(QStringLiteral("DADOS"), p.value);
    statement.exec();
}

void InsereClausulaIn(int Chave, const ClausulaValor& Valor)
{
    InsereClausulaIn(mainConnection(), Chave, Valor);
}

// For the lines "12", "" and " 7" as whole numbers, the rows are 12 and 7, count is 2 and the
// header joins "12" and " 7" with the blank kept. A line "12 " passes the trimmed test but
// StrToInt refuses its trailing blank.
KeyListFill fillKeyList(DbConnection& connection, int Chave, const QStringList& lines,
                        KeyListValues values, const QString& emptyText)
{
    // Cleared before the loop, so an empty list leaves no rows from an earlier run under the key.
    LimpaClausulaIn(connection, Chave);
    KeyListFill fill;
    QStringList added;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        if (values == KeyListValues::WholeNumbers) {
            InsereClausulaIn(connection, Chave, qint32(StrToInt(line)));
        } else {
            InsereClausulaIn(connection, Chave, line);
        }
        // Appended only after the insert succeeded, so count and header describe rows that were
        // written.
        added.append(line);
    }
    fill.count = int(added.size());
    fill.header = added.isEmpty() ? emptyText : added.join(QStringLiteral(", "));
    return fill;
}

} // namespace session
