/*
 * Lays out the parameter area of a report form, runs the searches behind its lists and turns the
 * choices into keys, texts and stamps for a run. ReportParameterGrid creates the widgets and
 * stores them in a ReportParameterControls, which ReportListSearches then dereferences, so the
 * common controls must exist before the searches are built. The line combo and the lines data set
 * are tied by position: item n stands for row n. Searches and runs both write a list's lines under
 * a key with session::fillKeyList, and the search statements leave out what that key holds.
 */
#include "reports/kit/reportlists.h"

#include "forms/dateedit.h"
#include "forms/messages.h"
#include "forms/messageservice.h"
#include "forms/selectionlist.h"
#include "lookup/reportsearch.h"
#include "session/dataset.h"
#include "session/dbconnection.h"
#include "session/serverroutines.h"
#include "session/sqlstatement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace kit
{

namespace
{

const QString kInformeData =
    QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. ");
const QString kTodas = QStringLiteral("<Todas>");

const QString kSqlDataEmissao = QStringLiteral("select data_emissao_relatorio\n"
                                               "  from vorla_pec.parametros\n"
                                               "  where codigo_empresa = :codigo_empresa");

} // namespace

QString ReportParameterControls::documentTitle(const QString& report) const
{
    // The three values go in through one arg() call, so a "%1" inside a line's description is not
    // taken for a placeholder. Without a valid date the title ends after the last dash.
    return QStringLiteral("%1 - Linha %2 - %3")
        .arg(report, DBLookupComboBoxLinha->currentText(),
             cxDateEditDataAbate->date().toString(QStringLiteral("dd/MM/yyyy")));
}

QString ReportParameterControls::fileName(const QString& reportCode) const
{
    // Dashes in the date: a slash cannot be part of a file's name.
    return QStringLiteral("%1 - Linha %2 - %3")
        .arg(reportCode, DBLookupComboBoxLinha->currentData().toString(),
             cxDateEditDataAbate->date().toString(QStringLiteral("dd-MM-yyyy")));
}

QList<QPair<QString, QString>> ReportParameterControls::commonStamp(const QString& reportCode) const
{
    // Trimming only decides whether a line counts; a line that is kept keeps its own spaces. The
    // lines "12", " " and "15" give "12,15".
    const auto listed = [](const forms::SelectionList* list) {
        QStringList values;
        for (const QString& line : list->lines()) {
            if (!line.trimmed().isEmpty()) {
                values << line;
            }
        }
        return values.join(u',');
    };
    // A list without lines yields an empty value, not a missing pair, so a reader finds the same
    // six names in the same order for every run.
    return {{QStringLiteral("report"), reportCode},
            {QStringLiteral("line"), DBLookupComboBoxLinha->currentData().toString()},
            {QStringLiteral("date"),
             cxDateEditDataAbate->date().toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("destinos"), listed(destinos)},
            {QStringLiteral("lotes"), listed(lotes)},
            {QStringLiteral("camaras"), listed(camaras)}};
}

QList<QPair<QString, QString>> sessionStamp(session::DbConnection& connection)
{
    // Format 'f' with no decimals writes the company as plain digits; the default format would
    // turn 1234567 into "1.23457e+06".
    return {{QStringLiteral("company"), QString::number(session::EmpresaAtual(connection), 'f', 0)},
            {QStringLiteral("database"), session::databaseIdentity(connection.databaseName())}};
}

bool ReportParameterControls::dateAccepted() const
{
    return cxDateEditDataAbate->accepted(Label2->text());
}

QString sqlPesquisaDestino(int key)
{
    // Destinations are matched on caracter, lots and chambers on numero; accordingly destino()
    // fills its key with Text and the other two with WholeNumbers. The statement has no bind
    // variables, so it runs with an empty map.
    return QStringLiteral(
               "select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo\n"
               "  from vorla_pec.destino_abate d\n"
               " where d.tipo_destino = 'P'\n"
               "   and not exists (select 1 from vorla.clausula_in c where c.chave = %1 and "
               "c.caracter = d.sigla)\n"
               " order by prioridade")
        .arg(key);
}

QString sqlPesquisaLote(int key)
{
    // Only the key is written into the text; company and date stay bind variables that
    // companyAndDate() supplies under the same names. The sequence comes right after SEL because
    // it is the value that returns to the list and is compared with numero.
    return QStringLiteral("select 0 SEL, l.sequencia \"Sequência\",\n"
                          "       '( '||l.sequencia||' )'||"
                          "vorla_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate)||' - '||"
                          "vorla_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate) "
                          "\"Propriedade Rural\"\n"
                          "  from vorla_pec.lote_abate l, vorla_pec.ordem_compra_gado o\n"
                          " where l.id_ordem_compra_gado = o.id_ordem_compra_gado\n"
                          "   and o.codigo_empresa = :CODIGO_EMPRESA\n"
                          "   and l.data = :DATA_ABATE\n"
                          "   and not exists (select 1 from vorla.clausula_in c where c.chave = "
                          "%1 and c.numero = l.sequencia)\n"
                          " order by l.sequencia")
        .arg(key);
}

QString sqlPesquisaCamara(int key)
{
    // Inside the NOT IN subquery C means CLAUSULA_IN and hides the outer CAMARA. A null DATA_ABATE
    // makes the last EXISTS false for every chamber, so a search without a date finds nothing
    // instead of listing them all.
    return QStringLiteral(
               "SELECT 0 SEL, C.CODIGO_CAMARA \"Código\", C.DESCRICAO \"Descrição\", C.ATIVO\n"
               "  FROM VORLA_MAT.CAMARA C\n"
               " WHERE C.TIPO_CAMARA = 'C'\n"
               "   AND C.CODIGO_CAMARA NOT IN (SELECT NUMERO FROM VORLA.CLAUSULA_IN C WHERE "
               "C.CHAVE = %1)\n"
               "   AND EXISTS (SELECT 1 FROM VORLA_MAT.ENDERECO_ALMOXARIFADO E, "
               "VORLA_MAT.ALMOXARIFADO A\n"
               "                WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO\n"
               "                  AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
               "                  AND E.ID_CAMARA = C.ID_CAMARA)\n"
               "   AND EXISTS (SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H\n"
               "                WHERE H.ID_CAMARA = C.ID_CAMARA\n"
               "                  AND H.DATA_ABATE = :DATA_ABATE)\n"
               " ORDER BY C.CODIGO_CAMARA")
        .arg(key);
}

ReportParameterGrid::ReportParameterGrid(QWidget* area) : grid(new QGridLayout(area)), area_(area)
{
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(8);
    // The control column takes the spare width, and the captions keep the width of their text.
    grid->setColumnStretch(1, 1);
}

QLabel* ReportParameterGrid::caption(const QString& text)
{
    auto* l = new QLabel(text, area_);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void ReportParameterGrid::addRow(QLabel* caption, QWidget* control)
{
    grid->addWidget(caption, row_, 0);
    // The left alignment keeps a control at its own width. addControl() passes no alignment, so
    // its control can fill the cell.
    grid->addWidget(control, row_, 1, Qt::AlignLeft);
    ++row_;
}

void ReportParameterGrid::addCommonControls(ReportParameterControls& c, int dateWidth)
{
    // Rows are numbered by row_ as they are added, so the order of these calls is the order on the
    // form. Each pointer of c is overwritten, which makes this a call for once per form.
    c.Label1 = caption(QStringLiteral("Linha Produção"));
    c.DBLookupComboBoxLinha = new QComboBox(area_);
    c.DBLookupComboBoxLinha->setFixedWidth(353);
    addRow(c.Label1, c.DBLookupComboBoxLinha);
    c.Label2 = caption(QStringLiteral("Data do Abate"));
    c.cxDateEditDataAbate = new forms::DateEdit(area_);
    c.cxDateEditDataAbate->setFixedWidth(dateWidth);
    addRow(c.Label2, c.cxDateEditDataAbate);
    c.destinos = addList(c.lblDestino, QStringLiteral("Habilitação"), QStringLiteral("<Todas>"));
    c.lotes = addList(c.lblLote, QStringLiteral("Lote"), QStringLiteral("<Todos>"));
    c.camaras = addList(c.lblCamara, QStringLiteral("Câmara"), QStringLiteral("<Todas>"));
    // Named as the forms name them, so that a host's script can type into them.
    c.DBLookupComboBoxLinha->setObjectName(QStringLiteral("DBLookupComboBoxLinha"));
    c.cxDateEditDataAbate->setObjectName(QStringLiteral("cxDateEditDataAbate"));
    c.destinos->memo->setObjectName(QStringLiteral("edtDestinos"));
    c.lotes->memo->setObjectName(QStringLiteral("edtLote"));
    c.camaras->memo->setObjectName(QStringLiteral("edtCamara"));
    // Each call puts its second widget right after its first, so the pairs must form a chain in
    // this order; swapping calls could break a link already made.
    QWidget::setTabOrder(c.DBLookupComboBoxLinha, c.cxDateEditDataAbate);
    QWidget::setTabOrder(c.cxDateEditDataAbate, c.destinos->memo);
    QWidget::setTabOrder(c.destinos->memo, c.lotes->memo);
    QWidget::setTabOrder(c.lotes->memo, c.camaras->memo);
}

forms::SelectionList* ReportParameterGrid::addList(QLabel*& label, const QString& text,
                                                   const QString& empty)
{
    // label is an output: the caller's pointer receives the new caption. It is then aligned to the
    // top, so that it stands beside the first line of the memo and not halfway down.
    label = caption(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* list = new forms::SelectionList(area_, empty);
    auto* line = new QHBoxLayout;
    line->addWidget(list->memo);
    line->addWidget(list->button, 0, Qt::AlignTop);
    line->addWidget(list->status, 0, Qt::AlignTop);
    // The stretch takes the width left over and holds memo, button and status together at the
    // left.
    line->addStretch();
    grid->addWidget(label, row_, 0);
    grid->addLayout(line, row_, 1);
    ++row_;
    return list;
}

void ReportParameterGrid::addControl(QWidget* control)
{
    grid->addWidget(control, row_, 1);
    ++row_;
}

void ReportParameterGrid::finish()
{
    // row_ is already one past the last row added, so the free height goes to that empty row and
    // the rows above stay packed at the top. Call it after the last row has been added.
    grid->setRowStretch(row_, 1);
}

void fillLineCombo(QComboBox& combo, session::DataSet& lines)
{
    // Closing first makes open() read the lines again even when the data set was already open.
    lines.close();
    lines.open();
    // Clearing, adding the first item and selecting all change the current index. Blocked signals
    // keep the onLineChange() handler from running on a half-filled combo; it does not run for the
    // initial selection either.
    const QSignalBlocker quiet(&combo);
    combo.clear();
    for (lines.first(); !lines.eof(); lines.next()) {
        combo.addItem(lines.field(QStringLiteral("DESCRICAO")).toString(),
                      lines.field(QStringLiteral("ID_LINHA_PRODUCAO")));
    }
    // The loop leaves the data set past its last row; going back to the first makes it agree with
    // item 0, selected next. Without lines the index is -1, which chosenLineCompany() reads as no
    // choice.
    lines.first();
    combo.setCurrentIndex(lines.isEmpty() ? -1 : 0);
}

std::optional<double> chosenLineCompany(const QComboBox& combo, session::DataSet& lines)
{
    const int index = combo.currentIndex();
    if (index < 0 || lines.isEmpty()) {
        return std::nullopt;
    }
    // The combo index serves as the row number, so item 2 leads to the third row. This holds only
    // while the data set keeps the order fillLineCombo() read it in. companyAndDate() reads the
    // current row without moving it.
    lines.setCurrentRow(index);
    return lines.field(QStringLiteral("codigo_empresa")).toDouble();
}

void onLineChange(QComboBox* combo, const session::DataSet& lines, std::function<void()> changed)
{
    // The combo is also the context object, so the connection ends with it. lines is captured by
    // reference and must live as long as the connection. An index of -1, as when the combo is
    // emptied, and a closed data set are ignored.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), combo,
                     [combo, &lines, changed = std::move(changed)](int index) {
                         if (index >= 0 && lines.isOpen()) {
                             forms::runWithMessages(combo->window(), changed);
                         }
                     });
}

bool imprimeDataEmissao(session::DbConnection& connection, const QComboBox& combo,
                        session::DataSet& lines)
{
    // No chosen line, no parameter row, a null and a value other than 1 all mean that the date is
    // not printed.
    const std::optional<double> company = chosenLineCompany(combo, lines);
    if (!company) {
        return false;
    }
    session::SqlStatement q(connection, kSqlDataEmissao);
    q.bind(QStringLiteral("CODIGO_EMPRESA"), *company);
    q.exec();
    // next() has to come first: it moves to the row whose value is then tested.
    return q.query().next() && !q.query().value(0).isNull() && q.query().value(0).toInt() == 1;
}

ReportListSearches::ReportListSearches(QWidget* form, session::DbConnection& connection,
                                       const ReportParameterControls& controls,
                                       const session::DataSet& lines, Setup setup)
    : form_(form), connection_(connection), destinos_(*controls.destinos), lotes_(*controls.lotes),
      camaras_(*controls.camaras), controls_(controls), date_(*controls.cxDateEditDataAbate),
      lines_(lines), setup_(std::move(setup))
{
    // The lists keep functions that capture this, so the object must stay alive and at the same
    // address for as long as a list can start a search.
    destinos_.search = [this] { destino(); };
    lotes_.search = [this] { lote(); };
    camaras_.search = [this] { camara(); };
}

void ReportListSearches::destino()
{
    // Destinations depend on neither company nor date, so no date check comes first.
    run(destinos_, setup_.keyDestinos, session::KeyListValues::Text, setup_.destino, {});
}

void ReportListSearches::lote()
{
    // Two different cases stop here: a typed date that does not exist, about which dateAccepted()
    // has already told the user, and a date left empty, which needs the warning below.
    if (!controls_.dateAccepted()) {
        return;
    }
    if (!date_.date().isValid()) {
        forms::MessageService::instance().warning(form_, kInformeData);
        return;
    }
    run(lotes_, setup_.keyLotes, session::KeyListValues::WholeNumbers, setup_.lote,
        companyAndDate());
}

void ReportListSearches::camara()
{
    // An empty date is not stopped here, unlike in lote(); it goes on as a null DATA_ABATE.
    if (!controls_.dateAccepted()) {
        return;
    }
    run(camaras_, setup_.keyCamaras, session::KeyListValues::WholeNumbers, setup_.camara,
        companyAndDate());
}

QVariantMap ReportListSearches::companyAndDate() const
{
    // The company comes from the current row of the data set, not from the combo, so that row must
    // already match the chosen line.
    const QDate date = date_.date();
    return {
        {QStringLiteral("CODIGO_EMPRESA"), lines_.value(QStringLiteral("codigo_empresa")).toInt()},
        {QStringLiteral("DATA_ABATE"), date.isValid() ? QVariant(date) : QVariant()}};
}

void ReportListSearches::run(forms::SelectionList& list, int key, session::KeyListValues values,
                             const QString& sql, const QVariantMap& boundValues)
{
    // The key names exactly the values already listed, so that the search leaves them out.
    session::fillKeyList(connection_, key, list.lines(), values, QString());
    lookup::TF_PesquisaGlobal7Report& dialog = lookup::reportSearchDialog();
    // Statement, values and multiple selection are all set on each search, before Open() uses
    // them.
    dialog.parametrosPesquisa.Sql = sql;
    dialog.parametrosPesquisa.boundValues = boundValues;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::unique_ptr<QStringList> chosen = dialog.Open();
    // A null result leaves the list as it was, whereas a result is added to what is already there.
    // With 3 and 5 listed the search leaves those out; choosing 4 adds just 4.
    if (!chosen) {
        return;
    }
    list.append(*chosen);
    list.memo->setFocus();
    list.exitHandler();
}

void montaFiltro(session::DbConnection& connection, int key, const forms::SelectionList& list,
                 session::KeyListValues values, int& flag, QString& text)
{
    // Both outputs are reset before the key is written, so an error thrown by fillKeyList() leaves
    // 0 and an empty text, not the values of an earlier run.
    flag = 0;
    text.clear();
    const session::KeyListFill fill =
        session::fillKeyList(connection, key, list.lines(), values, kTodas);
    // The flag says only whether there is a filter: one value or thirty both give 1.
    flag = fill.count > 0 ? 1 : 0;
    text = fill.header;
}

} // namespace kit
