// TF_PesquisaGlobal7, the single-value lookup: its grid, search condition and ordering.
#include "lookup/globalsearch.h"

#include "forms/messages.h"
#include "forms/waitcursor.h"
#include "lookup/datasetgridmodel.h"
#include "session/error.h"
#include "session/runningcode.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lookup
{

// Runs a caller's SQL statement as a subquery, shows its rows in a modal grid and hands back one
// field of the confirmed row. Open builds the statement as a list of lines and runs it before the
// window appears; a search or a click on a column title then changes those lines and reopens the
// data set. Open empties the data set on every way out, so the result is read while the rows are
// still there. Tag carries the chosen style from Open to FormShow, which places the focus by it.
TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

TF_PesquisaGlobal7& globalSearchDialog()
{
    if (!F_PesquisaGlobal7) {
        throw session::Error(QStringLiteral("A janela de pesquisa global não foi criada."));
    }
    return *F_PesquisaGlobal7;
}

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* parent)
    : SearchDialog(parent, QStringLiteral("Panel1"))
{
    resize(506, 360);
    Panel1->setFixedHeight(54);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new DataSetGridModel(cdsMain, this);
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    QHeaderView* titles = DBGrid1->horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    mainLayout->addWidget(DBGrid1, 1);

    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { DBGrid1TitleClick(column); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    watchKeys(DBGrid1);
    // Mouse events of a table view arrive at its viewport, so eventFilter must watch that widget
    // to see double clicks.
    DBGrid1->viewport()->installEventFilter(this);
}

QVariant TF_PesquisaGlobal7::Open(const QString& SQL_, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    cdsMain.close();
    SQL = {QStringLiteral("SELECT * FROM ("), SQL_, QStringLiteral(")"), kWhereMarker,
           kOrderMarker};
    if (!OrderField.isEmpty()) {
        // Quoting makes the name an exact identifier: NOME gives ORDER BY "NOME", and in standard
        // SQL its letter case then counts.
        SQL.append(QStringLiteral("ORDER BY \"") + trimBlanks(OrderField) + u'"');
    }
    // Declared before reopen so that a refused statement, a cancel and a bad ResultField all leave
    // the data set closed and the grid refreshed. On success the returned QVariant is built before
    // this destructor runs.
    struct CloseAtEnd {
        TF_PesquisaGlobal7* dialog;
        ~CloseAtEnd()
        {
            dialog->cdsMain.close();
            dialog->dataReloaded();
        }
    } closeAtEnd{this};
    reopen();

    if (Style == pgWordSearch) {
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        fillFieldList(DefaultField, DefaultOperator);
        Tag = 1;
    } else {
        B_Localiza->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    // The lambda ends RunningCode's lifetime with the event loop, before the result is read.
    const bool accepted = [this] {
        const session::RunningCode running;
        return exec() == QDialog::Accepted;
    }();
    if (!accepted) {
        return QVariant();
    }
    // ResultField 2 reads field 1. The range is checked only after a confirmation, so a cancel
    // returns null whatever the number was.
    const int field = ResultField - 1;
    if (field < 0 || field >= cdsMain.fieldCount()) {
        throw session::Error(QStringLiteral("List index out of bounds (%1)").arg(field));
    }
    const int row = currentDataRow();
    return row >= 0 ? cdsMain.value(row, field) : QVariant();
}

void TF_PesquisaGlobal7::fillFieldList(int DefaultField, int DefaultOperator)
{
    QStringList names;
    int rowid = -1;
    for (int i = 0; i < cdsMain.fieldCount(); ++i) {
        names.append(cdsMain.fieldInfo(i).name);
        if (names.last().toUpper() == QStringLiteral("ROWID")) {
            rowid = i;
        }
    }
    // The preselection counts the ROWID entry, which the list does not show.
    int selected = DefaultField - 1;
    // With fields ROWID, CODIGO, NOME and DefaultField 3, selected starts at 2 and drops to 1,
    // which is NOME once ROWID has left the list. A position out of range, or ROWID's own,
    // preselects nothing.
    if (selected < 0 || selected >= names.size() || selected == rowid) {
        selected = -1;
    } else if (rowid >= 0 && selected > rowid) {
        --selected;
    }
    if (rowid >= 0) {
        names.removeAt(rowid);
    }
    ComboBox1->clear();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(selected);
    const int op = DefaultOperator - 1;
    ComboBox2->setCurrentIndex(op >= 0 && op < ComboBox2->count() ? op : -1);
}

void TF_PesquisaGlobal7::search()
{
    forms::WaitCursor wait;
    // The condition must be in SQL before reopen runs the statement; singleMatchRule comes last,
    // when the new rows are in place.
    putSearchWhereLine();
    reopen();
    singleMatchRule();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column)
{
    forms::runWithMessages(this, [this, column] {
        const int field = model_->fieldOfColumn(column);
        if (field < 0 || field >= cdsMain.fieldCount()) {
            return;
        }
        forms::WaitCursor wait;
        putOrderLine(SQL, cdsMain.fieldInfo(field).name);
        reopen();
    });
}

void TF_PesquisaGlobal7::DBGrid1DblClick()
{
    B_OKClick();
}

// The model needs its columns before cdsMainAfterOpen can walk them. This also runs after Open has
// closed the data set.
void TF_PesquisaGlobal7::dataReloaded()
{
    model_->showAllFields();
    model_->reload();
    cdsMainAfterOpen();
    selectFirstRow();
}

void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    for (int column = 0; column < model_->columnCount(); ++column) {
        const QString name = cdsMain.fieldInfo(model_->fieldOfColumn(column)).name;
        // Set for both outcomes, so a column hidden for one statement comes back when the next has
        // another field there.
        DBGrid1->setColumnHidden(column, name.toUpper() == QStringLiteral("ROWID"));
    }
}

void TF_PesquisaGlobal7::showEvent(QShowEvent* event)
{
    SearchDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // they must not move the focus.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TF_PesquisaGlobal7::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

bool TF_PesquisaGlobal7::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        DBGrid1DblClick();
        // Returning true keeps the view from handling the double click as well.
        return true;
    }
    return SearchDialog::eventFilter(watched, event);
}

} // namespace lookup
