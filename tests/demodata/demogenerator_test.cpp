// The demo-data generator: same input, same content; every special case the reports need is
// in the data; bad input fails clearly and leaves nothing behind.
#include "demodata/demogenerator.h"
#include "demotool.h"
#include "erpdb/embeddeddb.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace
{

// Most tests generate data for this one day. kDemoDay below is the same day as the database writes
// it, and some command-line tests spell it out by hand as 2026-12-15 and expect 15/12/2026 back,
// so a change here has to be made in those places as well.
const QDate kDemoDate(2026, 12, 15);
// Slaughter days are stored as text with a midnight time and compared as plain strings, so the
// time part is needed: '2026-12-15' alone would equal no stored DATA_ABATE.
const char kDemoDay[] = "2026-12-15 00:00:00";

// Options for a direct call of the generator. Tests rely on the defaults: sizesFollowTheOptions
// expects exactly 400 animals on the demo day, and options(7) against options(8) differ in nothing
// but the seed.
demodata::DemoOptions options(std::uint64_t seed = 7, int animals = 400, int days = 1)
{
    demodata::DemoOptions o;
    o.seed = seed;
    o.date = kDemoDate;
    o.animals = animals;
    o.days = days;
    // A fixed, known password lets passwordsAreStoredAsSaltedHashes recompute the stored hash and
    // search the whole dump for the clear text.
    o.rolePassword = QStringLiteral("ROLE_PW_1");
    return o;
}

// The system schema is added apart from the others because Database opens it as the main database
// and attaches the rest. This joined list drives the dump, the expected file names and the year
// check.
QStringList schemaFiles()
{
    // files is a list of its own, so appending to it leaves the result of schemaNames() as it was
    // for the loops that attach or name the ERP schemas alone.
    QStringList files = erpdb::schemaNames();
    files << erpdb::systemSchemaName();
    return files;
}

// A read-only connection on SYS.db with every ERP schema attached under its name.
class Database
{
public:
    // SYS.db becomes the main database, so its tables are written without a prefix (USERS, ROLES),
    // while the attached ones are reached as VORLA_PEC.REGISTRO_ABATE and so on.
    explicit Database(const QString& folder)
    {
        // The bytes are kept in a variable because sqlite3_open_v2 takes a UTF-8 char pointer,
        // which must stay valid during the call and for the message below.
        const QByteArray sys = QDir(folder).filePath("SYS.db").toUtf8();
        // Opening read-only without the create flag makes a missing SYS.db an error; with the
        // default flags SQLite would create an empty database and the tests would then complain
        // about missing tables instead.
        if (sqlite3_open_v2(sys.constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // A constructor cannot use the ASSERT macros, which return from a void function, so
            // the failure is recorded and the code goes on.
            ADD_FAILURE() << "cannot open " << sys.constData();
        }
        // SQLite attaches at most ten databases unless it is built with a higher limit, so a
        // longer schema list would start failing here.
        for (const QString& schema : erpdb::schemaNames()) {
            // Both values go into one arg() call, which fills the places in a single pass; chained
            // calls could replace a '%2' that happened to stand in the folder's path.
            exec(QStringLiteral("ATTACH '%1' AS %2")
                     .arg(QDir(folder).filePath(schema + ".db"), schema));
        }
    }
    // sqlite3_close refuses to close while a prepared statement is still open, which is why rows()
    // and blob() finalise theirs on the way out. In Database(x).canonicalDump() the connection
    // closes at the end of the full expression, after the text has been returned by value.
    ~Database() { sqlite3_close(db_); }

    // Runs a statement whose rows do not matter. An SQL error becomes a recorded test failure with
    // the statement in it, and the test carries on.
    void exec(const QString& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << (error ? error : "");
        }
        // SQLite allocates the error text and the caller must free it. After a successful call the
        // pointer is null, which sqlite3_free accepts.
        sqlite3_free(error);
    }

    // The rows of sql as text, one line per row, values separated by '|'; NULL as "<null>".
    // Typed: each value starts with its storage class ("i:", "r:", "t:", "b:").
    QStringList rows(const QString& sql, bool typed = true)
    {
        // With typed on, a count of 400 comes back as "i:400" and a date as "t:2026-12-15
        // 00:00:00"; with it off they are the bare "400" and "2026-12-15 00:00:00". Tests that
        // take a value apart drop the two-character prefix with mid(2).
        QStringList result;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            // Recording the failure matters as much as returning: an empty list means "rule kept"
            // to keepsTheRulesOfARealPlant, so a mistyped statement would otherwise pass there.
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db_);
            return result;
        }
        // Column text is copied into QStrings inside the loop, because the pointers SQLite hands
        // out become invalid at the next step.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // The untyped form is for results that are used as names or numbers again, such as
                // table names and column counts. A NULL comes out there as an empty string, for
                // example the sql of an automatic index in sqlite_master.
                values << (typed ? value(stmt, i)
                                 : QString::fromUtf8(reinterpret_cast<const char*>(
                                       sqlite3_column_text(stmt, i))));
            }
            result << values.join(u'|');
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // Returns the first column of the first row if it is a blob. A null column, no row and a
    // failed statement all give the same null QByteArray, so a caller that expects null learns no
    // more than that there was no blob.
    QByteArray blob(const QString& sql)
    {
        QByteArray bytes;
        sqlite3_stmt* stmt = nullptr;
        // The order of the conditions matters: the statement may be stepped only after it was
        // prepared, and its column may be read only after a row came back.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_BLOB) {
            // Given a pointer and a length, QByteArray makes a copy, which is needed because
            // SQLite's own buffer goes away when the statement is finalised. The explicit length
            // keeps zero bytes, which image data is likely to hold.
            bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                               sqlite3_column_bytes(stmt, 0));
        }
        // This also runs when preparing failed; the statement is null then and sqlite3_finalize
        // does nothing.
        sqlite3_finalize(stmt);
        return bytes;
    }

    // Every object's definition and every table's rows ordered by all columns, with each
    // value's storage class, so that any difference in content shows.
    QString canonicalDump()
    {
        // The text goes schema by schema: a "==" line, the object definitions, then for each table
        // a "--" line and its rows. Neither the folder nor the time of the run is added, so two
        // databases with equal content give equal text.
        QString dump;
        for (const QString& schema : schemaFiles()) {
            // The system file was opened, not attached, so SQL knows it as main; its own schema
            // name would not be found as a prefix.
            const QString prefix = schema == erpdb::systemSchemaName() ? "main" : schema;
            dump += "== " + schema + "\n";
            // No filter on the type here, so indexes, views and triggers count as content as well
            // as tables. Sorting by type and name keeps the order of creation out of the result.
            dump += rows(QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master "
                                        "ORDER BY type, name")
                             .arg(prefix),
                         false)
                        .join(u'\n') +
                    "\n";
            // Views are left out on purpose of the row dump by the type filter: their definition
            // is already in the text above and their rows follow from the tables.
            for (const QString& table :
                 rows(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                     "ORDER BY name")
                          .arg(prefix),
                      false)) {
                const int columns =
                    rows(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1', '%2')")
                             .arg(table, prefix),
                         false)
                        .value(0)
                        .toInt();
                // Builds an ORDER BY over column positions, for example "1,2,3" for a table of
                // three columns. Without a full ordering SQLite may return rows in whatever order
                // it finds them, and equal content could look different.
                QStringList order;
                for (int i = 1; i <= columns; ++i) {
                    order << QString::number(i);
                }
                dump += "-- " + table + "\n";
                // This query keeps the default typed form, so the number 5 and the text '5' show
                // as "i:5" and "t:5" and a change of storage class is seen as a difference.
                dump += rows(QStringLiteral("SELECT * FROM %1.\"%2\" ORDER BY %3")
                                 .arg(prefix, table, order.join(u',')))
                            .join(u'\n') +
                        "\n";
            }
        }
        return dump;
    }

private:
    // Turns one column of the current row into text that identifies both its value and its storage
    // class, so that comparing strings is as strict as comparing the stored values.
    static QString value(sqlite3_stmt* stmt, int i)
    {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
            return QStringLiteral("<null>");
        case SQLITE_INTEGER:
            return QStringLiteral("i:") + QString::number(sqlite3_column_int64(stmt, i));
        case SQLITE_FLOAT:
            // Seventeen significant digits are enough to tell any two doubles apart. A stored 5.8
            // therefore reads "r:5.7999999999999998", which matters when a test compares a real
            // value with a literal.
            return QStringLiteral("r:") + QString::number(sqlite3_column_double(stmt, i), 'g', 17);
        case SQLITE_BLOB:
            // Hex keeps raw bytes, which could include line breaks or '|', from upsetting the
            // one-line-per-row layout.
            return QStringLiteral("b:") +
                   QString::fromLatin1(
                       QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                  sqlite3_column_bytes(stmt, i))
                           .toHex());
        default:
            // Passing the byte count keeps a text with an embedded zero character whole; without
            // it the conversion would stop at that character and hide a difference after it.
            return QStringLiteral("t:") +
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                     sqlite3_column_bytes(stmt, i));
        }
    }

    // Set by the constructor's open call and owned by this object, which closes it in the
    // destructor.
    sqlite3* db_ = nullptr;
};

