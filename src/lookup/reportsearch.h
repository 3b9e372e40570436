// TF_PesquisaGlobal7Report: the lookup through which the report forms pick chambers, lots and
// destinations; multi-selection with check marks and an active/inactive filter.
#pragma once

#include "lookup/searchdialog.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QCheckBox;
class QSortFilterProxyModel;

namespace lookup
{

class DataSetGridModel;

// The call's parameters; every call ends with them back at these defaults.
struct TParametrosPesquisa {
    QString Sql;                  // the caller's SELECT statement
    QVariantMap boundValues;      // its parameters' values by name (":CODIGO_EMPRESA")
    QVariant ResultField = 1;     // not read: the returned column is fixed
    QVariant DefaultField = 2;    // 1-based position in the field list as shown
    QVariant DefaultOperator = 3; // 1-based position of the operator ("Contendo")
    QString nomeCampoAtivo;       // the active-state column; detected when empty
    pgStyle Style = pgWordSearch; // not read: always word search
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal7Report : public SearchDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QTableView* cxGrid1;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    // Set while a search started by one of the two check boxes runs.
    bool vAtualizandoCheck = false;

    // Shows the rows of parametrosPesquisa.Sql modally. On OK a list of texts owned by the
    // caller: multi-selection, the single row's value or the values of the marked rows (maybe
    // none), in the statement's order; single selection, the current row's value. Null when
    // the user cancels, or when the dialog cannot be prepared (the error is shown first).
    std::unique_ptr<QStringList> Open();

    // The grid's column that shows the active state (never visible).
    static constexpr int grdAtivo = 10;
    static constexpr int grdColunSelecionado = 0;

    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    const DataSetGridModel& gridModel() const { return *model_; }
    bool activeStatePanelOn() const { return ativoOn_; }

public slots:
    void done(int result) override;

protected:
    void search() override;
    QTableView* grid() const override { return cxGrid1; }
    void dataReloaded() override;
    bool confirmationHonoured() const override { return !showing_; }
    QVariantMap boundValues() const override { return parametrosPesquisa.boundValues; }
    int currentDataRow() const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void LimpaParametros();
    void MontaConsultaBase();
    void prepare();
    void bindColumns();
    void sizeColumns(int shown);
    std::unique_ptr<QStringList> resultList() const;
    void checkBoxSearch();
    void setEveryMark(const std::function<int(int)>& newMark);

    DataSetGridModel* model_;
    QSortFilterProxyModel* proxy_;
    bool ativoOn_ = false;
    bool showing_ = false;
};

// The report search dialog the report forms share: installed by SharedSearchDialogs while a
// session scope holds them. Null while there is none.
extern TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report;
// The shared dialog; throws session::Error when the library has made none.
TF_PesquisaGlobal7Report& reportSearchDialog();

} // namespace lookup
