// The writer behind generateDemoDatabase: master data (demowriter.cpp) and one production
// line's slaughter day (demoday.cpp), written through prepared statements in one transaction
// per file.
#pragma once

#include "demodata/demodata_p.h"
#include "demodata/demogenerator.h"
#include "demodata/sqlitefile_p.h"

#include <QHash>
#include <QVector>

#include <memory>
#include <optional>

namespace demodata::detail
{

using OptId = std::optional<qint64>;

struct ChamberInfo {
    qint64 id = 0;
    int company = 0;
    int numero = 0;
    QVector<qint64> addresses; // one per rail
};

// How one slaughter line uses its company's chambers.
struct LinePlan {
    int lineId = 0;
    int company = 0;
    bool bandBySide = false; // company disqualifies each half on its own
    bool demo = false;       // the demo line: carries the planted special cases
    int sideBReading = 2;    // ITEM.BANDA written for side B
    double share = 0;        // share of the day's animals (the demo line takes the rest)
    int minAnimals = 0;
    QVector<int> aChambers; // indexes into DemoWriter::chambers_, filled in order
    int bOnlyChamber = -1;  // reached only by side B halves
    int inactiveChamber = -1;
    int holdingChamber = -1;
};

struct Owner {
    qint64 id = 0;
    QVector<qint64> farms;
    int ibge = 0;
};

class DemoWriter;

// One prepared INSERT per table.
struct DemoStatements {
    explicit DemoStatements(DemoWriter& writer);

    Statement empresa, linha, almoxarifado, camara, endereco, entidade, parametros, destino, motivo,
        ponto, dia, tipificacao, propriedade, ordem, lote, registro, registroDestino, abertura,
        leitura, anomalia, users, roles, userCompanies, demoInfo;
};

class DemoWriter
{
public:
    DemoWriter(const QString& folder, const DemoOptions& options);
    ~DemoWriter();

    // Writes everything and closes the files. Returns the number of rows written.
    qint64 write();

    static QString demoLineDescription();

private:
    friend struct DemoStatements;
    class LineDay; // one production line's slaughter day (demoday.cpp)

    void openFiles();
    void createTables(bool indexes);
    void prepare();
    void writeSystem();
    void writeCompanies();
    void writeReferenceData();
    void writeChambers();
    void writeEntities();
    void writeDay(const QDate& day, bool demoDay);
    void writeLineDay(const LinePlan& plan, const QDate& day, int animals, bool demoDay);
    int addChamber(int company, int warehouse, int numero, bool active, const char* tipo,
                   const QString& descricao, const QString& prefix);
    template <class... Values> void put(Statement& statement, const Values&... values)
    {
        statement.insert(values...);
        ++rows_;
    }

    QString folder_;
    DemoOptions options_;
    SplitMix64 rng_;
    std::unique_ptr<SqliteFile> pec_, mat_, pcp_, fis_, ven_, sys_;
    std::unique_ptr<DemoStatements> st_;
    qint64 rows_ = 0;

    QVector<ChamberInfo> chambers_;
    QVector<LinePlan> lines_;
    QVector<qint64> employees_;
    QVector<Owner> owners_;
    QHash<int, int> lotSequence_; // company -> last lot number of the day

    qint64 nextOrder_ = 1, nextLot_ = 1, nextAnimal_ = 1, nextDia_ = 1, nextTypification_ = 1,
           nextOpening_ = 1, nextReading_ = 1, nextAnomaly_ = 1, nextAddress_ = 1;
};

// A small picture for company 1's logo, as Windows bitmap file bytes.
QByteArray demoLogoBmp();

} // namespace demodata::detail
