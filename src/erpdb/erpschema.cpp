// Column types mirror the ERP's Oracle types and are kept as SQLite declared types, so that
// readers can type columns from them: NUMBER(p) is a whole number, NUMBER(p,s) a decimal,
// VARCHAR2(n) text, DATE a date-time stored as text 'YYYY-MM-DD HH:MM:SS' (a day without time
// as 'YYYY-MM-DD 00:00:00'), BLOB raw bytes. Flags are NUMBER(1) holding 0 or 1.
#include "erpdb/erpschema.h"
#include "erpdb/embeddeddb.h"

namespace erpdb
{

namespace
{

// VORLA_FIS: companies.
const char* const kFis[] = {
    // One row per company. LOGOTIPO holds a Windows bitmap (BMP file bytes) or NULL.
    R"(CREATE TABLE EMPRESA (
    CODIGO_EMPRESA NUMBER(4) NOT NULL PRIMARY KEY,
    NOME VARCHAR2(60) NOT NULL,
    NOME_FANTASIA VARCHAR2(60),
    CNPJ VARCHAR2(18),
    SIF VARCHAR2(10),
    CIDADE VARCHAR2(40),
    UF VARCHAR2(2),
    LOGOTIPO BLOB))",
};

// VORLA_PCP: production lines.
const char* const kPcp[] = {
    // TIPO_PROCESSO 'M' is a slaughter line (matança); other letters are other processes.
    R"(CREATE TABLE LINHA_PRODUCAO (
    ID_LINHA_PRODUCAO NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA NUMBER(4) NOT NULL,
    DESCRICAO VARCHAR2(60) NOT NULL,
    ATIVA NUMBER(1) NOT NULL,
    TIPO_PROCESSO VARCHAR2(1) NOT NULL,
    SIF VARCHAR2(10),
    LOCAL_PRODUCAO VARCHAR2(60)))",
    "CREATE INDEX LINHA_PRODUCAO_EMPRESA ON LINHA_PRODUCAO (CODIGO_EMPRESA, ATIVA, TIPO_PROCESSO)",
};

// VORLA_MAT: warehouses, chambers and their storage addresses (rails).
const char* const kMat[] = {
    R"(CREATE TABLE ALMOXARIFADO (
    CODIGO_ALMOXARIFADO NUMBER(6) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA NUMBER(4) NOT NULL,
    DESCRICAO VARCHAR2(60) NOT NULL,
    ATIVO NUMBER(1) NOT NULL))",
    // TIPO_CAMARA 'C' is a cooling chamber; 'S' a holding chamber (câmara de sequestro).
    // NUMERO_CAMARA is the number painted on the door, unique per plant; CODIGO_CAMARA the
    // code users type, unique in the ERP.
    R"(CREATE TABLE CAMARA (
    ID_CAMARA NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_CAMARA NUMBER(6) NOT NULL,
    NUMERO_CAMARA NUMBER(4) NOT NULL,
    DESCRICAO VARCHAR2(60) NOT NULL,
    ATIVO NUMBER(1) NOT NULL,
    TIPO_CAMARA VARCHAR2(1) NOT NULL,
    CAPACIDADE_MEIAS NUMBER(6)))",
    // A storage address: one rail of a chamber, in a warehouse of the chamber's company.
    R"(CREATE TABLE ENDERECO_ALMOXARIFADO (
    ID_ENDERECO_ALMOXARIFADO NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_ALMOXARIFADO NUMBER(6) NOT NULL,
    ID_CAMARA NUMBER(10),
    ENDERECO VARCHAR2(20) NOT NULL,
    DESCRICAO VARCHAR2(60),
    ATIVO NUMBER(1) NOT NULL))",
    "CREATE INDEX ALMOXARIFADO_EMPRESA ON ALMOXARIFADO (CODIGO_EMPRESA)",
    "CREATE UNIQUE INDEX CAMARA_CODIGO ON CAMARA (CODIGO_CAMARA)",
    "CREATE INDEX CAMARA_TIPO ON CAMARA (TIPO_CAMARA, ATIVO)",
    "CREATE INDEX ENDERECO_CAMARA ON ENDERECO_ALMOXARIFADO (ID_CAMARA)",
    "CREATE INDEX ENDERECO_ALMOXARIFADO_CODIGO ON ENDERECO_ALMOXARIFADO (CODIGO_ALMOXARIFADO)",
};

