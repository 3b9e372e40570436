#include "reports/r08/rmapeamentocamararesfriamentov6.h"

#include "forms/dateedit.h"
#include "forms/messages.h"
#include "forms/messageservice.h"
#include "forms/selectionlist.h"
#include "lookup/pesquisaglobal7report.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/printertarget.h"
#include "session/clausulain.h"
#include "session/delimitedtext.h"
#include "session/error.h"
#include "session/serverroutines.h"
#include "session/shortdate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

namespace r08
{

namespace
{

const QString kSemMapeamento = QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! ");
const QString kInformeData =
    QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. ");

// A text written into SQL as a literal: quotes doubled.
QString literal(const QString& text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(u'\'', QLatin1String("''")) + QLatin1Char('\'');
}

QString dateLiteral(const QString& ddmmyyyy)
{
    return QStringLiteral("TO_DATE(%1, 'DD/MM/YYYY')").arg(literal(ddmmyyyy));
}

// The printer the user picks in the print dialog; nothing when the dialog is cancelled.
class DialogPrinterTarget : public reportengine::PrintTarget
{
public:
    bool choose(QWidget* parent)
    {
        QPrintDialog dialog(&printer_, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    bool output(const reportengine::Document& doc, QString* error) override
    {
        return reportengine::PrinterTarget(printer_).output(doc, error);
    }

private:
    QPrinter printer_{QPrinter::HighResolution};
};

// The hourglass while the database and the engine work, restored however the work ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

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
    if (!event->spontaneous()) {
        openFailure_ = nullptr;
        forms::runWithMessages(this, [this] {
            try {
                FormShow();
            } catch (...) {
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
    const QSignalBlocker quiet(DBLookupComboBoxLinha);
    DBLookupComboBoxLinha->clear();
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
    linhas.setCurrentRow(index);
    state_.ImprimiDataEmissao =
        data_->dataEmissao(linhas.field(QStringLiteral("codigo_empresa")).toDouble());
}

int TF_RMapeamentoCamaraResfriamentoV6::codigoEmpresa() const
{
    return data_->cds_LinhaProducao.value(QStringLiteral("codigo_empresa")).toInt();
}

QString TF_RMapeamentoCamaraResfriamentoV6::destinoSearchSql() const
{
    return QStringLiteral(
        "select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo\n"
        "  from vorla_pec.destino_abate d\n"
        " where d.tipo_destino = 'P'\n"
        "   and not exists (select 1 from vorla.clausula_in c where c.chave = 3 and c.caracter = "
        "d.sigla)\n"
        " order by prioridade");
}

QString TF_RMapeamentoCamaraResfriamentoV6::loteSearchSql() const
{
    return QStringLiteral(
               "select 0 SEL, l.sequencia \"Sequência\",\n"
               "       '( '||l.sequencia||' )'||"
               "vorla_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate)||' - '||"
               "vorla_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate) "
               "\"Propriedade Rural\"\n"
               "  from vorla_pec.lote_abate l, vorla_pec.ordem_compra_gado o\n"
               " where l.id_ordem_compra_gado = o.id_ordem_compra_gado\n"
               "   and o.codigo_empresa = %1\n"
               "   and l.data = %2\n"
               "   and not exists (select 1 from vorla.clausula_in c where c.chave = 4 and "
               "c.numero = l.sequencia)\n"
               " order by l.sequencia")
        .arg(codigoEmpresa())
        .arg(dateLiteral(cxDateEditDataAbate->displayText()));
}

QString TF_RMapeamentoCamaraResfriamentoV6::camaraSearchSql() const
{
    const QDate date = cxDateEditDataAbate->date();
    return QStringLiteral(
               "SELECT 0 SEL, C.CODIGO_CAMARA \"Código\", C.DESCRICAO \"Descrição\", C.ATIVO\n"
               "  FROM VORLA_MAT.CAMARA C\n"
               " WHERE C.TIPO_CAMARA = 'C'\n"
               "   AND C.CODIGO_CAMARA NOT IN (SELECT NUMERO FROM VORLA.CLAUSULA_IN C WHERE "
               "C.CHAVE = 1)\n"
               "   AND EXISTS (SELECT 1 FROM VORLA_MAT.ENDERECO_ALMOXARIFADO E, "
               "VORLA_MAT.ALMOXARIFADO A\n"
               "                WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO\n"
               "                  AND A.CODIGO_EMPRESA = %1\n"
               "                  AND E.ID_CAMARA = C.ID_CAMARA)\n"
               "   AND EXISTS (SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H\n"
               "                WHERE H.ID_CAMARA = C.ID_CAMARA\n"
               "                  AND H.DATA_ABATE = %2)\n"
               " ORDER BY C.CODIGO_CAMARA")
        .arg(codigoEmpresa())
        .arg(dateLiteral(date.isValid() ? session::toShortDate(date) : QString()));
}

void TF_RMapeamentoCamaraResfriamentoV6::b_pesquisaDestinoClick()
{
    runSearch(*destinos, 3, false, destinoSearchSql());
}

void TF_RMapeamentoCamaraResfriamentoV6::btnLoteClick()
{
    if (!cxDateEditDataAbate->date().isValid()) {
        forms::MessageService::instance().warning(this, kInformeData);
        return;
    }
    runSearch(*lotes, 4, true, loteSearchSql());
}

void TF_RMapeamentoCamaraResfriamentoV6::btnCamaraClick()
{
    runSearch(*camaras, 1, true, camaraSearchSql());
}

void TF_RMapeamentoCamaraResfriamentoV6::runSearch(forms::SelectionList& list, int chave,
                                                   bool numeric, const QString& sql)
{
    session::DbConnection& c = connection_;
    // The key names exactly the values already listed, so that the search leaves them out.
    session::LimpaClausulaIn(c, chave);
    for (const QString& line : list.lines()) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        if (numeric) {
            session::InsereClausulaIn(c, chave, qint32(session::StrToInt(line)));
        } else {
            session::InsereClausulaIn(c, chave, line);
        }
    }
    lookup::TF_PesquisaGlobal7Report& dialog = lookup::reportSearchDialog();
    dialog.parametrosPesquisa.Sql = sql;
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
    session::DbConnection& c = connection_;
    session::LimpaClausulaIn(c, 3);
    state_.filtros.filtrarProcedencia = 0;
    state_.listaProcedenciaFiltro.clear();
    for (const QString& line : destinos->lines()) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        session::InsereClausulaIn(c, 3, line);
        state_.filtros.filtrarProcedencia = 1;
        state_.listaProcedenciaFiltro =
            state_.listaProcedenciaFiltro.trimmed().isEmpty()
                ? line
                : state_.listaProcedenciaFiltro + QStringLiteral(", ") + line;
    }
    if (state_.listaProcedenciaFiltro.trimmed().isEmpty()) {
        state_.listaProcedenciaFiltro = QStringLiteral("<Todas>");
    }
}

void TF_RMapeamentoCamaraResfriamentoV6::MontaFiltroLote()
{
    session::DbConnection& c = connection_;
    session::LimpaClausulaIn(c, 4);
    state_.filtros.filtrarLote = 0;
    state_.listaLoteFiltro.clear();
    for (const QString& line : lotes->lines()) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        session::InsereClausulaIn(c, 4, qint32(session::StrToInt(line)));
        state_.filtros.filtrarLote = 1;
        state_.listaLoteFiltro = state_.listaLoteFiltro.trimmed().isEmpty()
                                     ? line
                                     : state_.listaLoteFiltro + QStringLiteral(", ") + line;
    }
    if (state_.listaLoteFiltro.trimmed().isEmpty()) {
        state_.listaLoteFiltro = QStringLiteral("<Todas>");
    }
}

forms::PrintOutcome TF_RMapeamentoCamaraResfriamentoV6::B_VisualizaClick(QObject* Sender)
{
    forms::TCF_Print_Form7::B_VisualizaClick(Sender);
    try {
        buildFilters();
    } catch (const session::ConversionError& e) {
        // A list line that is no whole number: the user is told which, nothing is reported.
        forms::MessageService::instance().error(this, QString::fromUtf8(e.what()));
        return forms::PrintOutcome::BadInput;
    }
    state_.filtros.idLinhaProducao = DBLookupComboBoxLinha->currentData().toDouble();
    state_.filtros.dataAbate = cxDateEditDataAbate->date();
    {
        WaitCursor wait;
        data_->openRelatorio(state_.filtros);
    }
    if (data_->cds_Relatorio.isEmpty()) {
        forms::MessageService::instance().information(this, kSemMapeamento);
        return forms::PrintOutcome::NoData;
    }
    report_->setConformeParaVisible(chkExibirConformePara->isChecked());
    if (Sender == B_Visualiza) {
        Preview(Sender, report_->ppRel);
        return forms::PrintOutcome::Printed;
    }
    return printReport();
}

void TF_RMapeamentoCamaraResfriamentoV6::buildFilters()
{
    MontaFiltroProcedencia();
    MontaFiltroLote();
    session::DbConnection& c = connection_;
    session::LimpaClausulaIn(c, 1);
    report_->setAssinaturaVisible(chkExibirAssinatura->isChecked());
    for (const QString& line : camaras->lines()) {
        if (!line.trimmed().isEmpty()) {
            session::InsereClausulaIn(c, 1, qint32(session::StrToInt(line)));
        }
    }
}

forms::PrintOutcome TF_RMapeamentoCamaraResfriamentoV6::printReport()
{
    std::unique_ptr<reportengine::PrintTarget> target;
    if (printTarget) {
        target = printTarget();
    } else {
        auto chosen = std::make_unique<DialogPrinterTarget>();
        if (chosen->choose(this)) {
            target = std::move(chosen);
        }
    }
    if (!target) {
        return forms::PrintOutcome::Cancelled;
    }
    reportengine::Document doc;
    {
        WaitCursor wait;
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
