// TF_PesquisaGlobal7: the modal single-value lookup driven by the caller's SQL statement, with
// one search condition and ordering by a click on a column title.
#pragma once

#include "lookup/searchdialog.h"

#include <QVariant>

namespace lookup
{

class DataSetGridModel;

class TF_PesquisaGlobal7 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget* parent = nullptr);

    QTableView* DBGrid1;

    // Shows SQL's rows modally and returns the value of column ResultField (1-based, a ROWID
    // column counted) of the row the user confirms; a null QVariant when the user cancels.
    // DefaultField (1-based, ROWID counted) and DefaultOperator (1-based) preselect the search;
    // OrderField, when not empty, orders the rows at first. Throws the database's error when
    // the statement is refused; the dialog is then not shown.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

    void DBGrid1DblClick();
    // Orders the rows by the field of the clicked column.
    void DBGrid1TitleClick(int column);

protected:
    void search() override;
    QTableView* grid() const override { return DBGrid1; }
    void dataReloaded() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void cdsMainAfterOpen();
    void fillFieldList(int DefaultField, int DefaultOperator);

    DataSetGridModel* model_;
};

// The instance all callers share: installed by SharedSearchDialogs while a session scope
// holds them.
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;
// The shared instance; throws session::Error when there is none.
TF_PesquisaGlobal7& globalSearchDialog();

} // namespace lookup