// Generates into a folder inside tmp and returns its path. The path is good only as long as tmp
// lives, since QTemporaryDir deletes its folder when destroyed. Callers that generate more than
// once use a different name for each database.
QString generate(const QTemporaryDir& tmp, const QString& name, const demodata::DemoOptions& o)
{
    const QString out = tmp.filePath(name);
    demodata::generateDemoDatabase(out, o);
    return out;
}

// Runs the command line in-process; returns the exit code and fills out and err.
int runTool(const QStringList& args, QString* out = nullptr, QString* err = nullptr)
{
    // The tool gets its streams as parameters, so strings can stand in for standard output and
    // standard error. Running in the same process also means that the tool sees environment
    // changes made by a test with qputenv.
    QString o, e;
    QTextStream os(&o), es(&e);
    const int code = demotool::demoDbMain(args, os, es);
    // A null pointer means the caller does not need that text. The assignment replaces what the
    // caller's string held, so one variable can serve several runs and shows the last one.
    if (out) {
        *out = o;
    }
    if (err) {
        *err = e;
    }
    return code;
}

// Lower-case hex of the hash over the text's UTF-8 bytes, 64 characters long. The tests use it to
// work out for themselves what a PASSWORD_HASH column should hold, so its letter case and encoding
// have to match the stored form.
QString sha256(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The default demo database, made once for the whole suite.
class DemoGeneratorContent : public ::testing::Test
{
protected:
    // GoogleTest calls this once before the first test of the suite. The tests share the result
    // and read it through read-only connections; a test that wrote to the folder would affect
    // those that run after it.
    static void SetUpTestSuite()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        // The name "erp" is also what everySchemaFileIsWrittenAndNothingElse expects as the single
        // entry of the temporary folder.
        folder_ = generate(*tmp_, "erp", options());
    }
    // Deletes the folder as soon as the suite is done instead of leaving it to the destruction of
    // static objects at program exit.
    static void TearDownTestSuite() { tmp_.reset(); }

    // Static because the suite's set-up runs without a test object, and because GoogleTest makes a
    // new fixture object for each test.
    static std::unique_ptr<QTemporaryDir> tmp_;
    static QString folder_;
};

// The static members need a definition outside the class. The pointer stays null until
// SetUpTestSuite fills it.
std::unique_ptr<QTemporaryDir> DemoGeneratorContent::tmp_;
QString DemoGeneratorContent::folder_;

// Generates each of two option sets twice into separate folders and compares the dumps. The sets
// differ in seed, animals and days, so that repeatability is not shown for the default sizes
// alone.
TEST(DemoGeneratorDeterminism, sameSeedSizesAndDateGiveTheSameContent)
{
    QTemporaryDir tmp;
    for (const demodata::DemoOptions& o : {options(7, 400, 1), options(99, 90, 3)}) {
        // The folder names are built from the seed (a7, b7, a99, b99), so a further option set
        // needs a seed of its own or it would meet a folder that is already there.
        const QString first = generate(tmp, QStringLiteral("a%1").arg(o.seed), o);
        const QString second = generate(tmp, QStringLiteral("b%1").arg(o.seed), o);
        const QString dump = Database(first).canonicalDump();
        // Two empty dumps would also be equal. Asking for more than 5000 lines first makes sure
        // that there is real content to compare.
        EXPECT_GT(dump.count(u'\n'), 5000);
        EXPECT_EQ(dump, Database(second).canonicalDump()) << "seed " << o.seed;
    }
}

TEST(DemoGeneratorDeterminism, theDumpShowsADifferentSeed)
{
    // The checker must see a difference where there is one.
    QTemporaryDir tmp;
    // Both calls use the default sizes, so the seed alone can account for a difference between the
    // dumps.
    const QString first = generate(tmp, "a", options(7));
    const QString second = generate(tmp, "b", options(8));
    EXPECT_NE(Database(first).canonicalDump(), Database(second).canonicalDump());
}

