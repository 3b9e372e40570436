/*
 * Collects the choices for report R08, turns them into filters, and previews or prints the result.
 * Opening the form loads the production lines, and the line dataset's current row then follows the
 * combo box, because the searches and the emission-date setting read the company from that row.
 * The typed or searched lists are written as key lists on the connection that the report's queries
 * also use, so they have to be written before the report data is opened. Flags and header texts
 * travel through state_, which the report object reads while its bands print.
 */
#include "reports/r08/rmapeamentocamararesfriamentov6.h"

#include "reports/r08/r08sql.h"

#include "forms/dateedit.h"
#include "forms/messages.h"
#include "forms/messageservice.h"
#include "forms/selectionlist.h"
#include "forms/waitcursor.h"
#include "lookup/pesquisaglobal7report.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/printtarget.h"
#include "session/clausulain.h"
#include "session/error.h"
#include "session/serverroutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace r08
{

namespace
{

const QString kSemMapeamento = QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! ");
const QString kInformeData =
    QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. ");
const QString kTodas = QStringLiteral("<Todas>");

} // namespace

// The report keeps using data_ and state_, so both are declared before report_ in the class and
// are destroyed after it. The logo is fetched through a callback, when the report asks for it, not
// while the form is being built.
TF_RMapeamentoCamaraResfriamentoV6::TF_RMapeamentoCamaraResfriamentoV6(
    session::DbConnection& connection, QWidget* parent)
    : forms::TCF_Print_Form7(parent), connection_(connection),
      data_(std::make_unique<R08Data>(&connection))
{
    setWindowTitle(QStringLiteral("R08 - Mapeamento de Câmaras de Resfriamento"));
    report_ = std::make_unique<R08Report>(
        *data_, state_, [this] { return session::LogotipoEmpresa(connection_); });
    buildControls();
}

TF_RMapeamentoCamaraResfriamentoV6::~TF_RMapeamentoCamaraResfriamentoV6() = default;

QPlainTextEdit* TF_RMapeamentoCamaraResfriamentoV6::edtDestinos() const
{
    return destinos->memo;
}

QPlainTextEdit* TF_RMapeamentoCamaraResfriamentoV6::edtLote() const
{
    return lotes->memo;
}

QPlainTextEdit* TF_RMapeamentoCamaraResfriamentoV6::edtCamara() const
{
    return camaras->memo;
}

void TF_RMapeamentoCamaraResfriamentoV6::buildControls()
{
    QWidget* area = clientArea();
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(8);
    auto rightLabel = [&](const QString& text) {
        auto* l = new QLabel(text, area);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    Label1 = rightLabel(QStringLiteral("Linha Produção"));
    DBLookupComboBoxLinha = new QComboBox(area);
    DBLookupComboBoxLinha->setFixedWidth(353);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(DBLookupComboBoxLinha, 0, 1, Qt::AlignLeft);

    Label2 = rightLabel(QStringLiteral("Data do Abate"));
    cxDateEditDataAbate = new forms::DateEdit(area);
    cxDateEditDataAbate->setFixedWidth(100);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cxDateEditDataAbate, 1, 1, Qt::AlignLeft);

    // The caption comes in as a reference to the member pointer, so that one helper can set
    // lblDestino, lblLote and lblCamara. It is aligned to the top, level with the first line of a
    // memo that is several lines high.
    auto addList = [&](int row, QLabel*& caption, const QString& text, const QString& empty) {
        caption = rightLabel(text);
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* list = new forms::SelectionList(area, empty);
        auto* line = new QHBoxLayout;
        line->addWidget(list->memo);
        line->addWidget(list->button, 0, Qt::AlignTop);
        line->addWidget(list->status, 0, Qt::AlignTop);
        line->addStretch();
        grid->addWidget(caption, row, 0);
        grid->addLayout(line, row, 1);
        return list;
    };
    destinos = addList(2, lblDestino, QStringLiteral("Habilitação"), QStringLiteral("<Todas>"));
    lotes = addList(3, lblLote, QStringLiteral("Lote"), QStringLiteral("<Todos>"));
    camaras = addList(4, lblCamara, QStringLiteral("Câmara"), QStringLiteral("<Todas>"));
    destinos->search = [this] { b_pesquisaDestinoClick(); };
    lotes->search = [this] { btnLoteClick(); };
    camaras->search = [this] { btnCamaraClick(); };

    chkExibirConformePara = new QCheckBox(QStringLiteral("Exibir Conforme Para"), area);
    chkExibirConformePara->setChecked(true);
    chkExibirAssinatura = new QCheckBox(QStringLiteral("Exibir Assinaturas"), area);
    grid->addWidget(chkExibirConformePara, 5, 1);
    grid->addWidget(chkExibirAssinatura, 6, 1);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);

    setTabOrder(DBLookupComboBoxLinha, cxDateEditDataAbate);
    setTabOrder(cxDateEditDataAbate, destinos->memo);
    setTabOrder(destinos->memo, lotes->memo);
    setTabOrder(lotes->memo, camaras->memo);
    setTabOrder(camaras->memo, chkExibirConformePara);
    setTabOrder(chkExibirConformePara, chkExibirAssinatura);
    setClientSize(508, 435);

    // The company's emission-date setting follows the chosen line however it was chosen.
    connect(DBLookupComboBoxLinha, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                if (index >= 0 && data_->cds_LinhaProducao.isOpen()) {
                    forms::runWithMessages(this, [this] { DBLookupComboBoxLinhaCloseUp(); });
                }
            });
}

