// TF_PesquisaGlobal7Report, the report forms' multi-selection lookup: its grid with check
// marks, the active/inactive filter and the chosen values.
#include "lookup/reportsearch.h"

#include "forms/messages.h"
#include "forms/waitcursor.h"
#include "lookup/datasetgridmodel.h"
#include "session/error.h"
#include "session/guard.h"
#include "session/runningcode.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lookup
{
namespace
{

// Lets the user pick one or several values from the rows of a caller's statement. The caller fills
// parametrosPesquisa and calls Open, which sets up the columns from the statement's description,
// runs the dialog, collects the chosen texts and resets the parameters. The first rows arrive with
// the search that FormShow starts. Each search that passes the check of the two state boxes
// rebuilds SQL, adds its conditions and reopens the data set. Marks are kept by data set row while
// the grid shows a sorted view, so grid rows are mapped back before use.
const QString kAtivo = QStringLiteral("ATIVO");
const QString kSituacaoMessage =
    QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
// Column 0 holds the check marks, 1 to 9 the fields and 10 the active state.
constexpr int kGridColumns = 11;
constexpr int kFieldColumns = 9; // columns 1 to 9

// Accepts whatever QVariant can turn into an int, so the text "2" gives 2. A value without a
// number, such as an invalid QVariant, throws instead of counting as 0.
int integerParameter(const QVariant& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok) {
        throw session::Error(
            QStringLiteral("Could not convert variant of type (%1) into type (Integer)")
                .arg(QString::fromLatin1(value.typeName() ? value.typeName() : "Empty")));
    }
    return number;
}

QToolButton* markButton(QWidget* parent, const QString& name, const QString& hint,
                        QStyle::StandardPixmap glyph)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setAutoRaise(true);
    // Without focus of their own, the buttons leave the keyboard where it was when they are
    // clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget* parent)
    : SearchDialog(parent, QStringLiteral("Panel1"))
{
    resize(526, 380);
    Panel1->setFixedHeight(57);

    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    // Set before the toggled signal is connected below, so building the dialog starts no search.
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    ativo->addStretch(1);
    panelLayout->addWidget(pnlAtivo, 1, 0);
    watchKeys(chkAtivos);
    watchKeys(chkInativos);
    // Every change of state searches, whether the user or the code made it.
    connect(chkAtivos, &QCheckBox::toggled, this, [this] { chkAtivosClick(); });
    connect(chkInativos, &QCheckBox::toggled, this, [this] { chkInativosClick(); });

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    model_ = new DataSetGridModel(cdsMain, this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // Sorting compares raw values, so 9 comes before 10, which the shown texts would reverse.
    proxy_->setSortRole(DataSetGridModel::ValueRole);
    cxGrid1->setModel(proxy_);
    // Enabling sorting sorts at once by the indicated column. With -1 set first, the rows keep the
    // statement's order until the user clicks a title.
    cxGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    cxGrid1->setSortingEnabled(true);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->verticalHeader()->hide();
    // The focused row: white text on dark blue, also while the grid has no focus.
    QPalette palette = cxGrid1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1->setPalette(palette);
    mainLayout->addWidget(cxGrid1, 1);
    watchKeys(cxGrid1);
    // The view's mouse events go to its viewport, so eventFilter has to watch that widget.
    cxGrid1->viewport()->installEventFilter(this);
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(cxGrid1->viewport()->mapToGlobal(at)); });

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    auto* marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(2, 0, 2, 0);
    b_SelecionarTodos = markButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                   QStringLiteral("Selecionar Todos"), QStyle::SP_DialogYesButton);
    b_DesmarcarTodos = markButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                  QStringLiteral("Desmarcar Todos"), QStyle::SP_DialogNoButton);
    b_InverterSelecao = markButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                   QStringLiteral("Inverter Seleção"), QStyle::SP_BrowserReload);
    marks->addWidget(b_SelecionarTodos);
    marks->addWidget(b_DesmarcarTodos);
    marks->addWidget(b_InverterSelecao);
    marks->addStretch(1);
    mainLayout->addWidget(pnlMultiplasSelecao);
    connect(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    connect(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(); });

    LimpaParametros();
}

void TF_PesquisaGlobal7Report::LimpaParametros()
{
    // Replaces the whole structure, including bound values and a detected active column, so
    // nothing of one call reaches the next.
    parametrosPesquisa = TParametrosPesquisa();
}