// VORLA_VEN: entities (employees, cattle owners).
const char* const kVen[] = {
    // TIPO_ENTIDADE 'F' employee (funcionário), 'P' cattle owner (pecuarista).
    R"(CREATE TABLE ENTIDADE (
    ID_ENTIDADE NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_ENTIDADE NUMBER(10) NOT NULL,
    NOME VARCHAR2(60) NOT NULL,
    TIPO_ENTIDADE VARCHAR2(1) NOT NULL,
    CPF_CNPJ VARCHAR2(18),
    MUNICIPIO VARCHAR2(40),
    UF VARCHAR2(2)))",
    "CREATE UNIQUE INDEX ENTIDADE_CODIGO ON ENTIDADE (CODIGO_ENTIDADE)",
};

// VORLA_PEC: slaughter, lots, chamber openings, destinations, anomalies, parameters.
const char* const kPec[] = {
    // Company parameters. UTILIZA_DESCLASSIFICACAO_BANDA 1: the company disqualifies each half
    // carcass on its own (side labels 'A'/'B'); otherwise the carcass is one unit ('AB').
    // DATA_EMISSAO_RELATORIO 1: report footers show the emission date.
    R"(CREATE TABLE PARAMETROS (
    CODIGO_EMPRESA NUMBER(4) NOT NULL PRIMARY KEY,
    UTILIZA_DESCLASSIFICACAO_BANDA NUMBER(1),
    DATA_EMISSAO_RELATORIO NUMBER(1),
    OBSERVACAO_CHECAGEM_PH VARCHAR2(400)))",
    // Slaughter destinations (markets). TIPO_DESTINO 'P' is a destination the plant classifies
    // carcasses for; pH ranges are inclusive, a NULL bound is open; the _MATURADO bounds apply
    // to chamber openings with maturation. PRIORIDADE orders destinations, best first.
    R"(CREATE TABLE DESTINO_ABATE (
    ID_DESTINO_ABATE NUMBER(10) NOT NULL PRIMARY KEY,
    SIGLA VARCHAR2(10) NOT NULL,
    DESCRICAO VARCHAR2(60) NOT NULL,
    ATIVO NUMBER(1) NOT NULL,
    TIPO_DESTINO VARCHAR2(1) NOT NULL,
    PRIORIDADE NUMBER(3),
    CLASSIFICACAO_RASTREABILIDADE VARCHAR2(20),
    MINIMO_PH NUMBER(4,2),
    LIMITE_PH NUMBER(4,2),
    MINIMO_PH_MATURADO NUMBER(4,2),
    LIMITE_PH_MATURADO NUMBER(4,2)))",
    // Disqualification reasons. CODIGO is what anomalies record, SIGLA what a slaughter record
    // names in REGISTRO_ABATE.MOTIVO_DESCLASSIFICACAO.
    R"(CREATE TABLE MOTIVO_DESCLASSIFICACAO (
    CODIGO NUMBER(4) NOT NULL PRIMARY KEY,
    SIGLA VARCHAR2(10) NOT NULL,
    DESCRICAO VARCHAR2(100) NOT NULL))",
    // Control points of the slaughter floor, in process order (ORDEM).
    R"(CREATE TABLE PONTO_CONTROLE (
    PONTO_CONTROLE VARCHAR2(10) NOT NULL PRIMARY KEY,
    DESCRICAO VARCHAR2(60) NOT NULL,
    ORDEM NUMBER(3) NOT NULL,
    ATIVO NUMBER(1) NOT NULL))",
    // Animal identification document (DIA) of a traced (SISBOV) animal.
    R"(CREATE TABLE DIA (
    ID_DIA NUMBER(12) NOT NULL PRIMARY KEY,
    NUMERO_DIA VARCHAR2(20) NOT NULL,
    DATA_EMISSAO DATE,
    DESCLASSIFICADO NUMBER(1) NOT NULL))",
    // Typification of one half carcass. GRAXARIA 1: sent to rendering; MOTIVO_DESCLASSIFICACAO
    // then holds the status text printed for it ('GRAX').
    R"(CREATE TABLE TIPIFICACAO_GADO (
    ID_TIPIFICACAO_GADO NUMBER(12) NOT NULL PRIMARY KEY,
    SEXO VARCHAR2(1),
    DENTICAO NUMBER(1),
    ACABAMENTO NUMBER(1),
    PESO NUMBER(7,2),
    GRAXARIA NUMBER(1) NOT NULL,
    MOTIVO_DESCLASSIFICACAO VARCHAR2(100)))",
    R"(CREATE TABLE PROPRIEDADE_RURAL (
    ID_PROPRIEDADE_RURAL NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE_PECUARISTA NUMBER(10),
    NOME VARCHAR2(60) NOT NULL,
    MUNICIPIO VARCHAR2(40),
    UF VARCHAR2(2)))",
    R"(CREATE TABLE ORDEM_COMPRA_GADO (
    ID_ORDEM_COMPRA_GADO NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA NUMBER(4) NOT NULL,
    ID_LINHA_PRODUCAO NUMBER(10) NOT NULL,
    NUMERO_ORDEM NUMBER(10) NOT NULL,
    DATA_ORDEM DATE NOT NULL,
    QUANTIDADE NUMBER(5)))",
    // A slaughter lot: the cattle of one owner and farm slaughtered on one day (DATA, a day),
    // numbered per company and day (SEQUENCIA), meant for one destination.
    // ID_ENTIDADE_PECUARISTA is VORLA_VEN.ENTIDADE.ID_ENTIDADE.
    R"(CREATE TABLE LOTE_ABATE (
    ID_LOTE_ABATE NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ORDEM_COMPRA_GADO NUMBER(10) NOT NULL,
    SEQUENCIA NUMBER(5) NOT NULL,
    DATA DATE NOT NULL,
    ID_DESTINO_ABATE NUMBER(10),
    ID_ENTIDADE_PECUARISTA NUMBER(10),
    ID_PROPRIEDADE_RURAL NUMBER(10),
    QUANTIDADE NUMBER(5)))",
    // One slaughtered animal (two half carcasses, sides A and B). Side A's typification,
    // storage address and destinations are in the plain columns, side B's in the _B columns; a
    // NULL side B address means the half hangs where side A does. RESULTADO_CLASSIFICACAO:
    // 'EX' conforming, 'NE' not for export, 'NR' not traced; NULL not yet classified.
    // MOTIVO_DESCLASSIFICACAO is a MOTIVO_DESCLASSIFICACAO.SIGLA. Every PROCEDENCIA_* column is
    // a DESTINO_ABATE.ID_DESTINO_ABATE: the destination at the chamber (CAMARA), after the
    // final classification (CLASSFINAL), after the pH check (PH) and the final one (FINAL).
    R"(CREATE TABLE REGISTRO_ABATE (
    ID_REGISTRO_ABATE NUMBER(12) NOT NULL PRIMARY KEY,
    ID_LOTE_ABATE NUMBER(10) NOT NULL,
    CODIGO_EMPRESA NUMBER(4) NOT NULL,
    ID_DIA NUMBER(12),
    DATA_ABATE DATE NOT NULL,
    SEQUENCIA_ABATE NUMBER(6) NOT NULL,
    NUMERO_BRINCO VARCHAR2(20),
    RESULTADO_CLASSIFICACAO VARCHAR2(2),
    MOTIVO_DESCLASSIFICACAO VARCHAR2(10),
    ID_TIPIFICACAO NUMBER(12),
    ID_TIPIFICACAO_B NUMBER(12),
    ID_ENDERECO_ALMOXARIFADO NUMBER(10),
    ID_ENDERECO_ALMOXARIFADO_B NUMBER(10),
    PROCEDENCIA_CAMARA NUMBER(10),
    PROCEDENCIA_CAMARA_B NUMBER(10),
    PROCEDENCIA_CLASSFINAL NUMBER(10),
    PROCEDENCIA_CLASSFINAL_B NUMBER(10),
    PROCEDENCIA_PH NUMBER(10),
    PROCEDENCIA_FINAL NUMBER(10)))",
    // Destinations for which a half carcass conforms: BANDA 'A' or 'B' for companies that
    // disqualify by side, 'AB' (the whole carcass) for the others.
    R"(CREATE TABLE REGISTRO_ABATE_DESTINO (
    ID_REGISTRO_ABATE NUMBER(12) NOT NULL,
    BANDA VARCHAR2(2) NOT NULL,
    ID_DESTINO_ABATE NUMBER(10) NOT NULL,
    PRIMARY KEY (ID_REGISTRO_ABATE, BANDA, ID_DESTINO_ABATE)))",
    // A chamber opening: a chamber loaded with one line's carcasses of one slaughter day
    // (DATA_ABATE, a day), from opening to closing, with the pH collection in between.
    // ID_ENTIDADE_FUNCIONARIO (the employee in charge) is VORLA_VEN.ENTIDADE.ID_ENTIDADE.
    R"(CREATE TABLE HISTORICO_ABERTURA_CAMARA (
    ID_HISTORICO_ABERTURA_CAMARA NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CAMARA NUMBER(10) NOT NULL,
    ID_LINHA_PRODUCAO NUMBER(10) NOT NULL,
    DATA_ABATE DATE NOT NULL,
    DATA_ABERTURA_CAMARA DATE NOT NULL,
    DATA_FECHAMENTO_CAMARA DATE,
    DATA_INICIO_COLETA DATE,
    DATA_FIM_COLETA DATE,
    MATURACAO NUMBER(1) NOT NULL,
    ID_ENTIDADE_FUNCIONARIO NUMBER(10)))",
    // One pH reading of a half carcass during a chamber opening. BANDA 1 is side A, any other
    // value side B. ID_DESTINO_ABATE is the destination the reading was checked against.
    R"(CREATE TABLE HISTORICO_ABERTURA_CAMARA_ITEM (
    ID_HISTORICO_ABERTURA_CAMARA_ITEM NUMBER(12) NOT NULL PRIMARY KEY,
    ID_HISTORICO_ABERTURA_CAMARA NUMBER(10) NOT NULL,
    ID_REGISTRO_ABATE NUMBER(12) NOT NULL,
    BANDA NUMBER(1) NOT NULL,
    VALOR_PH NUMBER(4,2),
    RESULTADO_CLASSIFICACAO VARCHAR2(2),
    ID_DESTINO_ABATE NUMBER(10),
    DATA_LEITURA DATE))",
    // An anomaly found on an animal at a control point. BANDA 'A'/'B' (companies that
    // disqualify by side) or 'AB'. CODIGO_MOTIVO is a MOTIVO_DESCLASSIFICACAO.CODIGO, though
    // older codes may have left that table. RESULTADO_CLASSIFICACAO as in REGISTRO_ABATE.
    R"(CREATE TABLE HISTORICO_ANOMALIA (
    ID_HISTORICO_ANOMALIA NUMBER(12) NOT NULL PRIMARY KEY,
    ID_REGISTRO_ABATE NUMBER(12) NOT NULL,
    PONTO_CONTROLE VARCHAR2(10) NOT NULL,
    RESULTADO_CLASSIFICACAO VARCHAR2(2),
    BANDA VARCHAR2(2) NOT NULL,
    CODIGO_MOTIVO NUMBER(4),
    DATA_REGISTRO DATE))",
    // The control points in use; retired points stay in the table but leave the view.
    R"(CREATE VIEW V_DESCRICAO_PONTO_CONTROLE AS
    SELECT PONTO_CONTROLE, DESCRICAO, ORDEM FROM PONTO_CONTROLE WHERE ATIVO = 1)",
    "CREATE UNIQUE INDEX DESTINO_ABATE_SIGLA ON DESTINO_ABATE (SIGLA)",
    "CREATE INDEX DESTINO_ABATE_TIPO ON DESTINO_ABATE (TIPO_DESTINO, PRIORIDADE)",
    "CREATE UNIQUE INDEX MOTIVO_DESCLASSIFICACAO_SIGLA ON MOTIVO_DESCLASSIFICACAO (SIGLA)",
    "CREATE INDEX PROPRIEDADE_RURAL_PECUARISTA ON PROPRIEDADE_RURAL (ID_ENTIDADE_PECUARISTA)",
    "CREATE INDEX ORDEM_COMPRA_GADO_LINHA ON ORDEM_COMPRA_GADO (ID_LINHA_PRODUCAO)",
    "CREATE INDEX ORDEM_COMPRA_GADO_EMPRESA ON ORDEM_COMPRA_GADO (CODIGO_EMPRESA)",
    "CREATE INDEX LOTE_ABATE_ORDEM ON LOTE_ABATE (ID_ORDEM_COMPRA_GADO)",
    "CREATE INDEX LOTE_ABATE_DATA ON LOTE_ABATE (DATA, SEQUENCIA)",
    "CREATE INDEX LOTE_ABATE_DESTINO ON LOTE_ABATE (ID_DESTINO_ABATE)",
    "CREATE INDEX REGISTRO_ABATE_DATA ON REGISTRO_ABATE (DATA_ABATE, CODIGO_EMPRESA)",
    "CREATE INDEX REGISTRO_ABATE_LOTE ON REGISTRO_ABATE (ID_LOTE_ABATE)",
    "CREATE INDEX REGISTRO_ABATE_DIA ON REGISTRO_ABATE (ID_DIA)",
    "CREATE INDEX REGISTRO_ABATE_ENDERECO ON REGISTRO_ABATE (ID_ENDERECO_ALMOXARIFADO)",
    "CREATE INDEX REGISTRO_ABATE_ENDERECO_B ON REGISTRO_ABATE (ID_ENDERECO_ALMOXARIFADO_B)",
    "CREATE INDEX REGISTRO_ABATE_TIPIFICACAO ON REGISTRO_ABATE (ID_TIPIFICACAO)",
    "CREATE INDEX REGISTRO_ABATE_TIPIFICACAO_B ON REGISTRO_ABATE (ID_TIPIFICACAO_B)",
    "CREATE INDEX HISTORICO_ABERTURA_CAMARA_CAMARA ON HISTORICO_ABERTURA_CAMARA "
    "(ID_CAMARA, DATA_ABATE)",
    "CREATE INDEX HISTORICO_ABERTURA_CAMARA_LINHA ON HISTORICO_ABERTURA_CAMARA "
    "(ID_LINHA_PRODUCAO, DATA_ABATE)",
    "CREATE INDEX HISTORICO_ABERTURA_CAMARA_ITEM_ABERTURA ON HISTORICO_ABERTURA_CAMARA_ITEM "
    "(ID_HISTORICO_ABERTURA_CAMARA)",
    "CREATE INDEX HISTORICO_ABERTURA_CAMARA_ITEM_REGISTRO ON HISTORICO_ABERTURA_CAMARA_ITEM "
    "(ID_REGISTRO_ABATE)",
    "CREATE INDEX HISTORICO_ANOMALIA_REGISTRO ON HISTORICO_ANOMALIA "
    "(ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA)",
};