void TF_RMapeamentoCamaraResfriamentoV6::showEvent(QShowEvent* event)
{
    forms::TCF_Print_Form7::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading then would throw away the chosen line and date.
    if (!event->spontaneous()) {
        openFailure_ = nullptr;
        forms::runWithMessages(this, [this] {
            try {
                FormShow();
            } catch (...) {
                // The exception is stored and then thrown again, since runWithMessages still has
                // to show it. Clearing openFailure_ beforehand keeps an earlier failure from being
                // taken for this one.
                openFailure_ = std::current_exception();
                throw;
            }
        });
    }
}

void TF_RMapeamentoCamaraResfriamentoV6::FormShow()
{
    cxDateEditDataAbate->setDate(QDate::currentDate());
    session::DataSet& linhas = data_->cds_LinhaProducao;
    linhas.close();
    linhas.open();
    // Adding the first item to an empty combo box selects it and emits currentIndexChanged. The
    // handler would then move the dataset's current row in the middle of this loop, so signals
    // stay blocked and the handler is called once by hand at the end.
    const QSignalBlocker quiet(DBLookupComboBoxLinha);
    DBLookupComboBoxLinha->clear();
    // Items are added in row order and the combo box index is later used as the row number, so the
    // combo box must not be sorted or filtered by itself.
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        DBLookupComboBoxLinha->addItem(linhas.field(QStringLiteral("DESCRICAO")).toString(),
                                       linhas.field(QStringLiteral("ID_LINHA_PRODUCAO")));
    }
    linhas.first();
    DBLookupComboBoxLinha->setCurrentIndex(linhas.isEmpty() ? -1 : 0);
    DBLookupComboBoxLinhaCloseUp();
}

void TF_RMapeamentoCamaraResfriamentoV6::DBLookupComboBoxLinhaCloseUp()
{
    session::DataSet& linhas = data_->cds_LinhaProducao;
    const int index = DBLookupComboBoxLinha->currentIndex();
    if (index < 0 || linhas.isEmpty()) {
        state_.ImprimiDataEmissao = false;
        return;
    }
    // Besides serving the next statement, this move is what codigoEmpresa() relies on: it reads
    // the company from the current row, not from the combo box.
    linhas.setCurrentRow(index);
    state_.ImprimiDataEmissao =
        data_->dataEmissao(linhas.field(QStringLiteral("codigo_empresa")).toDouble());
}

int TF_RMapeamentoCamaraResfriamentoV6::codigoEmpresa() const
{
    return data_->cds_LinhaProducao.value(QStringLiteral("codigo_empresa")).toInt();
}

QVariantMap TF_RMapeamentoCamaraResfriamentoV6::companyAndDate() const
{
    const QDate date = cxDateEditDataAbate->date();
    return {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa()},
            {QStringLiteral("DATA_ABATE"), date.isValid() ? QVariant(date) : QVariant()}};
}

void TF_RMapeamentoCamaraResfriamentoV6::b_pesquisaDestinoClick()
{
    runSearch(*destinos, Chave::Destinos, session::KeyListValues::Text, kSqlPesquisaDestino, {});
}

void TF_RMapeamentoCamaraResfriamentoV6::btnLoteClick()
{
    if (!cxDateEditDataAbate->date().isValid()) {
        forms::MessageService::instance().warning(this, kInformeData);
        return;
    }
    runSearch(*lotes, Chave::Lotes, session::KeyListValues::WholeNumbers, kSqlPesquisaLote,
              companyAndDate());
}

// Unlike the lot search, this one does not insist on a date; without one, companyAndDate() binds a
// null DATA_ABATE.
void TF_RMapeamentoCamaraResfriamentoV6::btnCamaraClick()
{
    runSearch(*camaras, Chave::Camaras, session::KeyListValues::WholeNumbers, kSqlPesquisaCamara,
              companyAndDate());
}

// Runs one search and adds what was chosen to the list. A null result means the dialog was left
// without a choice, and the list stays as it was. The key is written before the dialog opens, so
// it lacks the values appended here until the next search or buildFilters() writes it again.
void TF_RMapeamentoCamaraResfriamentoV6::runSearch(forms::SelectionList& list, Chave chave,
                                                   session::KeyListValues values,
                                                   const QString& sql,
                                                   const QVariantMap& boundValues)
{
    // The key names exactly the values already listed, so that the search leaves them out.
    session::fillKeyList(connection_, key(chave), list.lines(), values, QString());
    lookup::TF_PesquisaGlobal7Report& dialog = lookup::reportSearchDialog();
    dialog.parametrosPesquisa.Sql = sql;
    dialog.parametrosPesquisa.boundValues = boundValues;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::unique_ptr<QStringList> chosen = dialog.Open();
    if (!chosen) {
        return;
    }
    list.append(*chosen);
    list.memo->setFocus();
    list.exitHandler();
}

