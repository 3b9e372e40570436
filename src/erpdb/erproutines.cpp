/*
 * Makes the ERP's stored routines callable from SQL as SQLite functions, most of them answered by
 * a query on the attached schema files. Registration walks one table of names, argument counts and
 * callbacks, and hands each callback the same session state as its user data. Callbacks that read
 * tables build a short-lived query object, bind their arguments, step it and set either a result
 * or an error on the SQLite context. The session state carries the company, the number and date
 * settings and the statements kept between calls. Those statements must be finalized before the
 * connection closes.
 */
#include "erproutines.h"

#include "embeddeddb.h"
#include "oraclebuiltins.h"
#include "sqlitevalue_p.h"
#include "sqltranslator.h"

#include <QVariant>

#include <cmath>
#include <sqlite3.h>
#include <utility>

namespace erpdb
{

namespace
{

// The pointer is the one registerErpRoutines passed at registration, so routines of one connection
// share one state.
SessionState* state(sqlite3_context* ctx)
{
    return static_cast<SessionState*>(sqlite3_user_data(ctx));
}

// One run of a statement the bridge runs for a routine, outside the user's rights. The
// statement is prepared once per connection and kept in the session; a run resets it. A
// statement already running (a routine reached again while its statement steps) gets a
// private copy, finalized after the run.
class RoutineQuery
{
public:
    RoutineQuery(SessionState* s, const char* sql) : state_(s)
    {
        // The key is a deep copy of the SQL text, so the cache matches by content and the caller's
        // string may be a temporary, as in concatAnomaliasMaiorQPonto.
        const QByteArray key(sql);
        stmt_ = s->routineStatements.value(key, nullptr);
        // Resetting or rebinding a statement that is still stepping would destroy the outer run's
        // position, so a busy one is left alone and a private copy is prepared below.
        if (stmt_ && sqlite3_stmt_busy(stmt_)) {
            stmt_ = nullptr;
            owned_ = true;
        }
        if (stmt_) {
            rc_ = SQLITE_OK;
            return;
        }
        // A counter rather than a flag: runs can nest, and an inner one that ends must not end the
        // outer one's internal state.
        ++state_->internal;
        rc_ = sqlite3_prepare_v3(s->db, sql, -1, owned_ ? 0 : SQLITE_PREPARE_PERSISTENT, &stmt_,
                                 nullptr);
        --state_->internal;
        // Only a successful prepare is kept. A failed one leaves stmt_ null, and the next call
        // tries again.
        if (rc_ == SQLITE_OK && !owned_) {
            s->routineStatements.insert(key, stmt_);
        }
    }
    ~RoutineQuery()
    {
        if (owned_ || rc_ != SQLITE_OK) {
            sqlite3_finalize(stmt_);
        } else {
            // The reset makes the kept statement idle, so that the next run can reuse it from its
            // first row. Bindings survive a reset and are cleared separately, so that no argument
            // of this run lingers in the next.
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    RoutineQuery(const RoutineQuery&) = delete;
    RoutineQuery& operator=(const RoutineQuery&) = delete;

    void bind(int index, sqlite3_value* v) { sqlite3_bind_value(stmt_, index, v); }
    void bind(int index, const QString& text)
    {
        // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the
        // text, so the string need not outlive the call.
        sqlite3_bind_text16(stmt_, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
    // False means either the end of the rows or a failure, including a failed prepare. Callers
    // tell them apart with error() before they use the answer.
    bool next()
    {
        if (rc_ != SQLITE_OK) {
            return false;
        }
        // A kept statement may be compiled again when the schema changed: with the bridge's
        // rights, as when it was first prepared.
        ++state_->internal;
        const bool row = sqlite3_step(stmt_) == SQLITE_ROW;
        --state_->internal;
        return row;
    }
    QString text(int col) const { return argText(sqlite3_column_value(stmt_, col)); }
    // The value belongs to the statement and is valid only until the next step or reset, so it
    // must be used while this object lives.
    sqlite3_value* value(int col) const { return sqlite3_column_value(stmt_, col); }
    // Ends the routine with the error of the failed prepare or step, its code kept, so that a
    // read error is never taken for an empty answer.
    void fail(sqlite3_context* ctx) const
    {
        // The text goes first because setting an error text also sets the code to SQLITE_ERROR; in
        // the other order the extended code would be lost.
        resultError(ctx, error());
        sqlite3_result_error_code(ctx, sqlite3_extended_errcode(state_->db));
    }
    // Error text when preparing failed or the last step failed, else empty.
    QString error() const
    {
        // The code is the connection's, not this statement's: another SQLite call on the
        // connection may overwrite it, so ask right after next(). SQLITE_ROW and SQLITE_DONE are
        // normal outcomes of a step.
        const int rc = sqlite3_errcode(state_->db);
        return rc_ != SQLITE_OK || (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
                   ? QString::fromUtf8(sqlite3_errmsg(state_->db))
                   : QString();
    }

    // All rows' first column joined with ",": NULL when there are none.
    void joinFirstColumn(sqlite3_context* ctx)
    {
        QStringList items;
        while (next()) {
            items << text(0);
        }
        if (!error().isEmpty()) {
            fail(ctx);
            return;
        }
        resultText(ctx, items.join(u','));
    }

private:
    SessionState* state_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
    bool owned_ = false; // a private copy, not the session's
};

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k) {
        if (argIsNull(argv[k])) {
            return true;
        }
    }
    return false;
}

void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The plants' settings: decimal comma, thousands point, dates as dd/mm/yyyy.
    state(ctx)->nls = NlsSettings{u',', u'.', QStringLiteral("DD/MM/YYYY")};
    sqlite3_result_null(ctx);
}

void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The storage type is checked, not the content: NULL and text, even text such as '12', are
    // refused and the previous company stays set.
    const int type = sqlite3_value_type(argv[0]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        resultError(ctx, QStringLiteral("ORA-06502: PL/SQL: numeric or value error: "
                                        "invalid company code"));
        return;
    }
    state(ctx)->company = sqlite3_value_double(argv[0]);
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**)
{
    const double c = state(ctx)->company;
    constexpr double kLimit = 9223372036854775808.0; // 2^63: beyond it no int64 holds c
    // A whole number goes back as an integer, so company 12 reads as 12 and not 12.0. The range is
    // tested before the cast because converting a double outside int64 is undefined in C++;
    // fractions and non-finite values go back as they are.
    if (std::isfinite(c) && c == std::trunc(c) && c > -kLimit && c < kLimit) {
        sqlite3_result_int64(ctx, sqlite3_int64(c));
    } else {
        sqlite3_result_double(ctx, c);
    }
}

void permissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The name is compared exactly with the stored one. A missing row, PERMITIDO = 0 or a NULL
    // company all give 0, never NULL.
    RoutineQuery q(state(ctx), "SELECT 1 FROM SYS.USER_COMPANIES WHERE USERNAME = ?1 "
                               "AND CODIGO_EMPRESA = ?2 AND PERMITIDO = 1");
    q.bind(1, state(ctx)->user);
    q.bind(2, argv[0]);
    const bool allowed = q.next();
    if (!q.error().isEmpty()) {
        q.fail(ctx);
        return;
    }
    sqlite3_result_int(ctx, allowed ? 1 : 0);
}

void diferencaDataHora(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Oracle's DATE has no zone: the difference is that of the wall-clock texts, whatever the
    // workstation's zone does between them.
    const QDateTime from = fromDbText(argText(argv[0]));
    const QDateTime to = fromDbText(argText(argv[1]));
    if (!from.isValid() || !to.isValid()) {
        resultError(ctx, QStringLiteral("ORA-01858: DIFERENCA_DATA_HORA takes two dates"));
        return;
    }
    // Whole seconds divided by the seconds of a day: from 08:00 to 14:00 is 21600 / 86400 = 0.25.
    // The result is negative when the second date is the earlier one.
    sqlite3_result_double(ctx, double(from.secsTo(to)) / 86400.0);
}

void horas(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (argIsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Rounding to whole minutes comes before the split, so the minutes part stays within 0 to 59.
    // For -0.0625 days this gives -90 minutes, then 1 + 30 / 100 = 1.3, and the sign is put back
    // last: -1.3.
    const qint64 minutes = qint64(std::llround(sqlite3_value_double(argv[0]) * 24 * 60));
    const qint64 whole = std::llabs(minutes);
    const double value = double(whole / 60) + double(whole % 60) / 100.0;
    sqlite3_result_double(ctx, minutes < 0 ? -value : value);
}

void totalAbatidoRastreado(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The date is matched as stored text, so the argument needs the full 'YYYY-MM-DD 00:00:00'
    // form of a day. A NULL line or date matches nothing and counts 0.
    RoutineQuery q(state(ctx), "SELECT COUNT(*) FROM VORLA_PEC.REGISTRO_ABATE R "
                               "JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE "
                               "JOIN VORLA_PEC.ORDEM_COMPRA_GADO OC "
                               "ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO "
                               "WHERE OC.ID_LINHA_PRODUCAO = ?1 AND R.DATA_ABATE = ?2 "
                               "AND R.ID_DIA IS NOT NULL");
    q.bind(1, argv[0]);
    q.bind(2, argv[1]);
    // COUNT(*) without GROUP BY yields one row even when nothing matches, so no row here can only
    // mean an error.
    if (!q.next()) {
        q.fail(ctx);
        return;
    }
    sqlite3_result_value(ctx, q.value(0));
}

// NULLS LAST is spelled out because SQLite otherwise sorts NULL first in ascending order.
constexpr const char* kDestinosDaBanda =
    "SELECT DA.SIGLA FROM VORLA_PEC.REGISTRO_ABATE_DESTINO RD "
    "JOIN VORLA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE "
    "WHERE RD.ID_REGISTRO_ABATE = ?1 AND RD.BANDA = ?2 "
    "ORDER BY DA.PRIORIDADE NULLS LAST, DA.SIGLA";

// Grouping leaves one row per destination. One recorded for 'A' and 'B' passes with two distinct
// sides, one recorded as 'AB' passes by the first test, and one recorded only for 'A' is dropped.
constexpr const char* kDestinosDaCarcaca =
    "SELECT DA.SIGLA FROM VORLA_PEC.REGISTRO_ABATE_DESTINO RD "
    "JOIN VORLA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE "
    "WHERE RD.ID_REGISTRO_ABATE = ?1 "
    "GROUP BY DA.ID_DESTINO_ABATE, DA.SIGLA, DA.PRIORIDADE "
    "HAVING MAX(RD.BANDA = 'AB') = 1 OR COUNT(DISTINCT RD.BANDA) = 2 "
    "ORDER BY DA.PRIORIDADE NULLS LAST, DA.SIGLA";

void concatenaDestino(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argIsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The argument count picks the query, which lets one callback serve both forms of
    // CONCATENA_DESTINO and the chamber variant.
    RoutineQuery q(state(ctx), argc > 1 ? kDestinosDaBanda : kDestinosDaCarcaca);
    q.bind(1, argv[0]);
    if (argc > 1) {
        q.bind(2, argv[1]);
    }
    q.joinFirstColumn(ctx);
}

void concatenaAnomaliasPontoCtrl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const bool unique = sqlite3_value_int(argv[2]) == 1;
    // Grouping by code and ordering by its lowest id keeps first-recorded order: codes recorded as
    // 7, 3, 7 give "7,3" when unique and "7,3,7" otherwise.
    RoutineQuery q(state(ctx), unique ? "SELECT CODIGO_MOTIVO FROM VORLA_PEC.HISTORICO_ANOMALIA "
                                        "WHERE ID_REGISTRO_ABATE = ?1 AND PONTO_CONTROLE = ?2 "
                                        "AND BANDA = ?3 AND CODIGO_MOTIVO IS NOT NULL "
                                        "GROUP BY CODIGO_MOTIVO ORDER BY MIN(ID_HISTORICO_ANOMALIA)"
                                      : "SELECT CODIGO_MOTIVO FROM VORLA_PEC.HISTORICO_ANOMALIA "
                                        "WHERE ID_REGISTRO_ABATE = ?1 AND PONTO_CONTROLE = ?2 "
                                        "AND BANDA = ?3 AND CODIGO_MOTIVO IS NOT NULL "
                                        "ORDER BY ID_HISTORICO_ANOMALIA");
    q.bind(1, argv[0]);
    q.bind(2, argv[1]);
    // The side is the fifth SQL argument but the third placeholder.
    q.bind(3, argv[4]);
    q.joinFirstColumn(ctx);
}

void concatAnomaliasMaiorQPonto(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const bool unique = sqlite3_value_int(argv[2]) == 1;
    const bool inclusive = sqlite3_value_int(argv[3]) == 1;
    // Codes recorded at control points after (or from) the named one, in recording order.
    const QByteArray sql =
        QByteArrayLiteral("SELECT HA.CODIGO_MOTIVO FROM VORLA_PEC.HISTORICO_ANOMALIA HA "
                          "JOIN VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE VP "
                          "ON VP.PONTO_CONTROLE = HA.PONTO_CONTROLE "
                          "WHERE HA.ID_REGISTRO_ABATE = ?1 AND HA.BANDA = ?3 "
                          "AND HA.CODIGO_MOTIVO IS NOT NULL AND VP.ORDEM ") +
        (inclusive ? ">=" : ">") +
        " (SELECT ORDEM FROM VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE WHERE PONTO_CONTROLE = ?2) " +
        (unique ? "GROUP BY HA.CODIGO_MOTIVO ORDER BY MIN(HA.ID_HISTORICO_ANOMALIA)"
                : "ORDER BY HA.ID_HISTORICO_ANOMALIA");
    // The two switches yield up to four SQL texts, each kept as its own statement. Points are
    // looked up through the view of active ones: anomalies at a retired point are left out, and a
    // retired or unknown starting point makes the comparison NULL, so the result is NULL.
    RoutineQuery q(state(ctx), sql.constData());
    q.bind(1, argv[0]);
    q.bind(2, argv[1]);
    q.bind(3, argv[4]);
    q.joinFirstColumn(ctx);
}

void nomePecuaristaLote(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Both joins are on primary keys, so at most one name comes back and the join adds no comma. A
    // lot without an owner gives NULL.
    RoutineQuery q(state(ctx), "SELECT E.NOME FROM VORLA_PEC.LOTE_ABATE L "
                               "JOIN VORLA_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
                               "L.ID_ENTIDADE_PECUARISTA WHERE L.ID_LOTE_ABATE = ?1");
    q.bind(1, argv[0]);
    q.joinFirstColumn(ctx);
}

void propriedadeRuralLote(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    RoutineQuery q(state(ctx), "SELECT P.NOME FROM VORLA_PEC.LOTE_ABATE L "
                               "JOIN VORLA_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = "
                               "L.ID_PROPRIEDADE_RURAL WHERE L.ID_LOTE_ABATE = ?1");
    q.bind(1, argv[0]);
    q.joinFirstColumn(ctx);
}

// SQLite matches a call by name and exact argument count, so a routine with an optional argument
// needs one entry per count.
struct Routine {
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

const Routine kRoutines[] = {
    {"VORLA.SET_NLS_PARAMETERS", 0, setNlsParameters},
    {"VORLA.PKG_VORLA.SET_EMPRESA", 1, setEmpresa},
    {"VORLA.PKG_VORLA.GET_EMPRESA", 0, getEmpresa},
    {"VORLA.PERMISSAO_EMPRESA", 1, permissaoEmpresa},
    {"VORLA.DIFERENCA_DATA_HORA", 2, diferencaDataHora},
    {"VORLA.HORAS", 1, horas},
    {"VORLA_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO", 2, totalAbatidoRastreado},
    {"VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA", 2, concatenaDestino},
    {"VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO", 1, concatenaDestino},
    {"VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO", 2, concatenaDestino},
    {"VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL", 5,
     concatenaAnomaliasPontoCtrl},
    {"VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCAT_ANOMALIAS_MAIOR_Q_PONTO", 5,
     concatAnomaliasMaiorQPonto},
    {"VORLA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE", 1, nomePecuaristaLote},
    {"VORLA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE", 1, propriedadeRuralLote},
};

} // namespace

const QStringList& erpRoutineNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Routine& r : kRoutines) {
            // CONCATENA_DESTINO stands in the table twice, once per argument count, but is listed
            // once here.
            if (!list.contains(QLatin1String(r.name))) {
                list << QLatin1String(r.name);
            }
        }
        return list;
    }();
    return names;
}

void finalizeRoutineStatements(SessionState* state)
{
    for (sqlite3_stmt* stmt : std::as_const(state->routineStatements)) {
        sqlite3_finalize(stmt);
    }
    // Emptying the map drops the dangling pointers, so that a second call finalizes nothing twice.
    state->routineStatements.clear();
}

void registerErpRoutines(sqlite3* db, SessionState* st)
{
    for (const Routine& r : kRoutines) {
        // The dotted name is flattened by the translator's own function, so that the registered
        // name and the one in translated SQL agree. No destructor is passed for the state: SQLite
        // does not own it, and it must outlive the registered functions.
        const QByteArray flat = flatRoutineName(QLatin1String(r.name)).toUtf8();
        // The tables a routine reads do not change while a statement runs, and the session
        // state changes only between statements: a call with constant arguments (a line and
        // date bound once, say) is worked out once per statement, not once per row.
        sqlite3_create_function_v2(db, flat.constData(), r.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   st, r.fn, nullptr, nullptr, nullptr);
    }
}

} // namespace erpdb