// Compares the full listing in both directions: a missing schema file fails, and so does an extra
// one. Hidden files and subfolders are listed too, so that leftovers of the writing show up.
TEST_F(DemoGeneratorContent, everySchemaFileIsWrittenAndNothingElse)
{
    QStringList expected;
    for (const QString& schema : schemaFiles()) {
        expected << schema + ".db";
    }
    // entryList returns the names sorted, while the schema names come in their own order, so the
    // expected list has to be sorted before the two are compared.
    expected.sort();
    EXPECT_EQ(QDir(folder_).entryList(
                  QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              expected);
    // No temporary folder is left beside the database.
    EXPECT_EQ(QDir(tmp_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"erp"});
}

// One named SQL check, used in two opposite ways: a statement in kCases must find a row, one in
// kRules must find none. The ":day" placeholder is replaced for kCases alone, so a rule cannot use
// it.
struct Probe {
    // Shown when the check fails, so it should say which case is missing or which rule is broken.
    const char* name;
    const char* sql;
};

// Each special case of the reports, as a statement that finds at least one row for it on the
// demo day (':day').
const Probe kCases[] = {
    {"company with band setting 1",
     "SELECT 1 FROM VORLA_PEC.PARAMETROS WHERE UTILIZA_DESCLASSIFICACAO_BANDA = 1"},
    {"company with band setting 0",
     "SELECT 1 FROM VORLA_PEC.PARAMETROS WHERE UTILIZA_DESCLASSIFICACAO_BANDA = 0"},
    {"company without parameters row",
     "SELECT 1 FROM VORLA_FIS.EMPRESA E WHERE NOT EXISTS (SELECT 1 FROM VORLA_PEC.PARAMETROS P "
     "WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA) AND EXISTS (SELECT 1 FROM "
     "VORLA_PEC.REGISTRO_ABATE R WHERE R.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND R.DATA_ABATE = "
     ":day)"},
    {"anomaly on side A of a band-1 company",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H JOIN VORLA_PEC.REGISTRO_ABATE R USING "
     "(ID_REGISTRO_ABATE) JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
     "WHERE P.UTILIZA_DESCLASSIFICACAO_BANDA = 1 AND H.BANDA = 'A' AND R.DATA_ABATE = :day"},
    {"anomaly on side B of a band-1 company",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H JOIN VORLA_PEC.REGISTRO_ABATE R USING "
     "(ID_REGISTRO_ABATE) JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
     "WHERE P.UTILIZA_DESCLASSIFICACAO_BANDA = 1 AND H.BANDA = 'B' AND R.DATA_ABATE = :day"},
    {"anomaly on the whole carcass of a band-0 company",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H JOIN VORLA_PEC.REGISTRO_ABATE R USING "
     "(ID_REGISTRO_ABATE) JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
     "WHERE P.UTILIZA_DESCLASSIFICACAO_BANDA = 0 AND H.BANDA = 'AB' AND R.DATA_ABATE = :day"},
    {"anomaly on the whole carcass of a company without parameters",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H JOIN VORLA_PEC.REGISTRO_ABATE R USING "
     "(ID_REGISTRO_ABATE) WHERE H.BANDA = 'AB' AND R.DATA_ABATE = :day AND NOT EXISTS (SELECT 1 "
     "FROM VORLA_PEC.PARAMETROS P WHERE P.CODIGO_EMPRESA = R.CODIGO_EMPRESA)"},
    {"company the demo user may not see, with slaughter that day",
     "SELECT 1 FROM USER_COMPANIES U JOIN VORLA_PCP.LINHA_PRODUCAO L ON L.CODIGO_EMPRESA = "
     "U.CODIGO_EMPRESA JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H ON H.ID_LINHA_PRODUCAO = "
     "L.ID_LINHA_PRODUCAO WHERE U.USERNAME = 'QUALIDADE' AND U.PERMITIDO = 0 AND H.DATA_ABATE = "
     ":day"},
    {"active slaughter line",
     "SELECT 1 FROM VORLA_PCP.LINHA_PRODUCAO WHERE ATIVA = 1 AND TIPO_PROCESSO = 'M'"},
    {"inactive slaughter line",
     "SELECT 1 FROM VORLA_PCP.LINHA_PRODUCAO WHERE ATIVA = 0 AND TIPO_PROCESSO = 'M'"},
    {"active line of another process",
     "SELECT 1 FROM VORLA_PCP.LINHA_PRODUCAO WHERE ATIVA = 1 AND TIPO_PROCESSO <> 'M'"},
    {"line with its own SIF and place",
     "SELECT 1 FROM VORLA_PCP.LINHA_PRODUCAO WHERE SIF IS NOT NULL AND LOCAL_PRODUCAO IS NOT "
     "NULL"},
    {"line without place", "SELECT 1 FROM VORLA_PCP.LINHA_PRODUCAO WHERE LOCAL_PRODUCAO IS NULL"},
    {"cooling chamber with halves that day",
     "SELECT 1 FROM VORLA_MAT.CAMARA C JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H ON "
     "H.ID_CAMARA = C.ID_CAMARA WHERE C.TIPO_CAMARA = 'C' AND C.ATIVO = 1 AND H.DATA_ABATE = "
     ":day"},
    {"chamber of another type with halves that day",
     "SELECT 1 FROM VORLA_MAT.CAMARA C JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H ON "
     "H.ID_CAMARA = C.ID_CAMARA WHERE C.TIPO_CAMARA <> 'C' AND H.DATA_ABATE = :day"},
    {"inactive chamber with halves that day",
     "SELECT 1 FROM VORLA_MAT.CAMARA C JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H ON "
     "H.ID_CAMARA = C.ID_CAMARA WHERE C.ATIVO = 0 AND H.DATA_ABATE = :day"},
    {"chambers 2 and 10 of the demo line, 10 first as text",
     "SELECT 1 FROM VORLA_MAT.CAMARA C2, VORLA_MAT.CAMARA C10 WHERE C2.NUMERO_CAMARA = 2 AND "
     "C10.NUMERO_CAMARA = 10 AND C10.NUMERO_CAMARA || ' - ' || C10.DESCRICAO < "
     "C2.NUMERO_CAMARA || ' - ' || C2.DESCRICAO AND EXISTS (SELECT 1 FROM "
     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA H WHERE H.ID_CAMARA = C2.ID_CAMARA AND "
     "H.ID_LINHA_PRODUCAO = 1 AND H.DATA_ABATE = :day) AND EXISTS (SELECT 1 FROM "
     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA H WHERE H.ID_CAMARA = C10.ID_CAMARA AND "
     "H.ID_LINHA_PRODUCAO = 1 AND H.DATA_ABATE = :day)"},
    {"chamber reached only through a side-B address, on the demo line",
     "SELECT 1 FROM VORLA_MAT.CAMARA C JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_CAMARA = "
     "C.ID_CAMARA JOIN VORLA_PEC.REGISTRO_ABATE R ON R.ID_ENDERECO_ALMOXARIFADO_B = "
     "E.ID_ENDERECO_ALMOXARIFADO WHERE R.DATA_ABATE = :day AND R.CODIGO_EMPRESA = 1 AND NOT "
     "EXISTS (SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R2 JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO E2 "
     "ON E2.ID_ENDERECO_ALMOXARIFADO = R2.ID_ENDERECO_ALMOXARIFADO WHERE E2.ID_CAMARA = "
     "C.ID_CAMARA AND R2.DATA_ABATE = :day)"},
    {"chamber reached only through a side-B address, band-0 company",
     "SELECT 1 FROM VORLA_MAT.CAMARA C JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_CAMARA = "
     "C.ID_CAMARA JOIN VORLA_PEC.REGISTRO_ABATE R ON R.ID_ENDERECO_ALMOXARIFADO_B = "
     "E.ID_ENDERECO_ALMOXARIFADO JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = "
     "R.CODIGO_EMPRESA WHERE P.UTILIZA_DESCLASSIFICACAO_BANDA = 0 AND R.DATA_ABATE = :day AND "
     "NOT EXISTS (SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R2 JOIN "
     "VORLA_MAT.ENDERECO_ALMOXARIFADO E2 ON E2.ID_ENDERECO_ALMOXARIFADO = "
     "R2.ID_ENDERECO_ALMOXARIFADO WHERE E2.ID_CAMARA = C.ID_CAMARA AND R2.DATA_ABATE = :day)"},
    {"warehouse without chambers (chamber search joins the company)",
     "SELECT 1 FROM VORLA_MAT.ALMOXARIFADO A WHERE NOT EXISTS (SELECT 1 FROM "
     "VORLA_MAT.ENDERECO_ALMOXARIFADO E WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO)"},
    {"opening with maturation",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA WHERE MATURACAO = 1 AND DATA_ABATE = "
     ":day AND ID_LINHA_PRODUCAO = 1"},
    {"opening without maturation",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA WHERE MATURACAO = 0 AND DATA_ABATE = "
     ":day AND ID_LINHA_PRODUCAO = 1"},
    {"chamber opened twice that day with different closing times",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H1 JOIN "
     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA H2 ON H2.ID_CAMARA = H1.ID_CAMARA AND H2.DATA_ABATE = "
     "H1.DATA_ABATE AND H2.ID_HISTORICO_ABERTURA_CAMARA > H1.ID_HISTORICO_ABERTURA_CAMARA WHERE "
     "H1.DATA_ABATE = :day AND H1.DATA_FECHAMENTO_CAMARA <> H2.DATA_FECHAMENTO_CAMARA AND "
     "H1.ID_LINHA_PRODUCAO = 1 AND EXISTS (SELECT 1 FROM "
     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I WHERE I.ID_HISTORICO_ABERTURA_CAMARA = "
     "H2.ID_HISTORICO_ABERTURA_CAMARA)"},
    {"opening not yet closed",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA WHERE DATA_FECHAMENTO_CAMARA IS NULL "
     "AND DATA_ABATE = :day AND ID_LINHA_PRODUCAO = 1"},
    {"opening without employee",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA WHERE ID_ENTIDADE_FUNCIONARIO IS NULL "
     "AND DATA_ABATE = :day AND ID_LINHA_PRODUCAO = 1"},
    {"opening with employee and collection times",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H JOIN VORLA_VEN.ENTIDADE E ON "
     "E.ID_ENTIDADE = H.ID_ENTIDADE_FUNCIONARIO WHERE H.DATA_INICIO_COLETA IS NOT NULL AND "
     "H.DATA_FIM_COLETA IS NOT NULL AND H.DATA_ABERTURA_CAMARA < H.DATA_FECHAMENTO_CAMARA AND "
     "H.DATA_ABATE = :day"},
    {"lot with cattle owner and farm",
     "SELECT 1 FROM VORLA_PEC.LOTE_ABATE L JOIN VORLA_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
     "L.ID_ENTIDADE_PECUARISTA JOIN VORLA_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = "
     "L.ID_PROPRIEDADE_RURAL WHERE L.DATA = :day AND E.TIPO_ENTIDADE = 'P'"},
    {"reading of side A", "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE BANDA = 1"},
    {"reading of side B written 2",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE BANDA = 2"},
    {"reading of side B written otherwise",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE BANDA NOT IN (1, 2)"},
    {"animal with one reading only",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM GROUP BY ID_REGISTRO_ABATE HAVING "
     "COUNT(*) = 1"},
    {"pH reading at most 5.8", "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE "
                               "VALOR_PH BETWEEN 5.4 AND 5.8"},
    {"pH reading above 6.0", "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE "
                             "VALOR_PH > 6.0 AND VALOR_PH <= 6.4"},
    {"pH reading below 5.5", "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE "
                             "VALOR_PH < 5.5"},
    {"reading accepted and reading refused",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM A, "
     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM B WHERE A.RESULTADO_CLASSIFICACAO = 'EX' AND "
     "B.RESULTADO_CLASSIFICACAO = 'NE' LIMIT 1"},
    {"reading checked against a destination without pH limits",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I JOIN VORLA_PEC.DESTINO_ABATE D "
     "USING (ID_DESTINO_ABATE) WHERE D.MINIMO_PH IS NULL AND D.LIMITE_PH IS NULL AND "
     "D.CLASSIFICACAO_RASTREABILIDADE IS NOT NULL"},
    {"reading checked against a destination without traceability classification",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I JOIN VORLA_PEC.DESTINO_ABATE D "
     "USING (ID_DESTINO_ABATE) WHERE D.CLASSIFICACAO_RASTREABILIDADE IS NULL"},
    {"half sent to rendering",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R JOIN VORLA_PEC.TIPIFICACAO_GADO T ON "
     "T.ID_TIPIFICACAO_GADO IN (R.ID_TIPIFICACAO, R.ID_TIPIFICACAO_B) WHERE T.GRAXARIA = 1 AND "
     "T.MOTIVO_DESCLASSIFICACAO = 'GRAX' AND R.DATA_ABATE = :day AND R.CODIGO_EMPRESA = 1"},
    {"half sent to rendering, band-0 company",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R JOIN VORLA_PEC.TIPIFICACAO_GADO T ON "
     "T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO WHERE T.GRAXARIA = 1 AND R.CODIGO_EMPRESA = 2 "
     "AND R.DATA_ABATE = :day"},
    {"animal without classification result",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE WHERE RESULTADO_CLASSIFICACAO IS NULL AND "
     "DATA_ABATE = :day"},
    {"animals classified EX, NE and NR",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE WHERE DATA_ABATE = :day GROUP BY 'all' HAVING "
     "SUM(RESULTADO_CLASSIFICACAO = 'EX') > 0 AND SUM(RESULTADO_CLASSIFICACAO = 'NE') > 0 AND "
     "SUM(RESULTADO_CLASSIFICACAO = 'NR') > 0"},
    {"reason of a slaughter record found in the reasons",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R JOIN VORLA_PEC.MOTIVO_DESCLASSIFICACAO M ON "
     "M.SIGLA = R.MOTIVO_DESCLASSIFICACAO WHERE R.RESULTADO_CLASSIFICACAO = 'NE'"},
    {"animal without DIA row",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R WHERE DATA_ABATE = :day AND NUMERO_BRINCO IS NOT "
     "NULL AND NOT EXISTS (SELECT 1 FROM VORLA_PEC.DIA D WHERE D.ID_DIA = R.ID_DIA)"},
    {"animal with DIA row", "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R JOIN VORLA_PEC.DIA D USING "
                            "(ID_DIA) WHERE R.DATA_ABATE = :day"},
    {"animal without typification",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE WHERE ID_TIPIFICACAO IS NULL AND DATA_ABATE = :day"},
    {"lot whose animals all lack a classification result",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE WHERE DATA_ABATE = :day GROUP BY ID_LOTE_ABATE "
     "HAVING COUNT(RESULTADO_CLASSIFICACAO) = 0"},
    {"lot whose animals all lack typification",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE WHERE DATA_ABATE = :day GROUP BY ID_LOTE_ABATE "
     "HAVING COUNT(ID_TIPIFICACAO) = 0"},
    {"pH destination differs from final destination",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R JOIN VORLA_PEC.LOTE_ABATE L USING "
     "(ID_LOTE_ABATE) WHERE R.DATA_ABATE = :day AND COALESCE(R.PROCEDENCIA_PH, "
     "L.ID_DESTINO_ABATE) <> COALESCE(R.PROCEDENCIA_FINAL, L.ID_DESTINO_ABATE)"},
    {"pH destination differs from the lot's",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R JOIN VORLA_PEC.LOTE_ABATE L USING "
     "(ID_LOTE_ABATE) WHERE R.DATA_ABATE = :day AND R.PROCEDENCIA_PH <> L.ID_DESTINO_ABATE"},
    {"chamber and final-classification destinations of both sides",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE WHERE DATA_ABATE = :day GROUP BY 'all' HAVING "
     "COUNT(PROCEDENCIA_CAMARA) > 0 AND COUNT(PROCEDENCIA_CAMARA_B) > 0 AND "
     "COUNT(PROCEDENCIA_CLASSFINAL) > 0 AND COUNT(PROCEDENCIA_CLASSFINAL_B) > 0 AND "
     "SUM(PROCEDENCIA_CAMARA IS NULL) > 0"},
    {"side B on another rail of the same chamber",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE R JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO A ON "
     "A.ID_ENDERECO_ALMOXARIFADO = R.ID_ENDERECO_ALMOXARIFADO JOIN "
     "VORLA_MAT.ENDERECO_ALMOXARIFADO B ON B.ID_ENDERECO_ALMOXARIFADO = "
     "R.ID_ENDERECO_ALMOXARIFADO_B WHERE A.ID_CAMARA = B.ID_CAMARA AND A.ID_ENDERECO_ALMOXARIFADO "
     "<> B.ID_ENDERECO_ALMOXARIFADO"},
    {"NR anomaly at a control point of order below 7",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H JOIN VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE V "
     "USING (PONTO_CONTROLE) WHERE H.RESULTADO_CLASSIFICACAO = 'NR' AND V.ORDEM < 7"},
    {"NE anomaly at a control point of order below 7",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H JOIN VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE V "
     "USING (PONTO_CONTROLE) WHERE H.RESULTADO_CLASSIFICACAO = 'NE' AND V.ORDEM < 7"},
    {"anomaly at a control point of order 7",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H JOIN VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE V "
     "USING (PONTO_CONTROLE) WHERE H.RESULTADO_CLASSIFICACAO IN ('NR', 'NE') AND V.ORDEM = 7"},
    {"anomaly at a control point of order above 7",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H JOIN VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE V "
     "USING (PONTO_CONTROLE) WHERE H.RESULTADO_CLASSIFICACAO IN ('NR', 'NE') AND V.ORDEM > 7"},
    {"anomaly at a control point missing from the view",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H WHERE H.RESULTADO_CLASSIFICACAO IN ('NR', "
     "'NE') AND NOT EXISTS (SELECT 1 FROM VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE V WHERE "
     "V.PONTO_CONTROLE = H.PONTO_CONTROLE)"},
    {"anomaly cleared (EX)",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA WHERE RESULTADO_CLASSIFICACAO = 'EX'"},
    {"anomaly reasons at the chamber and at the pH point",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA GROUP BY 'all' HAVING SUM(PONTO_CONTROLE = 'CAM') "
     "> 0 AND "
     "SUM(PONTO_CONTROLE = 'PH') > 0"},
    {"reason code absent from the reasons",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H WHERE NOT EXISTS (SELECT 1 FROM "
     "VORLA_PEC.MOTIVO_DESCLASSIFICACAO M WHERE M.CODIGO = H.CODIGO_MOTIVO)"},
    {"reason code absent from the reasons at the pH point",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA H WHERE PONTO_CONTROLE = 'PH' AND NOT EXISTS "
     "(SELECT 1 FROM VORLA_PEC.MOTIVO_DESCLASSIFICACAO M WHERE M.CODIGO = H.CODIGO_MOTIVO)"},
    {"one code twice on one half at the pH point",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA WHERE PONTO_CONTROLE = 'PH' GROUP BY "
     "ID_REGISTRO_ABATE, BANDA, CODIGO_MOTIVO HAVING COUNT(*) > 1"},
    {"three reasons of the reasons table at the pH point, on the demo line",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA A JOIN VORLA_PEC.MOTIVO_DESCLASSIFICACAO M ON "
     "M.CODIGO = A.CODIGO_MOTIVO WHERE A.PONTO_CONTROLE = 'PH' AND A.ID_REGISTRO_ABATE IN "
     "(SELECT I.ID_REGISTRO_ABATE FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I JOIN "
     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA H USING (ID_HISTORICO_ABERTURA_CAMARA) WHERE "
     "H.ID_LINHA_PRODUCAO = 1 AND H.DATA_ABATE = :day) GROUP BY 'all' HAVING "
     "COUNT(DISTINCT M.CODIGO) >= 3"},
    {"half with two different reasons at the pH point, on the demo line",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA A JOIN VORLA_PEC.MOTIVO_DESCLASSIFICACAO M ON "
     "M.CODIGO = A.CODIGO_MOTIVO JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I ON "
     "I.ID_REGISTRO_ABATE = A.ID_REGISTRO_ABATE AND A.BANDA = CASE I.BANDA WHEN 1 THEN 'A' ELSE "
     "'B' END JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H USING (ID_HISTORICO_ABERTURA_CAMARA) "
     "WHERE A.PONTO_CONTROLE = 'PH' AND H.ID_LINHA_PRODUCAO = 1 AND H.DATA_ABATE = :day GROUP BY "
     "A.ID_REGISTRO_ABATE, A.BANDA HAVING COUNT(DISTINCT M.CODIGO) >= 2"},
    {"opening with more than seven lots (two rows of lots), on the demo line",
     "SELECT 1 FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H JOIN "
     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I USING (ID_HISTORICO_ABERTURA_CAMARA) JOIN "
     "VORLA_PEC.REGISTRO_ABATE R USING (ID_REGISTRO_ABATE) JOIN VORLA_PEC.LOTE_ABATE L USING "
     "(ID_LOTE_ABATE) JOIN VORLA_MAT.CAMARA C ON C.ID_CAMARA = H.ID_CAMARA WHERE "
     "H.ID_LINHA_PRODUCAO = 1 AND H.DATA_ABATE = :day AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C' "
     "GROUP BY H.ID_HISTORICO_ABERTURA_CAMARA HAVING COUNT(DISTINCT L.SEQUENCIA) > 7"},
    {"destination with pH minimum and limit",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE MINIMO_PH IS NOT NULL AND LIMITE_PH IS NOT "
     "NULL"},
    {"destination with pH minimum only",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE MINIMO_PH IS NOT NULL AND LIMITE_PH IS NULL"},
    {"destination with pH limit only",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE MINIMO_PH IS NULL AND LIMITE_PH IS NOT NULL"},
    {"destination without pH limits",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE MINIMO_PH IS NULL AND LIMITE_PH IS NULL AND "
     "TIPO_DESTINO = 'P'"},
    {"destination with maturation minimum and limit",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE MINIMO_PH_MATURADO IS NOT NULL AND "
     "LIMITE_PH_MATURADO IS NOT NULL"},
    {"destination with maturation minimum only",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE MINIMO_PH_MATURADO IS NOT NULL AND "
     "LIMITE_PH_MATURADO IS NULL"},
    {"destination with maturation limit only",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE MINIMO_PH_MATURADO IS NULL AND "
     "LIMITE_PH_MATURADO IS NOT NULL"},
    {"destination with pH limits but none for maturation",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE MINIMO_PH_MATURADO IS NULL AND "
     "LIMITE_PH_MATURADO IS NULL AND LIMITE_PH IS NOT NULL"},
    {"destination without priority",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE PRIORIDADE IS NULL AND TIPO_DESTINO = 'P' "
     "AND ATIVO = 1"},
    {"destination without traceability classification",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE CLASSIFICACAO_RASTREABILIDADE IS NULL AND "
     "TIPO_DESTINO = 'P'"},
    {"inactive destination and destination of another type",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE GROUP BY 'all' HAVING SUM(ATIVO = 0) > 0 AND "
     "SUM(TIPO_DESTINO <> "
     "'P') > 0"},
    {"destinations the examples name",
     "SELECT 1 FROM VORLA_PEC.DESTINO_ABATE WHERE SIGLA IN ('UE', 'CH', 'RU', 'CN', 'MI', 'HL') "
     "GROUP BY 'all' HAVING COUNT(*) = 6"},
    {"conforming destinations per side for band-1 companies",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE_DESTINO D JOIN VORLA_PEC.REGISTRO_ABATE R USING "
     "(ID_REGISTRO_ABATE) WHERE R.CODIGO_EMPRESA = 1 AND R.DATA_ABATE = :day GROUP BY 'all' HAVING "
     "SUM(D.BANDA = 'A') > 0 AND SUM(D.BANDA = 'B') > 0"},
    {"conforming destinations for the whole carcass elsewhere",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE_DESTINO D JOIN VORLA_PEC.REGISTRO_ABATE R USING "
     "(ID_REGISTRO_ABATE) WHERE R.CODIGO_EMPRESA IN (2, 3) AND D.BANDA = 'AB' AND R.DATA_ABATE "
     "= :day"},
    {"half conforming to several destinations",
     "SELECT 1 FROM VORLA_PEC.REGISTRO_ABATE_DESTINO GROUP BY ID_REGISTRO_ABATE, BANDA HAVING "
     "COUNT(*) >= 3"},
    {"company logo is a bitmap",
     "SELECT 1 FROM VORLA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1 AND SUBSTR(LOGOTIPO, 1, 2) = "
     "CAST('BM' AS BLOB)"},
    {"company without logo", "SELECT 1 FROM VORLA_FIS.EMPRESA WHERE LOGOTIPO IS NULL"},
    {"emission date setting 1",
     "SELECT 1 FROM VORLA_PEC.PARAMETROS WHERE DATA_EMISSAO_RELATORIO = 1"},
    {"emission date setting 0 and null", "SELECT 1 FROM VORLA_PEC.PARAMETROS GROUP BY 'all' HAVING "
                                         "SUM(DATA_EMISSAO_RELATORIO = 0) > 0 AND "
                                         "SUM(DATA_EMISSAO_RELATORIO IS NULL) > 0"},
    {"pH check note", "SELECT 1 FROM VORLA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = 1 AND "
                      "LENGTH(OBSERVACAO_CHECAGEM_PH) > 20"},
    {"demo user and role",
     "SELECT 1 FROM USERS U, ROLES R WHERE U.USERNAME = 'QUALIDADE' AND R.ROLE = 'VORLA_USER' "
     "AND LENGTH(U.PASSWORD_HASH) = 64 AND LENGTH(R.PASSWORD_HASH) = 64"},
    {"chamber description as printed",
     "SELECT 1 FROM VORLA_MAT.CAMARA WHERE NUMERO_CAMARA = 1 AND DESCRICAO = 'Câmara de "
     "Resfriamento 01' AND CODIGO_CAMARA = 101"},
    {"Portuguese names of owners, farms and cities",
     "SELECT 1 FROM VORLA_PEC.PROPRIEDADE_RURAL P JOIN VORLA_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
     "P.ID_ENTIDADE_PECUARISTA WHERE (P.NOME LIKE 'Fazenda %' OR P.NOME LIKE 'Estância %' OR "
     "P.NOME LIKE 'Sítio %' OR P.NOME LIKE 'Chácara %') AND P.UF IS NOT NULL AND P.MUNICIPIO "
     "IS NOT NULL AND E.NOME LIKE '% %'"},
};

// Several probes end in GROUP BY 'all' HAVING. Grouping by a constant puts the rows into one
// group, and a row comes out only if the HAVING condition holds. An aggregate without GROUP BY
// returns one row even for an empty table, so such a probe could never fail. Within it, SUM(X =
// 'EX') counts matches, since a comparison yields 1 or 0.
TEST_F(DemoGeneratorContent, holdsEverySpecialCaseOfTheReports)
{
    // One connection serves the whole loop, as the probes only read. Some of them join readings to
    // anomalies, which write the side differently: a reading has BANDA 1 for side A and other
    // values for side B, an anomaly has the letters, hence the CASE that maps 1 to 'A' and the
    // rest to 'B'.
    Database db(folder_);
    for (const Probe& probe : kCases) {
        // The day goes in as a quoted literal because rows() takes plain SQL without bound
        // parameters. replace() changes each occurrence, so a probe may name ":day" several times
        // or not at all. fromUtf8 matters for probes with accented text such as 'Câmara'.
        const QString sql =
            QString::fromUtf8(probe.sql).replace(":day", QString("'%1'").arg(kDemoDay));
        // EXPECT lets the loop run on, so one run lists the names of all missing cases. The probe
        // on chambers 2 and 10 shows why exact data is needed: as text '10 - ' sorts before '2 -
        // ', because '1' is less than '2', and the data must hold both chambers for that order to
        // matter.
        EXPECT_FALSE(db.rows(sql).isEmpty()) << probe.name;
    }
}

// Rules the data must never break: each statement finds the rows that break one.
const Probe kRules[] = {
    {"half labelled A or B in a company that disqualifies the whole carcass",
     "SELECT D.* FROM VORLA_PEC.REGISTRO_ABATE_DESTINO D JOIN VORLA_PEC.REGISTRO_ABATE R USING "
     "(ID_REGISTRO_ABATE) LEFT JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = "
     "R.CODIGO_EMPRESA WHERE COALESCE(P.UTILIZA_DESCLASSIFICACAO_BANDA, 0) <> 1 AND D.BANDA <> "
     "'AB'"},
    {"whole carcass labelled in a company that disqualifies by side",
     "SELECT D.* FROM VORLA_PEC.REGISTRO_ABATE_DESTINO D JOIN VORLA_PEC.REGISTRO_ABATE R USING "
     "(ID_REGISTRO_ABATE) JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
     "WHERE P.UTILIZA_DESCLASSIFICACAO_BANDA = 1 AND D.BANDA NOT IN ('A', 'B')"},
    {"anomaly label against the company's band setting",
     "SELECT H.* FROM VORLA_PEC.HISTORICO_ANOMALIA H JOIN VORLA_PEC.REGISTRO_ABATE R USING "
     "(ID_REGISTRO_ABATE) LEFT JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = "
     "R.CODIGO_EMPRESA WHERE (COALESCE(P.UTILIZA_DESCLASSIFICACAO_BANDA, 0) = 1) <> (H.BANDA IN "
     "('A', 'B'))"},
    {"half stored in another company's warehouse",
     "SELECT R.ID_REGISTRO_ABATE FROM VORLA_PEC.REGISTRO_ABATE R JOIN "
     "VORLA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO IN "
     "(R.ID_ENDERECO_ALMOXARIFADO, R.ID_ENDERECO_ALMOXARIFADO_B) JOIN VORLA_MAT.ALMOXARIFADO A "
     "ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO WHERE A.CODIGO_EMPRESA <> "
     "R.CODIGO_EMPRESA"},
    {"chamber without address",
     "SELECT C.ID_CAMARA FROM VORLA_MAT.CAMARA C WHERE NOT EXISTS (SELECT 1 FROM "
     "VORLA_MAT.ENDERECO_ALMOXARIFADO E WHERE E.ID_CAMARA = C.ID_CAMARA)"},
    {"reading in an opening of another chamber than its half's",
     "SELECT I.* FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I JOIN VORLA_PEC.REGISTRO_ABATE R "
     "USING (ID_REGISTRO_ABATE) JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H USING "
     "(ID_HISTORICO_ABERTURA_CAMARA) JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO E ON "
     "E.ID_ENDERECO_ALMOXARIFADO = CASE WHEN I.BANDA = 1 THEN R.ID_ENDERECO_ALMOXARIFADO ELSE "
     "COALESCE(R.ID_ENDERECO_ALMOXARIFADO_B, R.ID_ENDERECO_ALMOXARIFADO) END WHERE E.ID_CAMARA "
     "<> H.ID_CAMARA OR H.DATA_ABATE <> R.DATA_ABATE"},
    {"animal of a lot of another company or day",
     "SELECT R.ID_REGISTRO_ABATE FROM VORLA_PEC.REGISTRO_ABATE R JOIN VORLA_PEC.LOTE_ABATE L "
     "USING (ID_LOTE_ABATE) JOIN VORLA_PEC.ORDEM_COMPRA_GADO O USING (ID_ORDEM_COMPRA_GADO) "
     "WHERE O.CODIGO_EMPRESA <> R.CODIGO_EMPRESA OR L.DATA <> R.DATA_ABATE"},
    {"pH reading outside 5.4 to 6.4",
     "SELECT * FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE VALOR_PH NOT BETWEEN 5.4 AND "
     "6.4"},
    {"slaughter day not written as a day",
     "SELECT DATA_ABATE FROM VORLA_PEC.REGISTRO_ABATE WHERE DATA_ABATE NOT GLOB "
     "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] 00:00:00' UNION ALL SELECT DATA FROM "
     "VORLA_PEC.LOTE_ABATE WHERE DATA NOT GLOB "
     "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] 00:00:00'"},
    {"date-time not in the database's text form",
     "SELECT DATA_ABERTURA_CAMARA FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA WHERE "
     "DATA_ABERTURA_CAMARA NOT GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] "
     "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]' OR DATETIME(DATA_FECHAMENTO_CAMARA) IS NOT "
     "DATA_FECHAMENTO_CAMARA OR DATETIME(DATA_INICIO_COLETA) IS NOT DATA_INICIO_COLETA OR "
     "DATETIME(DATA_FIM_COLETA) IS NOT DATA_FIM_COLETA UNION ALL SELECT DATA_LEITURA FROM "
     "VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE DATETIME(DATA_LEITURA) IS NOT "
     "DATA_LEITURA"},
    {"conforming destination that is not an active plant destination",
     "SELECT D.* FROM VORLA_PEC.REGISTRO_ABATE_DESTINO D JOIN VORLA_PEC.DESTINO_ABATE A USING "
     "(ID_DESTINO_ABATE) WHERE A.ATIVO <> 1 OR A.TIPO_DESTINO <> 'P'"},
    {"half sent to rendering yet conforming somewhere",
     "SELECT R.ID_REGISTRO_ABATE FROM VORLA_PEC.REGISTRO_ABATE R JOIN "
     "VORLA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO JOIN "
     "VORLA_PEC.REGISTRO_ABATE_DESTINO D ON D.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND "
     "D.BANDA IN ('A', 'AB') WHERE T.GRAXARIA = 1"},
};

// A rule also holds when the tables are empty, so this test proves something only together with
// holdsEverySpecialCaseOfTheReports, which shows that the rows exist. Where a rule uses
// COALESCE(UTILIZA_DESCLASSIFICACAO_BANDA, 0), a company without a parameters row is treated like
// setting 0 and its halves must be labelled 'AB'.
TEST_F(DemoGeneratorContent, keepsTheRulesOfARealPlant)
{
    Database db(folder_);
    // The anomaly rule compares two truth values: with setting 0 and BANDA 'A' it becomes 0 <> 1,
    // which is true and reports the row. The date-time rule relies on DATETIME() returning the
    // normal form: '2026-12-15T07:00:00' comes back with a space and is reported, an unreadable
    // text gives NULL and is reported too, and a NULL column passes because NULL IS NOT NULL is
    // false.
    for (const Probe& rule : kRules) {
        const QStringList broken = db.rows(QString::fromUtf8(rule.sql));
        // The message shows up to three offending rows, enough to find the cause without flooding
        // the output when a rule is broken throughout.
        EXPECT_TRUE(broken.isEmpty())
            << rule.name << ": " << broken.mid(0, 3).join("; ").toStdString();
    }
}

TEST_F(DemoGeneratorContent, sizesFollowTheOptions)
{
    Database db(folder_);
    // The animals option counts the animals of one day, here the default 400. The 120 animals over
    // three days below show that it is not a total.
    EXPECT_EQ(db.rows(QString("SELECT COUNT(*) FROM VORLA_PEC.REGISTRO_ABATE WHERE DATA_ABATE = "
                              "'%1'")
                          .arg(kDemoDay)),
              QStringList{"i:400"});
    // The demo line's cooling chambers are numbered 1 to --chambers.
    EXPECT_EQ(db.rows("SELECT MIN(NUMERO_CAMARA), MAX(NUMERO_CAMARA) FROM VORLA_MAT.CAMARA C "
                      "WHERE CODIGO_CAMARA / 100 = 1 AND TIPO_CAMARA = 'C' AND ATIVO = 1 AND "
                      "NUMERO_CAMARA <= 10"),
              QStringList{"i:1|i:10"});

    QTemporaryDir tmp;
    // A database of its own, as the shared one covers a single day. Extra days are counted
    // backwards from the given date: three days ending on the 15th are the 13th, 14th and 15th.
    const QString three = generate(tmp, "three", options(7, 120, 3));
    // The expected list stands in parentheses because the preprocessor does not see braces as
    // grouping and would split the macro's arguments at its commas.
    EXPECT_EQ(Database(three).rows("SELECT DATA_ABATE, COUNT(*) FROM VORLA_PEC.REGISTRO_ABATE "
                                   "GROUP BY DATA_ABATE ORDER BY 1"),
              (QStringList{"t:2026-12-13 00:00:00|i:120", "t:2026-12-14 00:00:00|i:120",
                           "t:2026-12-15 00:00:00|i:120"}));
    // Only the demo day has a chamber still open.
    EXPECT_EQ(Database(three).rows("SELECT DISTINCT DATA_ABATE FROM "
                                   "VORLA_PEC.HISTORICO_ABERTURA_CAMARA WHERE "
                                   "DATA_FECHAMENTO_CAMARA IS NULL"),
              QStringList{QString("t:") + kDemoDay});
}

// The stored hash is the SHA-256 of the salt followed by the password, both as text. The test
// takes the salt from the row, repeats that computation and compares.
TEST_F(DemoGeneratorContent, passwordsAreStoredAsSaltedHashes)
{
    Database db(folder_);
    // The row arrives as "t:salt|t:hash", so section('|') picks a field and mid(2) drops its type
    // prefix.
    const QStringList user =
        db.rows("SELECT SALT, PASSWORD_HASH FROM USERS WHERE USERNAME = 'QUALIDADE'");
    // This has to be an ASSERT, because user[0] below must not be read from an empty list.
    ASSERT_EQ(user.size(), 1);
    const QString salt = user[0].section('|', 0, 0).mid(2);
    // Thirty-two characters of text; it is this text itself, not bytes decoded from it, that goes
    // into the hash.
    EXPECT_EQ(salt.size(), 32);
    EXPECT_EQ(user[0].section('|', 1).mid(2), sha256(salt + "qualidade"));
    const QStringList role = db.rows("SELECT SALT, PASSWORD_HASH FROM ROLES");
    // There must be exactly one role, which is also why the statement can do without a WHERE
    // clause.
    ASSERT_EQ(role.size(), 1);
    EXPECT_EQ(role[0].section('|', 1).mid(2),
              sha256(role[0].section('|', 0, 0).mid(2) + "ROLE_PW_1"));
    // No password is stored in the clear anywhere.
    const QString dump = db.canonicalDump();
    // The dump covers the rows of each table in each schema, so a password copied into some other
    // text column would be found as well.
    EXPECT_FALSE(dump.contains("ROLE_PW_1"));
    // The search is case-sensitive and has to be: the user name QUALIDADE is in the data and
    // differs from the password in case alone. For the same reason demo texts must not contain the
    // word in lower case.
    EXPECT_FALSE(dump.contains("qualidade"));
}

// Companies 1, 2 and 3 cover the three states of a logo that a reader of the data has to cope
// with: a picture that loads, no picture, and bytes that are no picture.
TEST_F(DemoGeneratorContent, logosAreABitmapNothingAndABrokenBitmap)
{
    Database db(folder_);
    QImage logo;
    EXPECT_TRUE(logo.loadFromData(
        db.blob("SELECT LOGOTIPO FROM VORLA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"), "BMP"));
    EXPECT_FALSE(logo.isNull());
    // blob() leaves its result null when the column holds no blob, so isNull() is the sign of a
    // NULL logo.
    EXPECT_TRUE(
        db.blob("SELECT LOGOTIPO FROM VORLA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2").isNull());
    const QByteArray broken =
        db.blob("SELECT LOGOTIPO FROM VORLA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3");
    // Checked first because empty data would not load either, and the next line would then pass
    // without there being a damaged picture.
    EXPECT_FALSE(broken.isEmpty());
    // No format is named here, so Qt goes by the content and may try whichever formats it knows;
    // the bytes must fail for them all.
    EXPECT_FALSE(QImage().loadFromData(broken));
}

TEST(DemoGeneratorCommandLine, writesAndSummarisesTheDatabase)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath("erp");
    QString stdOut, stdErr;
    // The summary run below reads this folder, so there is no point in going on if writing failed.
    // The tool's error text is added to the message to show why.
    ASSERT_EQ(runTool({"--out", out, "--date", "2026-12-15", "--animals", "100", "--seed", "3"},
                      &stdOut, &stdErr),
              0)
        << stdErr.toStdString();
    // The comparison is with the end of the output, so lines before the last two may change
    // freely. The date goes in as YYYY-MM-DD and is printed as DD/MM/YYYY.
    EXPECT_TRUE(stdOut.endsWith("demo line: 1 - Abate Bovinos Linha 1\ndemo date: 15/12/2026\n"))
        << stdOut.toStdString();
    // runTool replaces both strings, so the checks below see the output of the summary run and
    // nothing left over from the first.
    ASSERT_EQ(runTool({"--summary", out}, &stdOut, &stdErr), 0) << stdErr.toStdString();
    // Each piece is looked for on its own, without regard to order. Together they cover the
    // different company states: band setting 1, band setting 0, no parameters row, and hidden from
    // the demo user. A final line break in a piece also fixes where that line ends.
    for (const char* line :
         {"1 - Frigorífico Vale do Rastro S.A.: band setting 1\n", "band setting 0\n",
          "Rio Verde: no parameters row\n",
          "4 - Pantanal Carnes Ltda.: band setting 1, hidden from QUALIDADE\n",
          "animals: 100 (100 on the demo date)", "demo user: QUALIDADE, company 1\n",
          "demo line: 1 - Abate Bovinos Linha 1\n", "demo date: 15/12/2026\n"}) {
        EXPECT_TRUE(stdOut.contains(QString::fromUtf8(line))) << line << "\n"
                                                              << stdOut.toStdString();
    }
    EXPECT_FALSE(stdOut.contains("ROLE")) << "the summary shows no password";
}

// Three runs take the sources away one by one: flag and variable both set, the variable alone,
// then neither. Each run's password is proved through the salted hash in its ROLES table.
TEST(DemoGeneratorCommandLine, rolePasswordComesFromTheFlagThenTheEnvironmentThenTheDemoValue)
{
    QTemporaryDir tmp;
    // The variable may be set in the environment in which the tests run. A null result means it
    // was not set, which is different from being set to an empty value.
    const QByteArray saved = qgetenv("RASTRO_ROLE_PASSWORD");
    // Hashes the candidate password with the salt stored in that database and compares. If there
    // were no row, value(0) would give an empty string and the result would be false, not an
    // out-of-range read.
    auto roleHashMatches = [](const QString& folder, const QString& password) {
        const QString row = Database(folder).rows("SELECT SALT, PASSWORD_HASH FROM ROLES").value(0);
        return row.section('|', 1).mid(2) == sha256(row.section('|', 0, 0).mid(2) + password);
    };
    // Sixty animals is the smallest number the tool accepts, which keeps the three runs short.
    const QStringList common = {"--date", "2026-12-15", "--animals", "60"};
    // Set before the run with the flag, so that this run shows the flag winning over a variable
    // that is present, not just being used when nothing else is.
    qputenv("RASTRO_ROLE_PASSWORD", "FROM_ENV");
    ASSERT_EQ(runTool(QStringList{"--out", tmp.filePath("flag"), "--role-password", "FROM_FLAG"} +
                      common),
              0);
    EXPECT_TRUE(roleHashMatches(tmp.filePath("flag"), "FROM_FLAG"));
    ASSERT_EQ(runTool(QStringList{"--out", tmp.filePath("env")} + common), 0);
    EXPECT_TRUE(roleHashMatches(tmp.filePath("env"), "FROM_ENV"));
    // With the variable gone and no flag given, the third run has to fall back to
    // defaultRolePassword().
    qunsetenv("RASTRO_ROLE_PASSWORD");
    ASSERT_EQ(runTool(QStringList{"--out", tmp.filePath("demo")} + common), 0);
    EXPECT_TRUE(roleHashMatches(tmp.filePath("demo"), demodata::defaultRolePassword()));
    // If the variable was not set before, it stays unset, as the test has already removed it.
    if (!saved.isNull()) {
        qputenv("RASTRO_ROLE_PASSWORD", saved);
    }
}

// One command line that must fail, with the exit code and the part of the error text that has to
// appear.
struct BadInput {
    const char* name;
    // The folder's path is known only when the test runs, so the table holds a placeholder that
    // the loop replaces.
    QStringList args; // "@" stands for the test's folder
    // In these cases 2 stands for a command line that is wrong in itself and 1 for one that is
    // well formed but fails on what is found on disk.
    int exitCode;
    // A fragment, not the whole line: the tool adds its name in front, and some messages go on
    // with a path that differs from run to run.
    const char* message;
};

TEST(DemoGeneratorCommandLine, badInputFailsClearlyAndLeavesNothingBehind)
{
    QTemporaryDir tmp;
    // A folder with a file in it stands for output that belongs to somebody else; the checks at
    // the end make sure it is still there after the failed runs.
    QDir(tmp.path()).mkdir("existing");
    QFile marker(tmp.filePath("existing/keep.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("untouched");
    marker.close();
    // An ordinary file, so that "@/plainfile/erp" asks for a folder below something that is not a
    // folder.
    QFile file(tmp.filePath("plainfile"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // Some cases pass one check to reach another. With 30 chambers and 100 animals both numbers
    // are in range, but 30 times 5 is 150, so the rule per chamber rejects them. /proc is used as
    // the folder that cannot be written because creating a folder there fails on Linux even for
    // root, who would get past ordinary file permissions.
    const BadInput cases[] = {
        {"unknown flag", {"--out", "@/erp", "--colour", "red"}, 2, "unknown option: --colour"},
        {"flag without value", {"--out"}, 2, "Missing value after '--out'"},
        {"a word that is no option", {"--out", "@/erp", "erp2"}, 2, "unknown option: erp2"},
        {"day that does not exist",
         {"--out", "@/erp", "--date", "2026-02-30"},
         2,
         "--date needs a date written YYYY-MM-DD, not '2026-02-30'"},
        {"date in another form",
         {"--out", "@/erp", "--date", "15/12/2026"},
         2,
         "--date needs a date written YYYY-MM-DD, not '15/12/2026'"},
        {"animals not a number",
         {"--out", "@/erp", "--animals", "many"},
         2,
         "--animals needs a whole number, not 'many'"},
        {"too few animals for the special cases",
         {"--out", "@/erp", "--animals", "10"},
         2,
         "--animals must be between 60 and 1000000"},
        {"too few chambers",
         {"--out", "@/erp", "--chambers", "3"},
         2,
         "--chambers must be between 10 and 90"},
        {"too few animals for the chambers",
         {"--out", "@/erp", "--chambers", "30", "--animals", "100"},
         2,
         "--animals must be at least 5 per chamber (150 for 30 chambers)"},
        {"no days", {"--out", "@/erp", "--days", "0"}, 2, "--days must be between 1 and 366"},
        {"negative seed", {"--out", "@/erp", "--seed", "-1"}, 2, "--seed needs a whole number"},
        {"role password that SET ROLE cannot take",
         {"--out", "@/erp", "--role-password", "a b"},
         2,
         "the role password may hold only letters, digits, '_', '$' and '#'"},
        {"neither --out nor --summary",
         {"--seed", "3"},
         2,
         "give either --out DIR or --summary DIR"},
        {"existing output folder", {"--out", "@/existing"}, 1, "the output folder already exists"},
        {"day whose plant hours leave year 9999",
         {"--out", "@/erp", "--date", "9999-12-31"},
         2,
         "--date must be 9999-12-28 or earlier"},
        {"folder above is a file", {"--out", "@/plainfile/erp"}, 1, "is not a folder"},
        {"folder above a missing one is a file",
         {"--out", "@/plainfile/missing/erp"},
         1,
         "is not a folder"},
        {"folder that cannot be written",
         {"--out", "/proc/rastro-demo-erp"},
         1,
         "cannot create a folder in /proc"},
        {"summary of a missing folder", {"--summary", "@/nothing"}, 1, "no database folder at"},
        {"summary of a folder without schema files",
         {"--summary", "@/existing"},
         1,
         "missing schema file: "},
    };
    // The state before the first case is "existing" and "plainfile". Since each case has to return
    // to it, a leftover is reported under the name of the case that made it.
    const QStringList before =
        QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const BadInput& c : cases) {
        // The table is const, so the placeholder is replaced in a copy.
        QStringList args = c.args;
        // Changes the '@' wherever it stands in an argument: "@/erp" becomes the erp folder below
        // the temporary one. A case therefore cannot use '@' with its ordinary meaning.
        args.replaceInStrings("@", tmp.path());
        QString out, err;
        EXPECT_EQ(runTool(args, &out, &err), c.exitCode) << c.name;
        // Each error must carry the tool's name in front and end with a line break, so that it can
        // be told apart and read properly on a terminal or in a log.
        EXPECT_TRUE(err.startsWith("rastro-demo-db: ")) << c.name;
        EXPECT_TRUE(err.endsWith(u'\n')) << c.name;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << err.toStdString();
        // A script that reads standard output must not take a failed run for a result, so nothing
        // may be written there.
        EXPECT_TRUE(out.isEmpty()) << c.name;
        // Hidden entries are included so that a temporary folder with a leading dot would be
        // noticed. The listing covers the top level alone; the inside of "existing" is checked
        // after the loop.
        EXPECT_EQ(
            QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            before)
            << c.name;
    }
    // The filter takes files and not folders, so the one entry expected is "plainfile".
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files, QDir::Name).size(), 1);
    EXPECT_EQ(QDir(tmp.filePath("existing")).entryList(QDir::Files), QStringList{"keep.txt"});
    EXPECT_FALSE(QFileInfo::exists("/proc/rastro-demo-erp"));
}

TEST(DemoGeneratorCommandLine, missingFoldersAboveTheOutputAreMade)
{
    QTemporaryDir tmp;
    QString out, err;
    // Neither "a" nor "a/b" exists at this point, so the tool has to create two levels before its
    // own output folder.
    EXPECT_EQ(runTool({"--out", tmp.filePath("a/b/erp"), "--animals", "60", "--date", "2026-12-15"},
                      &out, &err),
              0)
        << err.toStdString();
    EXPECT_TRUE(QFileInfo(tmp.filePath("a/b/erp/VORLA_PEC.db")).isFile());
    EXPECT_TRUE(out.endsWith("demo date: 15/12/2026\n"));

    // A failure takes the folders it made with it.
    EXPECT_EQ(runTool({"--out", tmp.filePath("c/d/erp"), "--role-password", "a b"}, &out, &err), 2);
    // Here the missing parent itself cannot be made, whereas the /proc case in the table above has
    // an existing folder directly above the output.
    EXPECT_EQ(runTool({"--out", "/proc/rastro-demo/erp"}, &out, &err), 1);
    EXPECT_TRUE(err.endsWith(u'\n'));
    // "a" comes from the successful first run. A leftover "c" would show up as a second entry.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"a"});
}

// The last day the tool takes, with the most chambers (the last closes latest): every date
// written stays within year 9999.
TEST(DemoGeneratorCommandLine, theLastDayAcceptedWritesNoYearBeyond9999)
{
    QTemporaryDir tmp;
    QString err;
    // With 90 chambers and at least 5 animals per chamber, 450 is the smallest number the tool
    // accepts, so this is the cheapest run that has the latest closing times.
    ASSERT_EQ(runTool({"--out", tmp.filePath("erp"), "--date", "9999-12-28", "--chambers", "90",
                       "--animals", "450"},
                      nullptr, &err),
              0)
        << err.toStdString();
    QString latest;
    // Each file is opened by itself here, so the statements below can name tables without a schema
    // prefix.
    for (const QString& schema : schemaFiles()) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(tmp.filePath("erp/" + schema + ".db")), &db,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        // The table and column names are collected first, so that the listing statement is
        // finished before the columns are queried one by one.
        QList<QPair<QString, QString>> columns;
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
            "WHERE m.type = 'table'",
            -1, &list, nullptr);
        // Copies the text out, because SQLite's pointer does not outlive the next step or the end
        // of the statement.
        auto text = [](sqlite3_stmt* q, int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, column)));
        };
        while (sqlite3_step(list) == SQLITE_ROW) {
            columns.append({text(list, 0), text(list, 1)});
        }
        sqlite3_finalize(list);
        for (const auto& [table, column] : columns) {
            // The latest date-time of four-digit years, and how many have five digits or more.
            const QString sql =
                QStringLiteral(
                    "SELECT MAX(CASE WHEN \"%2\" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-*' "
                    "THEN \"%2\" END), SUM(\"%2\" GLOB '[0-9][0-9][0-9][0-9][0-9]*-*') "
                    "FROM \"%1\" WHERE typeof(\"%2\") = 'text'")
                    .arg(table, column);
            sqlite3_stmt* q = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &q, nullptr), SQLITE_OK)
                << sql.toStdString();
            // An aggregate without GROUP BY returns exactly one row, even when the column holds no
            // text at all.
            ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
            // MAX is NULL for a column without dates, and such a column must not touch the latest
            // value found so far.
            if (sqlite3_column_type(q, 0) == SQLITE_TEXT) {
                latest = qMax(latest, text(q, 0));
            }
            // For a column without text values SUM is NULL, which sqlite3_column_int reads as 0,
            // so such columns pass.
            EXPECT_EQ(sqlite3_column_int(q, 1), 0) << (table + u'.' + column).toStdString();
            sqlite3_finalize(q);
        }
        sqlite3_close(db);
    }
    // Shows that the scan did find dates at the very end of the range. If no column had matched
    // the pattern, latest would be empty and the checks for long years would have proved nothing.
    EXPECT_TRUE(latest.startsWith("9999-12-")) << latest.toStdString();
}

// The other tests call demoDbMain in this process; this one starts the program itself, so that its
// real exit code and its real output channels are covered as well.
TEST(DemoGeneratorCommandLine, theBuiltToolRunsAndReportsErrorsOnStandardError)
{
    const QString tool = testsupport::programPath("rastro-demo-db");
    // Stops here with the path in the message if the program has not been built, which is clearer
    // than a process that fails to start.
    ASSERT_TRUE(QFileInfo(tool).isExecutable()) << tool.toStdString();
    QTemporaryDir tmp;
    QProcess p;
    p.start(tool, {"--out", tmp.filePath("erp"), "--date", "2026-12-15", "--animals", "60"});
    // The result is false both when the program does not start and when it takes longer than 60
    // seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // A Windows console's text mode ends lines with CR LF.
    EXPECT_TRUE(
        p.readAllStandardOutput().replace("\r\n", "\n").endsWith("demo date: 15/12/2026\n"));
    // The same command again: the folder from the first run now exists, which is a simple way to
    // get an error from the real program. The process object can be started anew because its first
    // run has finished.
    p.start(tool, {"--out", tmp.filePath("erp")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    // The error has to arrive on standard error and nowhere else, so both channels are checked.
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(p.readAllStandardError().contains("the output folder already exists"));
}

} // namespace