// SYS: what Oracle itself keeps. User names are upper case; PASSWORD_HASH is the lower-case
// hex SHA-256 of the UTF-8 bytes of SALT followed by the password. A user may see a company
// when a USER_COMPANIES row with PERMITIDO = 1 exists. DEMO_INFO records how the demo data
// set was made (seed, sizes, demo line and date); other databases may leave it empty.
const char* const kSys[] = {
    R"(CREATE TABLE USERS (
    USERNAME VARCHAR2(30) NOT NULL PRIMARY KEY,
    SALT VARCHAR2(32) NOT NULL,
    PASSWORD_HASH VARCHAR2(64) NOT NULL))",
    R"(CREATE TABLE ROLES (
    ROLE VARCHAR2(30) NOT NULL PRIMARY KEY,
    SALT VARCHAR2(32) NOT NULL,
    PASSWORD_HASH VARCHAR2(64) NOT NULL))",
    R"(CREATE TABLE USER_COMPANIES (
    USERNAME VARCHAR2(30) NOT NULL,
    CODIGO_EMPRESA NUMBER(4) NOT NULL,
    PERMITIDO NUMBER(1) NOT NULL,
    PRIMARY KEY (USERNAME, CODIGO_EMPRESA)))",
    R"(CREATE TABLE DEMO_INFO (
    NAME VARCHAR2(30) NOT NULL PRIMARY KEY,
    VALUE VARCHAR2(200)))",
};

