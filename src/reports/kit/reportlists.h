// The parts both report parameter forms share: the production-line combo with its date, the
// three selection lists laid out under them, their searches and the filters they write.
#pragma once

#include "session/clausulain.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace forms
{
class DateEdit;
class SelectionList;
} // namespace forms

namespace session
{
class DataSet;
class DbConnection;
} // namespace session

namespace kit
{

// The search statements of the selection lists: column SEL, then the value to return; values
// already listed under key are left out. The lot and chamber searches bind CODIGO_EMPRESA and
// DATA_ABATE.
QString sqlPesquisaDestino(int key);
QString sqlPesquisaLote(int key);
QString sqlPesquisaCamara(int key);

// The controls both report forms show first: line, slaughter date and the destination, lot and
// chamber lists.
struct ReportParameterControls {
    QLabel* Label1 = nullptr;
    QComboBox* DBLookupComboBoxLinha = nullptr;
    QLabel* Label2 = nullptr;
    forms::DateEdit* cxDateEditDataAbate = nullptr;
    QLabel* lblDestino = nullptr;
    forms::SelectionList* destinos = nullptr; // edtDestinos, b_pesquisaDestino, lblDestinos
    QLabel* lblLote = nullptr;
    forms::SelectionList* lotes = nullptr; // edtLote, btnLote, txtLote
    QLabel* lblCamara = nullptr;
    forms::SelectionList* camaras = nullptr; // edtCamara, btnCamara, txtCamara

    // The title a saved report carries: "<report> - Linha <line> - <date>".
    QString documentTitle(const QString& report) const;
    // The name proposed for a file of the report: "<code> - Linha <line id> - dd-mm-yyyy".
    QString fileName(const QString& reportCode) const;
    // What a PDF of the report says of its run first: "report" (the code), "line" (the line's
    // id), "date" (YYYY-MM-DD) and the lists "destinos", "lotes" and "camaras" (their non-blank
    // lines as typed, joined by commas).
    QList<QPair<QString, QString>> commonStamp(const QString& reportCode) const;
    // False, the user told and the date field in focus, when the slaughter date holds no date
    // that exists (31/02/2026): nothing may be asked of the database with it.
    bool dateAccepted() const;
};

// The controls of a report parameter form, in a grid of right-aligned captions and controls.
class ReportParameterGrid
{
public:
    explicit ReportParameterGrid(QWidget* area);

    QLabel* caption(const QString& text);
    // Adds a row: the caption at the left of control.
    void addRow(QLabel* caption, QWidget* control);
    // The line combo (353 pixels), the slaughter date and the three lists, as the first rows
    // and in this tab order.
    void addCommonControls(ReportParameterControls& c, int dateWidth);
    // A selection list row: memo, search button and status label.
    forms::SelectionList* addList(QLabel*& caption, const QString& text, const QString& empty);
    // A row with no caption.
    void addControl(QWidget* control);
    // Lets the last row take the free height.
    void finish();

    QGridLayout* grid;

private:
    QWidget* area_;
    int row_ = 0;
};

// Fills combo with the production lines of lines (opened anew) and selects the first.
void fillLineCombo(QComboBox& combo, session::DataSet& lines);
// The company of the line chosen in combo; lines is moved to its row. None without a line.
std::optional<double> chosenLineCompany(const QComboBox& combo, session::DataSet& lines);
// Runs changed, under the message service, whenever the chosen line changes, mouse or keyboard.
void onLineChange(QComboBox* combo, const session::DataSet& lines, std::function<void()> changed);
// True when the company of the line chosen in combo prints the emission date on its reports;
// lines is moved to the line's row.
bool imprimeDataEmissao(session::DbConnection& connection, const QComboBox& combo,
                        session::DataSet& lines);

// The three searches of a form's destination, lot and chamber lists.
class ReportListSearches
{
public:
    // Per list, the key naming the values already listed while the search is open, and the
    // search statement.
    struct Setup {
        int keyDestinos;
        QString destino;
        int keyLotes;
        QString lote;
        int keyCamaras;
        QString camara;
    };

    // The keys are written on connection, which must outlive the searches.
    ReportListSearches(QWidget* form, session::DbConnection& connection,
                       const ReportParameterControls& controls, const session::DataSet& lines,
                       Setup setup);

    void destino();
    // Warns and stops without a slaughter date.
    void lote();
    void camara();

private:
    void run(forms::SelectionList& list, int key, session::KeyListValues values, const QString& sql,
             const QVariantMap& boundValues);
    // The selected line's company and the slaughter date (null when none is entered).
    QVariantMap companyAndDate() const;

    QWidget* form_;
    session::DbConnection& connection_;
    forms::SelectionList& destinos_;
    forms::SelectionList& lotes_;
    forms::SelectionList& camaras_;
    const ReportParameterControls& controls_;
    const forms::DateEdit& date_;
    const session::DataSet& lines_;
    Setup setup_;
};

// What a PDF of a report says of the session last: "company" (the current company) and
// "database" (session::databaseIdentity). Throws the database's error.
QList<QPair<QString, QString>> sessionStamp(session::DbConnection& connection);

// Rewrites key from list's lines before a report run; flag is 1 when a value was written,
// text is what the report header prints ("<Todas>" for an empty list, lots included). Throws
// session::ConversionError for a line that is no whole number where values asks for them.
void montaFiltro(session::DbConnection& connection, int key, const forms::SelectionList& list,
                 session::KeyListValues values, int& flag, QString& text);

} // namespace kit