// Called by prepare and again by each search. Starting from fresh lines drops the conditions of
// the search before, which would otherwise pile up.
void TF_PesquisaGlobal7Report::MontaConsultaBase()
{
    // Only the text: the statement runs once, when the search has added its lines, since the
    // caller's statement may be costly (the lot search calls routines on every row).
    SQL = {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
           kWhereMarker, kOrderMarker};
}

// Preparation, event loop and result collection run inside the guard, which turns an error into
// text in failure. The cleanup after it is therefore common to OK, cancel and error.
std::unique_ptr<QStringList> TF_PesquisaGlobal7Report::Open()
{
    std::unique_ptr<QStringList> result;
    QString failure;
    session::runGuarded(
        [this, &result] {
            prepare();
            const session::RunningCode running;
            if (exec() == QDialog::Accepted) {
                // Must happen here: resultList needs the open data set and the multi-selection
                // flag, and both are gone after the cleanup below.
                result = resultList();
            }
        },
        [&failure](const QString& text) { failure = text; });
    LimpaParametros();
    cdsMain.close();
    // Makes the model drop the rows of the data set just closed.
    dataReloaded();
    if (!failure.isEmpty()) {
        // Shown, not swallowed: a lookup that cannot open must not look like a cancel.
        result.reset();
        // The message belongs to the parent, since this dialog is not on screen at this point.
        forms::MessageService::instance().error(parentWidget(), failure);
    }
    return result;
}

void TF_PesquisaGlobal7Report::prepare()
{
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multi);

    TParametrosPesquisa& p = parametrosPesquisa;
    // A column name given by the caller wins. Otherwise the word ATIVO in the statement's text, in
    // any letter case, turns the filter on.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(kAtivo)) {
        p.nomeCampoAtivo = kAtivo;
    }
    // Must be settled before bindColumns and the searches, which read it to decide on the active
    // column and the filter.
    ativoOn_ = !p.nomeCampoAtivo.isEmpty();
    pnlAtivo->setVisible(ativoOn_);

    MontaConsultaBase();
    describe(); // the field list and the grid's columns; the opening search fetches the rows

    B_Localiza->show();
    Panel1->show();
    Pesquisar1->setEnabled(true);
    // Needs the field list that describe has just obtained.
    bindColumns();
    Tag = 1;
}

// Maps the statement's fields to the fixed grid columns, then fills the field list. With
// multi-selection the first field goes to column 0, the marks; otherwise column 0 stays empty and
// the fields start at 1.
void TF_PesquisaGlobal7Report::bindColumns()
{
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    const QString& active = parametrosPesquisa.nomeCampoAtivo;
    const int fieldCount = cdsMain.fieldCount();
    const int firstColumn = multi ? 0 : 1;
    // Allows 11 fields with multi-selection and 10 without. More would write past the end of the
    // list below.
    if (firstColumn + fieldCount > kGridColumns) {
        throw session::Error(QStringLiteral("List index out of bounds (%1)").arg(kGridColumns));
    }
    QList<int> fields(kGridColumns, -1);
    if (ativoOn_) {
        // The active field is bound to column 10 in addition to its ordinary place; the model
        // takes the row state from it.
        fields[grdAtivo] = cdsMain.fieldIndex(active);
    }
    QStringList names;
    int activeEntry = -1;
    int selEntry = -1;
    for (int i = 0; i < fieldCount; ++i) {
        const QString name = cdsMain.fieldInfo(i).name;
        names.append(name);
        fields[firstColumn + i] = i;
        if (name.toUpper() == active) {
            activeEntry = i;
        }
        if (multi && name.toUpper() == QStringLiteral("SEL")) {
            selEntry = i;
        }
    }
    model_->setColumns(fields);
    model_->setCheckColumn(multi ? grdColunSelecionado : -1);
    model_->setActiveField(fields[grdAtivo], ativoOn_);
    model_->reload();

    // The fields SEL, CODIGO, NOME, ATIVO with multi-selection give 4 - 1 = 3. Columns 1 and 2
    // stay visible and column 3, ATIVO, is hidden because 3 >= 3 + 0. The cut is made by count
    // from the end, so the active column is expected to be the last field.
    const int shown = int(names.size()) - (activeEntry >= 0 ? 1 : 0); // SEL still counted
    for (int column = 1; column <= kFieldColumns; ++column) {
        const bool hidden = fields[column] < 0 || column >= shown + firstColumn;
        // Written for both outcomes, because the dialog is shared and still has the hidden columns
        // of the call before.
        cxGrid1->setColumnHidden(column, hidden);
    }
    cxGrid1->setColumnHidden(grdColunSelecionado, !multi);
    cxGrid1->setColumnHidden(grdAtivo, true);
    sizeColumns(shown);

    // DefaultField counts in this reduced list, not in the statement's fields. With SEL, CODIGO,
    // NOME, ATIVO the list is CODIGO, NOME, and the default 2 selects NOME.
    QStringList listed;
    for (int i = 0; i < names.size(); ++i) {
        if (i != activeEntry && i != selEntry) {
            listed.append(names.at(i));
        }
    }
    const int field = integerParameter(parametrosPesquisa.DefaultField) - 1;
    const int op = integerParameter(parametrosPesquisa.DefaultOperator) - 1;
    ComboBox1->clear();
    ComboBox1->addItems(listed);
    // A position outside the list leaves the box without a selection.
    ComboBox1->setCurrentIndex(field >= 0 && field < listed.size() ? field : -1);
    ComboBox2->setCurrentIndex(op >= 0 && op < ComboBox2->count() ? op : -1);
    selectFirstRow();
}

