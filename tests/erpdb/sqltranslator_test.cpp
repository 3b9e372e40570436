/*
 * Checks the SQL translator through tables of statements. Each row of the first table pairs Oracle
 * text with the exact SQLite text that erpdb::translate must return, so even a changed space
 * fails. The rows of the second table must end in a DatabaseError whose message contains a given
 * fragment. Two further tests cover join chains that must be accepted and the full text of the
 * role error. The tests share no state, so a new form needs only a new row.
 */
#include "erpdb/embeddeddb.h"
#include "erpdb/sqltranslator.h"

#include <gtest/gtest.h>

namespace
{

// One statement and its expected translation. The name serves only to tell which row failed, since
// all rows run inside one test.
struct Case {
    const char* name;
    const char* oracle;
    const char* sqlite;
};

// Rows with the same text on both sides matter as much as the others: they prove that operators
// and keywords inside literals, quoted names and comments are left alone, and that a form already
// valid is not rewritten twice. Division shows why exact text counts: COUNT(*)/2 becomes COUNT(*)*
// 1.0 /2, because SQLite would otherwise divide two integers and drop the fraction.
const Case kRewrites[] = {
    {"concatenation becomes one call", "SELECT A || B||'x' FROM T",
     "SELECT ORA_CONCAT(A, B, 'x') FROM T"},
    {"concatenation of qualified columns and calls",
     "SELECT C.NUMERO_CAMARA||' - '||TRIM(C.DESCRICAO) CAMARA FROM VORLA_MAT.CAMARA C",
     "SELECT ORA_CONCAT(C.NUMERO_CAMARA, ' - ', TRIM(C.DESCRICAO)) CAMARA FROM VORLA_MAT.CAMARA C"},
    {"concatenation of a parenthesised chain and CASE",
     "SELECT (A||B) || CASE WHEN X = 1 THEN 'a' || 'b' END FROM T",
     "SELECT ORA_CONCAT((ORA_CONCAT(A, B)), CASE WHEN X = 1 THEN ORA_CONCAT('a', 'b') END) FROM T"},
    {"string literal untouched", "SELECT 'a||b / c ORDER BY' FROM T",
     "SELECT 'a||b / c ORDER BY' FROM T"},
    {"quoted identifier untouched", "SELECT \"a||b\" \"Descrição\" FROM T",
     "SELECT \"a||b\" \"Descrição\" FROM T"},
    {"comments untouched", "/*PRG#8425*/ SELECT A -- it's a || b\n FROM T /* SYSDATE */",
     "/*PRG#8425*/ SELECT A -- it's a || b\n FROM T /* SYSDATE */"},
    {"division is real", "SELECT COUNT(*)/2 FROM T", "SELECT COUNT(*)* 1.0 /2 FROM T"},
    {"order by gets Oracle's null placement", "SELECT A FROM T ORDER BY A, B DESC",
     "SELECT A FROM T ORDER BY A NULLS LAST, B DESC NULLS FIRST"},
    {"order by with its own null placement", "SELECT A FROM T ORDER BY A NULLS FIRST",
     "SELECT A FROM T ORDER BY A NULLS FIRST"},
    {"analytic order by", "SELECT COUNT(*) OVER(PARTITION BY A ORDER BY A) FROM T",
     "SELECT COUNT(*) OVER(PARTITION BY A ORDER BY A NULLS LAST) FROM T"},
    {"decode becomes case", "SELECT DECODE(H.MATURACAO,1,'M','S') FROM T",
     "SELECT (CASE WHEN (H.MATURACAO) IS (1) THEN ('M') ELSE ('S') END) FROM T"},
    {"decode without default", "SELECT DECODE(A, 1, 'x', 2, 'y') FROM T",
     "SELECT (CASE WHEN (A) IS (1) THEN ('x') WHEN (A) IS (2) THEN ('y') END) FROM T"},
    {"nvl carries the first argument's type",
     "SELECT NVL(A, 0), NVL('x', B), NVL(TO_CHAR(A), 1) FROM T",
     "SELECT NVL(A, 0, ''), NVL('x', B, 'T'), NVL(TO_CHAR(A), 1, 'T') FROM T"},
    {"routine without parentheses",
     "SELECT decode(l.codigo_empresa, VORLA.PKG_VORLA.Get_Empresa, 1, 2) FROM T l",
     "SELECT (CASE WHEN (l.codigo_empresa) IS (VORLA__PKG_VORLA__GET_EMPRESA()) THEN (1) ELSE (2) "
     "END) FROM T l"},
    {"routine with arguments", "SELECT VORLA.PERMISSAO_EMPRESA( e.codigo_empresa) FROM T e",
     "SELECT VORLA__PERMISSAO_EMPRESA( e.codigo_empresa) FROM T e"},
    {"key-list table stays a table", "SELECT NUMERO FROM VORLA.CLAUSULA_IN WHERE CHAVE = 4",
     "SELECT NUMERO FROM VORLA.CLAUSULA_IN WHERE CHAVE = 4"},
    {"pseudo-columns", "SELECT SYSDATE, TRIM(USER) FROM DUAL",
     "SELECT ORA_SYSDATE(), TRIM(ORA_USER()) FROM DUAL"},
    {"bind names upper case", "SELECT A FROM T WHERE B = :Chave AND C = ':x'",
     "SELECT A FROM T WHERE B = :CHAVE AND C = ':x'"},
    {"empty literal is NULL", "SELECT '' FROM DUAL", "SELECT NULL FROM DUAL"},
    {"delete without FROM", "DELETE VORLA.CLAUSULA_IN WHERE CHAVE = :Chave",
     "DELETE FROM VORLA.CLAUSULA_IN WHERE CHAVE = :CHAVE"},
    {"anonymous block without arguments", "BEGIN VORLA.SET_NLS_PARAMETERS; END;",
     "SELECT VORLA__SET_NLS_PARAMETERS() FROM DUAL"},
    {"anonymous block with a bind", "BEGIN VORLA.PKG_VORLA.SET_EMPRESA(:empresa); END;",
     "SELECT VORLA__PKG_VORLA__SET_EMPRESA(:EMPRESA) FROM DUAL"},
    {"role switch", "SET ROLE VORLA_USER IDENTIFIED BY ABC123",
     "SELECT ORA_SET_ROLE('VORLA_USER', 'ABC123')"},
    {"insert into a dotted table with columns",
     "INSERT INTO VORLA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )",
     "INSERT INTO VORLA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"},
};

TEST(SqlTranslator, RewritesOracleForms)
{
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run lists every
    // broken row.
    for (const Case& c : kRewrites) {
        // Both conversions use UTF-8, which keeps accented names such as the quoted column title
        // equal on the two sides.
        EXPECT_EQ(erpdb::translate(QString::fromUtf8(c.oracle)).toStdString(), c.sqlite) << c.name;
    }
}

// A statement that must be refused, with the part of the message that has to appear.
struct Refusal {
    const char* name;
    const char* oracle;
    const char* error;
};

// Mostly the fragment is the Oracle error number. Where a row names an identifier, the message
// must also say which one: the comma-join row expects "A"."X" in its quoted, qualified form.
const Refusal kRefusals[] = {
    {"select without from", "SELECT 1", "ORA-00923"},
    {"select without from in a sub-query", "SELECT A FROM T WHERE A IN (SELECT 1)", "ORA-00923"},
    {"AS before a table alias", "SELECT A FROM T AS X", "ORA-00933"},
    {"LIMIT", "SELECT A FROM T LIMIT 1", "ORA-00933"},
    {"OFFSET", "SELECT A FROM T ORDER BY A OFFSET 1", "ORA-00933"},
    {"ON naming a comma-joined table", "SELECT A.X FROM T1 A, T2 B LEFT JOIN T3 C ON C.X = A.X",
     "ORA-00904: \"A\".\"X\""},
    {"old outer-join notation", "SELECT A FROM T1 A, T2 B WHERE A.X = B.X (+)", "ORA-01416"},
    {"unknown routine names itself", "SELECT VORLA.NAO_EXISTE(1) FROM DUAL",
     "\"VORLA\".\"NAO_EXISTE\""},
    {"unknown procedure in a block", "BEGIN VORLA.NAO_EXISTE; END;",
     "PLS-00201: identifier 'VORLA.NAO_EXISTE'"},
    {"unterminated literal", "SELECT 'abc FROM DUAL", "ORA-01756"},
    {"missing parenthesis", "SELECT COUNT(A FROM T", "ORA-00907"},
};

TEST(SqlTranslator, RefusesWhatOracleRefuses)
{
    for (const Refusal& r : kRefusals) {
        // The try block sits inside the loop, so an exception ends only its own row and the next
        // statement still runs.
        try {
            erpdb::translate(QString::fromUtf8(r.oracle));
            // Reached only when translate returned normally. ADD_FAILURE records this without
            // leaving the test.
            ADD_FAILURE() << r.name << ": accepted";
        } catch (const erpdb::DatabaseError& e) {
            // npos means the fragment was not found. Searching for a part leaves the rest of the
            // wording free to change.
            EXPECT_NE(std::string(e.what()).find(r.error), std::string::npos)
                << r.name << ": " << e.what();
        }
    }
}

// The counterpart of the refused comma-join row. Here A.X is used in the ON of the chain that
// starts with T1 A, and B.Y in the chain that starts with T2 B, so no ON reaches across the comma.
// The WHERE may join both chains.
TEST(SqlTranslator, AcceptsJoinChainsAfterCommas)
{
    // The ON may name tables of its own chain, even after a comma.
    EXPECT_NO_THROW(erpdb::translate("SELECT A.X FROM T1 A LEFT JOIN T3 C ON C.X = A.X, T2 B "
                                     "LEFT JOIN T4 D ON D.Y = B.Y WHERE A.X = B.X"));
}

// The statement stops after BY, so the password is missing. The whole message is compared, not a
// fragment, so that no piece of the statement can be added to it unnoticed.
TEST(SqlTranslator, RoleErrorNeverCarriesThePassword)
{
    try {
        erpdb::translate("SET ROLE VORLA_USER IDENTIFIED BY");
        FAIL() << "accepted";
    } catch (const erpdb::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01979: missing or invalid password for role");
    }
}

} // namespace