template <size_t N> QStringList toList(const char* const (&statements)[N])
{
    QStringList list;
    list.reserve(int(N));
    for (const char* s : statements) {
        list << QString::fromUtf8(s);
    }
    return list;
}

} // namespace

const QStringList& schemaNames()
{
    static const QStringList names = {QStringLiteral("VORLA_PEC"), QStringLiteral("VORLA_MAT"),
                                      QStringLiteral("VORLA_PCP"), QStringLiteral("VORLA_FIS"),
                                      QStringLiteral("VORLA_VEN")};
    return names;
}

QString systemSchemaName()
{
    return QStringLiteral("SYS");
}

QStringList schemaDdl(const QString& schema)
{
    const QString name = schema.toUpper();
    if (name == QLatin1String("VORLA_PEC")) {
        return toList(kPec);
    }
    if (name == QLatin1String("VORLA_MAT")) {
        return toList(kMat);
    }
    if (name == QLatin1String("VORLA_PCP")) {
        return toList(kPcp);
    }
    if (name == QLatin1String("VORLA_FIS")) {
        return toList(kFis);
    }
    if (name == QLatin1String("VORLA_VEN")) {
        return toList(kVen);
    }
    if (name == systemSchemaName()) {
        return toList(kSys);
    }
    return {};
}

bool isIndexStatement(const QString& statement)
{
    return statement.startsWith(QLatin1String("CREATE INDEX")) ||
           statement.startsWith(QLatin1String("CREATE UNIQUE INDEX"));
}

} // namespace erpdb