// Up to three columns share the grid's width. With more, each gets the width of its contents, at
// least 50 for column 1, and the user may drag them.
void TF_PesquisaGlobal7Report::sizeColumns(int shown)
{
    QHeaderView* header = cxGrid1->horizontalHeader();
    if (shown > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1->resizeColumnsToContents();
        if (cxGrid1->columnWidth(1) < 50) {
            cxGrid1->setColumnWidth(1, 50);
        }
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    // Has to follow the calls above, since setting a mode without a column number applies it to
    // every column and would undo the fixed width.
    header->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
    cxGrid1->setColumnWidth(grdColunSelecionado, 41);
}

void TF_PesquisaGlobal7Report::search()
{
    // Leaves before SQL is touched, so the rows on screen stay. Unticking Ativos while Inativos is
    // off ends here.
    if (ativoOn_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        forms::MessageService::instance().information(this, kSituacaoMessage);
        return;
    }
    MontaConsultaBase();
    forms::WaitCursor wait;
    // Comes before the filter, whose lines begin with AND and rely on a condition standing ahead
    // of them.
    putSearchWhereLine();
    if (ativoOn_) {
        const QString& column = parametrosPesquisa.nomeCampoAtivo;
        if (chkAtivos->isChecked() && !chkInativos->isChecked()) {
            // With ATIVO as the column this adds " AND ATIVO = 1 ". With both boxes ticked only an
            // empty line is added and rows of either state come through.
            SQL.append(QStringLiteral(" AND ") + column + QStringLiteral(" = 1 "));
        } else if (chkInativos->isChecked() && !chkAtivos->isChecked()) {
            SQL.append(QStringLiteral(" AND ") + column + QStringLiteral(" = 0 "));
        } else {
            SQL.append(QString());
        }
    }
    reopen();
    // A change of the filter only refreshes the rows; the rule for a single match is kept for the
    // other searches.
    if (!vAtualizandoCheck) {
        singleMatchRule();
    }
}

void TF_PesquisaGlobal7Report::checkBoxSearch()
{
    // The rollback restores the earlier value even when the search ends by an exception, so the
    // flag cannot stay set.
    const QScopedValueRollback<bool> updating(vAtualizandoCheck, true);
    forms::runWithMessages(this, [this] { search(); });
}

void TF_PesquisaGlobal7Report::chkAtivosClick()
{
    checkBoxSearch();
}

void TF_PesquisaGlobal7Report::chkInativosClick()
{
    checkBoxSearch();
}

// The columns stay as bindColumns set them; only rows and marks are read again. Marks the user
// made before a new search are therefore replaced by the data set's own values.
void TF_PesquisaGlobal7Report::dataReloaded()
{
    model_->reload();
    selectFirstRow();
}

int TF_PesquisaGlobal7Report::currentDataRow() const
{
    // The grid's row number follows the current sorting, so it is mapped to the data set's row.
    // Without a current cell the mapping gives an invalid index and the result is -1.
    const QModelIndex current = proxy_->mapToSource(cxGrid1->currentIndex());
    return current.isValid() ? current.row() : -1;
}

std::unique_ptr<QStringList> TF_PesquisaGlobal7Report::resultList() const
{
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    // With multi-selection field 0 feeds the check marks, so the value is the second field;
    // otherwise it is the first.
    const int valueField = multi ? 1 : 0;
    if (valueField >= cdsMain.fieldCount()) {
        throw session::Error(QStringLiteral("List index out of bounds (%1)").arg(valueField));
    }
    auto list = std::make_unique<QStringList>();
    if (!multi) {
        const int row = currentDataRow();
        // Without a current row the list still gets one entry, an empty text.
        list->append(row >= 0 ? valueText(cdsMain.value(row, valueField)) : QString());
    } else if (cdsMain.rowCount() == 1) {
        // A lone row is taken whether it is marked or not.
        list->append(valueText(cdsMain.value(0, valueField)));
    } else {
        // Walks the data set, not the sorted view, so sorting the grid does not change the order
        // of the result. Only a mark of exactly 1 counts.
        for (int row = 0; row < cdsMain.rowCount(); ++row) {
            if (model_->mark(row) == 1) {
                list->append(valueText(cdsMain.value(row, valueField)));
            }
        }
    }
    return list;
}

// QDialog's accept and reject both come through here, so the marks are frozen on every
// confirmation before the base class ends the dialog.
void TF_PesquisaGlobal7Report::done(int result)
{
    if (result == QDialog::Accepted) {
        model_->freezeMarks(); // the rest of a double click must not unmark its row
    }
    SearchDialog::done(result);
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent* event)
{
    SearchDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TF_PesquisaGlobal7Report::FormShow()
{
    // While this is set confirmationHonoured answers false, which covers the opening search
    // started at the end of this method.
    const QScopedValueRollback<bool> showing(showing_, true);
    vAtualizandoCheck = false;
    {
        // The opening search below runs with these states: no search of their own.
        const QSignalBlocker quietAtivos(chkAtivos);
        const QSignalBlocker quietInativos(chkInativos);
        chkAtivos->setChecked(true);
        chkInativos->setChecked(false);
    }
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Fetches the first rows; until now the statement has only been described.
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick()
{
    if (cdsMain.isEmpty()) {
        return;
    }
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        // Sets the mark rather than toggling it, so a row already marked stays chosen. It must
        // precede B_OKClick, which confirms the dialog and so freezes the marks.
        model_->setMark(currentDataRow(), 1);
    }
    B_OKClick();
}

// newMark receives a row's present mark and returns the new one, which lets one loop serve
// selecting, clearing and inverting.
void TF_PesquisaGlobal7Report::setEveryMark(const std::function<int(int)>& newMark)
{
    if (cdsMain.isEmpty()) {
        return;
    }
    const QModelIndex remembered = cxGrid1->currentIndex();
    for (int row = 0; row < proxy_->rowCount(); ++row) {
        // The model keeps marks by data set row, so the grid row has to be translated first.
        const int source = proxy_->mapToSource(proxy_->index(row, 0)).row();
        model_->setMark(source, newMark(model_->mark(source)));
    }
    cxGrid1->setCurrentIndex(remembered);
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick()
{
    setEveryMark([](int) { return 1; });
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick()
{
    setEveryMark([](int) { return 0; });
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick()
{
    // Any value other than 0 counts as marked and becomes 0; a 0 becomes 1.
    setEveryMark([](int mark) { return mark != 0 ? 0 : 1; });
}

bool TF_PesquisaGlobal7Report::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (watched == cxGrid1->viewport() && (press || doubleClick)) {
        // A click on a check box focuses its row too, as any other click in the row does.
        const QModelIndex at =
            cxGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Skipped when the row is already current, which keeps the current column within it.
        if (at.isValid() && at.row() != cxGrid1->currentIndex().row()) {
            cxGrid1->setCurrentIndex(at);
        }
        if (doubleClick) {
            cxGrid1DBTableView1DblClick();
            // Ends a double click here, while a single press goes on to the base class and the
            // view.
            return true;
        }
    }
    return SearchDialog::eventFilter(watched, event);
}

TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report = nullptr;

TF_PesquisaGlobal7Report& reportSearchDialog()
{
    // Tested on each call because the pointer is null whenever no session scope holds the dialogs.
    if (!F_PesquisaGlobal7Report) {
        throw session::Error(
            QStringLiteral("a janela de pesquisa do relatório não está disponível"));
    }
    return *F_PesquisaGlobal7Report;
}

} // namespace lookup
