// What the two search dialogs share: the window with its tool bar, search panel and menus, the
// data set on the session's connection, the statement lines, the search mechanics and the
// keyboard (Enter in the search box searches, Enter elsewhere confirms, Esc cancels, F3
// searches while its menu item is enabled).
#pragma once

#include "lookup/searchstatement.h"
#include "session/dataset.h"

#include <QDialog>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace session
{
class DbConnection;
}

namespace lookup
{

enum pgStyle { pgSingle, pgWordSearch };

class SearchDialog : public QDialog
{
    Q_OBJECT
public:
    QFrame* ToolBar;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;

    // The mode of the current call: 1 word search, 0 single.
    int Tag = 0;

    // The statement as lines, as last run or about to run.
    const QStringList& statementLines() const { return SQL; }
    const session::DataSet& dataSet() const { return cdsMain; }

    // The connection the dialog's statements run on; the session's when none is set.
    void setConnection(session::DbConnection* connection) { connection_ = connection; }

    // The handlers; those that can fail report through the message service.
    void B_OKClick();
    void B_CancelaClick();
    void OK1Click() { B_OKClick(); }
    void Cancela1Click() { B_CancelaClick(); }
    void Pesquisar1Click() { B_LocalizaClick(); }
    void B_LocalizaClick();
    void Localizar1Click();
    void Word_SearchChange();

protected:
    SearchDialog(QWidget* parent, const QString& panelName);

    // The search itself; throws the database's error or session::SilentAbort.
    virtual void search() = 0;
    virtual QTableView* grid() const = 0;
    // The grid shows the data set as it now is (just opened, or closed by a failure).
    virtual void dataReloaded() = 0;
    // False while the dialog is being shown: a confirmation asked for then is not honoured.
    virtual bool confirmationHonoured() const { return true; }
    // The values bound to the statement's parameters by name; the caller's statement never
    // carries them as text.
    virtual QVariantMap boundValues() const { return {}; }

    // Runs SQL on a fresh data set; the grid follows also when it fails.
    void reopen();
    // The data set takes SQL's columns, with no rows, without running it where the database
    // allows.
    void describe();
    // Steps of the search: WHERE line from the search panel, then the single-match rule.
    void putSearchWhereLine();
    void singleMatchRule();
    CaseOption caseOption() const;
    // The grid's current row in the data set (-1 when none).
    virtual int currentDataRow() const;
    void selectFirstRow();

    void watchKeys(QWidget* control);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QVBoxLayout* mainLayout;
    QGridLayout* panelLayout;
    QStringList SQL;
    session::DataSet cdsMain;

private:
    void loadStatement();
    bool handleKey(QObject* target, QKeyEvent* key);
    void buildToolBar();
    void buildSearchPanel(const QString& panelName);
    void buildMenus();

    session::DbConnection* connection_ = nullptr;
};

} // namespace lookup