void TF_RMapeamentoCamaraResfriamentoV6::MontaFiltroProcedencia()
{
    montaFiltro(Chave::Destinos, *destinos, session::KeyListValues::Text,
                state_.filtros.filtrarProcedencia, state_.listaProcedenciaFiltro);
}

void TF_RMapeamentoCamaraResfriamentoV6::MontaFiltroLote()
{
    montaFiltro(Chave::Lotes, *lotes, session::KeyListValues::WholeNumbers,
                state_.filtros.filtrarLote, state_.listaLoteFiltro);
}

// With three lots listed the flag becomes 1 and text takes the header made from them; with an
// empty list the flag is 0 and the header reads "<Todas>". Both are reset first, so that nothing
// from the previous run remains if fillKeyList throws.
void TF_RMapeamentoCamaraResfriamentoV6::montaFiltro(Chave chave, const forms::SelectionList& list,
                                                     session::KeyListValues values, int& flag,
                                                     QString& text)
{
    flag = 0;
    text.clear();
    // The report header reads "<Todas>" for an empty list, lots included, unlike the form's
    // label.
    const session::KeyListFill fill =
        session::fillKeyList(connection_, key(chave), list.lines(), values, kTodas);
    flag = fill.count > 0 ? 1 : 0;
    text = fill.header;
}

forms::PrintOutcome TF_RMapeamentoCamaraResfriamentoV6::B_VisualizaClick(QObject* Sender)
{
    forms::TCF_Print_Form7::B_VisualizaClick(Sender);
    // Only a conversion error is handled here; database errors and others pass on to the caller.
    try {
        buildFilters();
    } catch (const session::ConversionError& e) {
        // A list line that is no whole number: the user is told which, nothing is reported.
        forms::MessageService::instance().error(this, QString::fromUtf8(e.what()));
        return forms::PrintOutcome::BadInput;
    }
    // With no line selected, currentData() is an invalid QVariant and the id becomes 0.
    state_.filtros.idLinhaProducao = DBLookupComboBoxLinha->currentData().toDouble();
    state_.filtros.dataAbate = cxDateEditDataAbate->date();
    {
        // The inner block ends the wait cursor before a message box or the preview can appear.
        forms::WaitCursor wait;
        data_->openRelatorio(state_.filtros);
    }
    if (data_->cds_Relatorio.isEmpty()) {
        forms::MessageService::instance().information(this, kSemMapeamento);
        return forms::PrintOutcome::NoData;
    }
    report_->setConformeParaVisible(chkExibirConformePara->isChecked());
    // Both tool buttons arrive here, and the sender alone decides: B_Visualiza previews, anything
    // else goes to the printer.
    if (Sender == B_Visualiza) {
        Preview(Sender, report_->ppRel);
        return forms::PrintOutcome::Printed;
    }
    return printReport();
}

// The keys are rewritten for each report because a search may have left them without its newly
// added values. The first bad line ends the work: a wrong lot leaves the signature setting and the
// chamber key untouched, while a wrong chamber is found after the signatures have been set.
void TF_RMapeamentoCamaraResfriamentoV6::buildFilters()
{
    MontaFiltroProcedencia();
    MontaFiltroLote();
    report_->setAssinaturaVisible(chkExibirAssinatura->isChecked());
    // No chamber flag: the statements read an empty key as every chamber.
    session::fillKeyList(connection_, key(Chave::Camaras), camaras->lines(),
                         session::KeyListValues::WholeNumbers, QString());
}

forms::PrintOutcome TF_RMapeamentoCamaraResfriamentoV6::printReport()
{
    // The target is chosen before anything is generated, so cancelling the choice costs no report
    // run.
    const std::unique_ptr<reportengine::PrintTarget> target = choosePrintTarget(report_->ppRel);
    if (!target) {
        return forms::PrintOutcome::Cancelled;
    }
    // Declared outside the block because it is still needed for output, after the generator and
    // the wait cursor are gone.
    reportengine::Document doc;
    {
        forms::WaitCursor wait;
        reportengine::Generator generator;
        switch (generator.generate(report_->ppRel, doc)) {
        case reportengine::Document::State::Complete:
            break;
        case reportengine::Document::State::Failed:
            // What a band handler threw, with its kind: a database error stays one, anything
            // else is not passed off as one.
            if (generator.failure()) {
                std::rethrow_exception(generator.failure());
            }
            throw session::Error(doc.errorText());
        // A document that neither completed nor failed was stopped on the way, so nothing is sent
        // to the target.
        default:
            return forms::PrintOutcome::Cancelled;
        }
    }
    QString error;
    if (!target->output(doc, &error)) {
        throw session::OutputError(error);
    }
    return forms::PrintOutcome::Printed;
}

} // namespace r08
