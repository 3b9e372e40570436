// Master data of the demo plant: companies, lines, chambers, destinations, people, logins.
#include "demodata/demowriter_p.h"
#include "erpdb/erpschema.h"

#include <QCryptographicHash>

#include <sqlite3.h>

namespace demodata::detail
{

namespace
{

// Fills the six SQLite files of the demo plant, from companies and chambers down to the daily
// slaughter, with each file in one transaction. DemoWriter::write runs the steps in a fixed order:
// tables, prepared inserts, master data, the days from oldest to newest, and the indexes last. The
// master data steps also leave chambers, line plans, inspectors and owners in members for the
// daily step to draw on. One random generator feeds everything, so adding, removing or reordering
// a draw changes all data drawn after it.
enum class Logo { Picture, None, Corrupt };

// Four companies: one per band setting (1, 0, no parameters row) and one the demo user may
// not see.
struct Company {
    int codigo;
    const char* nome;
    const char* fantasia;
    const char* cnpj;
    const char* sif;
    const char* cidade;
    const char* uf;
    // Must agree with bandBySide in the line plans of writeChambers, which is true just for the
    // lines of companies 1 and 4, whose value here is 1.
    int band;    // -1: no PARAMETROS row
    // Written only when band is 0 or more, since it belongs to the PARAMETROS row.
    int emissao; // -1: NULL
    const char* observacao;
    // Id of the company's ALMOXARIFADO row, under which its chamber addresses are filed.
    int warehouse;
    bool visible;
    Logo logo;
};

// The codes must run from 1 upwards without gaps and in this order, because company() uses the
// code as a position.
const Company kCompanies[] = {
    {1, "Frigorífico Vale do Rastro S.A.", "Vale do Rastro Campo Grande", "12.345.678/0001-95",
     "1234", "Campo Grande", "MS", 1, 1,
     "Medir o pH entre 24 e 48 horas após o abate, no contrafilé, entre a 12ª e a 13ª costela, "
     "com o peagâmetro calibrado no início de cada coleta.",
     101, true, Logo::Picture},
    {2, "Frigorífico Vale do Rastro S.A. - Filial Araguaína", "Vale do Rastro Araguaína",
     "12.345.678/0002-76", "2345", "Araguaína", "TO", 0, 0,
     "pH medido no contrafilé após no mínimo 24 horas de resfriamento.", 201, true, Logo::None},
    {3, "Frigorífico Vale do Rastro S.A. - Filial Rio Verde", "Vale do Rastro Rio Verde",
     "12.345.678/0003-57", "3456", "Rio Verde", "GO", -1, -1, nullptr, 301, true, Logo::Corrupt},
    {4, "Pantanal Carnes Ltda.", "Pantanal Carnes", "23.456.789/0001-04", "4567", "Cáceres", "MT",
     1, -1, nullptr, 401, false, Logo::None},
};

// Expects a code from 1 to 4; company(3) returns the entry at index 2.
const Company& company(int codigo)
{
    return kCompanies[codigo - 1];
}

// The first entry of kLines must stay the demo line, because demoLineDescription and writeSystem
// read it by position. The line plans in writeChambers repeat the ids and companies by hand, so a
// change here must be made there as well.
struct Line {
    int id;
    int company;
    const char* descricao;
    int ativa;
    const char* tipo;
    const char* sif;
    const char* local;
};

// Line 1 is the demo line. Line 3 is inactive, line 4 is not a slaughter line; the others
// slaughter every day.
const Line kLines[] = {
    {1, 1, "Abate Bovinos Linha 1", 1, "M", "1234", "Campo Grande - MS"},
    {2, 1, "Abate Bovinos Linha 2", 1, "M", nullptr, nullptr},
    {3, 1, "Abate Bovinos Linha 3", 0, "M", "1234", "Campo Grande - MS"},
    {4, 1, "Desossa Linha 1", 1, "D", "1234", "Campo Grande - MS"},
    {5, 2, "Abate Bovinos Araguaína", 1, "M", "2345", nullptr},
    {6, 3, "Abate Bovinos Rio Verde", 1, "M", "3456", "Rio Verde - GO"},
    {7, 4, "Abate Bovinos Cáceres", 1, "M", "4567", "Cáceres - MT"},
};

// Each rail becomes one address row, so a chamber has the addresses T01 to T08.
constexpr int kRailsPerChamber = 8;
constexpr int kChamberCapacity = 160; // half carcasses

// Each name part is drawn in its own statement, which fixes the order of the draws. About six in
// ten people get a second surname, and it may equal the first.
QString personName(SplitMix64& rng)
{
    QString name = QString::fromUtf8(rng.pick(kFirstNames));
    name += QLatin1Char(' ') + QString::fromUtf8(rng.pick(kSurnames));
    if (rng.chance(0.6)) {
        name += QLatin1Char(' ') + QString::fromUtf8(rng.pick(kSurnames));
    }
    return name;
}

// Returned as text so that leading zeros survive.
QString digits(SplitMix64& rng, int count)
{
    QString s;
    for (int i = 0; i < count; ++i) {
        s += QChar(u'0' + rng.below(10));
    }
    return s;
}

// Eleven digits are drawn and then split, so 12345678901 becomes 123.456.789-01. The last two are
// drawn like the others, not calculated.
QString cpf(SplitMix64& rng)
{
    const QString d = digits(rng, 11);
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

// Only ten digits are drawn because the branch part is always 0001: 1234567890 becomes
// 12.345.678/0001-90.
QString cnpj(SplitMix64& rng)
{
    const QString d = digits(rng, 10);
    return QStringLiteral("%1.%2.%3/0001-%4").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8));
}

// Two 64-bit draws, each padded with zeros to 16 hex digits, so the salt always has 32 characters.
// It comes from the seeded generator, so the same seed gives the same salts.
QString hexSalt(SplitMix64& rng)
{
    return QStringLiteral("%1%2")
        .arg(rng.next(), 16, 16, QLatin1Char('0'))
        .arg(rng.next(), 16, 16, QLatin1Char('0'));
}

// The salt goes in as its hex text, not as decoded bytes, and stands before the password. A login
// check must join them in the same way to get the same 64 hex characters.
QString passwordHash(const QString& salt, const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The length is passed with the literal because it contains zero bytes; without it the array would
// end at the first of them.
QByteArray corruptBitmap()
{
    // A bitmap header that promises far more than follows.
    QByteArray bytes("BM\x36\x10\x0e\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00", 16);
    bytes += QByteArray(48, '\xa5');
    return bytes;
}

} // namespace

// The inserts name no columns, so values go in by position. A column added to or moved in a table
// must be changed here and in the matching put call. Preparing fails if a table does not exist, so
// createTables(false) has to run first.
DemoStatements::DemoStatements(DemoWriter& w)
    : empresa(*w.fis_, "INSERT INTO EMPRESA VALUES (?1,?2,?3,?4,?5,?6,?7,?8)"),
      linha(*w.pcp_, "INSERT INTO LINHA_PRODUCAO VALUES (?1,?2,?3,?4,?5,?6,?7)"),
      almoxarifado(*w.mat_, "INSERT INTO ALMOXARIFADO VALUES (?1,?2,?3,?4)"),
      camara(*w.mat_, "INSERT INTO CAMARA VALUES (?1,?2,?3,?4,?5,?6,?7)"),
      endereco(*w.mat_, "INSERT INTO ENDERECO_ALMOXARIFADO VALUES (?1,?2,?3,?4,?5,?6)"),
      entidade(*w.ven_, "INSERT INTO ENTIDADE VALUES (?1,?2,?3,?4,?5,?6,?7)"),
      parametros(*w.pec_, "INSERT INTO PARAMETROS VALUES (?1,?2,?3,?4)"),
      destino(*w.pec_, "INSERT INTO DESTINO_ABATE VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)"),
      motivo(*w.pec_, "INSERT INTO MOTIVO_DESCLASSIFICACAO VALUES (?1,?2,?3)"),
      ponto(*w.pec_, "INSERT INTO PONTO_CONTROLE VALUES (?1,?2,?3,?4)"),
      dia(*w.pec_, "INSERT INTO DIA VALUES (?1,?2,?3,?4)"),
      tipificacao(*w.pec_, "INSERT INTO TIPIFICACAO_GADO VALUES (?1,?2,?3,?4,?5,?6,?7)"),
      propriedade(*w.pec_, "INSERT INTO PROPRIEDADE_RURAL VALUES (?1,?2,?3,?4,?5)"),
      ordem(*w.pec_, "INSERT INTO ORDEM_COMPRA_GADO VALUES (?1,?2,?3,?4,?5,?6)"),
      lote(*w.pec_, "INSERT INTO LOTE_ABATE VALUES (?1,?2,?3,?4,?5,?6,?7,?8)"),
      registro(*w.pec_, "INSERT INTO REGISTRO_ABATE VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,"
                        "?11,?12,?13,?14,?15,?16,?17,?18,?19)"),
      registroDestino(*w.pec_, "INSERT INTO REGISTRO_ABATE_DESTINO VALUES (?1,?2,?3)"),
      abertura(*w.pec_,
               "INSERT INTO HISTORICO_ABERTURA_CAMARA VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"),
      leitura(*w.pec_,
              "INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM VALUES (?1,?2,?3,?4,?5,?6,?7,?8)"),
      anomalia(*w.pec_, "INSERT INTO HISTORICO_ANOMALIA VALUES (?1,?2,?3,?4,?5,?6,?7)"),
      users(*w.sys_, "INSERT INTO USERS VALUES (?1,?2,?3)"),
      roles(*w.sys_, "INSERT INTO ROLES VALUES (?1,?2,?3)"),
      userCompanies(*w.sys_, "INSERT INTO USER_COMPANIES VALUES (?1,?2,?3)"),
      demoInfo(*w.sys_, "INSERT INTO DEMO_INFO VALUES (?1,?2)")
{
}

DemoWriter::DemoWriter(const QString& folder, const DemoOptions& options)
    : folder_(folder), options_(options), rng_(options.seed)
{
}

// When write throws, the members are destroyed in reverse order of declaration. The statements in
// st_ therefore go before the database files they belong to.
DemoWriter::~DemoWriter() = default;

QString DemoWriter::demoLineDescription()
{
    return QStringLiteral("%1 - %2").arg(kLines[0].id).arg(QString::fromUtf8(kLines[0].descricao));
}

qint64 DemoWriter::write()
{
    openFiles();
    // Indexes wait until all rows are in, because building them once is cheaper than updating them
    // on every insert.
    createTables(false);
    prepare();
    writeSystem();
    writeCompanies();
    writeReferenceData();
    writeChambers();
    writeEntities();
    // Days run from oldest to newest, so ids grow with the date. With days = 3 the offsets are 2,
    // 1 and 0, and only offset 0, the date from the options, is the demo day.
    for (int i = options_.days - 1; i >= 0; --i) {
        writeDay(options_.date.addDays(-i), i == 0);
    }
    createTables(true);
    // Releases the prepared statements while their connections are still open.
    st_.reset();
    // Each file has its own transaction, opened in openFiles, so each needs its own COMMIT.
    // ANALYZE comes after the indexes exist so that its statistics cover them.
    for (SqliteFile* f : {pec_.get(), mat_.get(), pcp_.get(), fis_.get(), ven_.get(), sys_.get()}) {
        f->exec(QStringLiteral("COMMIT"));
        // Statistics for the query planner: the report queries join many tables.
        f->exec(QStringLiteral("ANALYZE"));
    }
    // The files are closed before returning because the folder is renamed afterwards, and Windows
    // refuses to rename a folder that holds open files.
    pec_.reset();
    mat_.reset();
    pcp_.reset();
    fis_.reset();
    ven_.reset();
    sys_.reset();
    return rows_;
}

void DemoWriter::openFiles()
{
    auto open = [this](const QString& schema) {
        auto file = std::make_unique<SqliteFile>(folder_ + QLatin1Char('/') + schema +
                                                     QStringLiteral(".db"),
                                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The folder is discarded on any failure, so no journal is needed.
        file->exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        file->exec(QStringLiteral("PRAGMA synchronous = OFF"));
        file->exec(QStringLiteral("PRAGMA user_version = 1"));
        file->exec(QStringLiteral("BEGIN"));
        return file;
    };
    // These names serve both as file names and as keys for schemaDdl in createTables. The summary
    // looks for files named after erpdb's schema list, so the two must agree.
    pec_ = open(QStringLiteral("VORLA_PEC"));
    mat_ = open(QStringLiteral("VORLA_MAT"));
    pcp_ = open(QStringLiteral("VORLA_PCP"));
    fis_ = open(QStringLiteral("VORLA_FIS"));
    ven_ = open(QStringLiteral("VORLA_VEN"));
    sys_ = open(QStringLiteral("SYS"));
}

// Runs twice over the same statements: first with false for everything but the indexes, then with
// true for the indexes alone.
void DemoWriter::createTables(bool indexes)
{
    const std::pair<const char*, SqliteFile*> files[] = {
        {"VORLA_PEC", pec_.get()}, {"VORLA_MAT", mat_.get()}, {"VORLA_PCP", pcp_.get()},
        {"VORLA_FIS", fis_.get()}, {"VORLA_VEN", ven_.get()}, {"SYS", sys_.get()}};
    for (const auto& [schema, file] : files) {
        for (const QString& statement : erpdb::schemaDdl(QString::fromLatin1(schema))) {
            if (erpdb::isIndexStatement(statement) == indexes) {
                file->exec(statement);
            }
        }
    }
}

void DemoWriter::prepare()
{
    st_ = std::make_unique<DemoStatements>(*this);
}

void DemoWriter::writeSystem()
{
    // These salts are the first draws from the generator, two for each, so a change here shifts
    // all the data that follows.
    const QString userSalt = hexSalt(rng_);
    put(st_->users, demoUserName(), userSalt, passwordHash(userSalt, demoUserPassword()));
    const QString roleSalt = hexSalt(rng_);
    put(st_->roles, "VORLA_USER", roleSalt, passwordHash(roleSalt, options_.rolePassword));
    // Every company gets a row, with 0 for the one the user may not see, so the refusal is stored
    // explicitly.
    for (const Company& c : kCompanies) {
        put(st_->userCompanies, demoUserName(), c.codigo, c.visible ? 1 : 0);
    }
    // demoSummary looks up several of these names and parses DEMO_DATE as an ISO date, so names
    // and format must match on both sides.
    const std::pair<const char*, QString> info[] = {
        {"SEED", QString::number(options_.seed)},
        {"DEMO_DATE", options_.date.toString(Qt::ISODate)},
        {"ANIMALS_PER_DAY", QString::number(options_.animals)},
        {"CHAMBERS", QString::number(options_.chambers)},
        {"DAYS", QString::number(options_.days)},
        {"DEMO_LINE", QString::number(kLines[0].id)},
        {"DEMO_LINE_DESCRIPTION", demoLineDescription()},
        {"DEMO_COMPANY", QString::number(kLines[0].company)},
        {"DEMO_USER", demoUserName()},
    };
    for (const auto& [name, value] : info) {
        put(st_->demoInfo, name, value);
    }
}

void DemoWriter::writeCompanies()
{
    for (const Company& c : kCompanies) {
        // Stays empty for Logo::None, so the reports meet a picture, a broken picture and no
        // picture.
        QByteArray logo;
        if (c.logo == Logo::Picture) {
            logo = demoLogoBmp();
        } else if (c.logo == Logo::Corrupt) {
            logo = corruptBitmap();
        }
        put(st_->empresa, c.codigo, c.nome, c.fantasia, c.cnpj, c.sif, c.cidade, c.uf, logo);
        // Without this row the company's emissao and observacao are not stored either. Company 4
        // has a row but an emissao of -1, which is written as NULL.
        if (c.band >= 0) {
            put(st_->parametros, c.codigo, c.band, c.emissao >= 0 ? OptId(c.emissao) : std::nullopt,
                c.observacao);
        }
        put(st_->almoxarifado, c.warehouse, c.codigo,
            QStringLiteral("Câmaras Frias - %1").arg(QString::fromUtf8(c.cidade)), 1);
    }
    // A second warehouse without chambers, so that the chamber search must join on the
    // warehouse's company and not just take any address.
    put(st_->almoxarifado, 102, 1, "Expedição - Campo Grande", 1);
    for (const Line& l : kLines) {
        put(st_->linha, l.id, l.company, l.descricao, l.ativa, l.tipo, l.sif, l.local);
    }
}

void DemoWriter::writeReferenceData()
{
    for (const Destination& d : kDestinations) {
        // Zero in the table means no bound and is stored as NULL, so that a query does not take it
        // for a real limit of 0.
        auto bound = [](double v) { return v > 0 ? std::optional<double>(v) : std::nullopt; };
        put(st_->destino, d.id, d.sigla, d.descricao, d.ativo, d.tipo,
            d.prioridade > 0 ? OptId(d.prioridade) : std::nullopt, d.classificacao, bound(d.minimo),
            bound(d.limite), bound(d.minimoMaturado), bound(d.limiteMaturado));
    }
    for (const Reason& r : kReasons) {
        put(st_->motivo, r.codigo, r.sigla, r.descricao);
    }
    for (const ControlPoint& p : kControlPoints) {
        put(st_->ponto, p.codigo, p.descricao, p.ordem, p.ativo);
    }
}

// Returns the chamber's index in chambers_, which the line plans store, and not its database id,
// which is one higher.
int DemoWriter::addChamber(int companyCode, int warehouse, int numero, bool active,
                           const char* tipo, const QString& descricao, const QString& prefix)
{
    ChamberInfo chamber;
    chamber.id = chambers_.size() + 1;
    chamber.company = companyCode;
    chamber.numero = numero;
    // The code joins company and number: chamber 10 of company 1 gets 110. The highest number is
    // 94, with 90 chambers on the demo line plus four more, so codes of different companies cannot
    // collide.
    put(st_->camara, chamber.id, companyCode * 100 + numero, numero, descricao, active ? 1 : 0,
        tipo, kChamberCapacity);
    for (int rail = 1; rail <= kRailsPerChamber; ++rail) {
        // Address ids run on across all chambers. Rail 3 of the chamber with prefix CR02 becomes
        // CR02-T03.
        const qint64 id = nextAddress_++;
        put(st_->endereco, id, warehouse, chamber.id,
            QStringLiteral("%1-T%2").arg(prefix).arg(rail, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1 - Trilho %2").arg(descricao).arg(rail, 2, 10, QLatin1Char('0')), 1);
        chamber.addresses << id;
    }
    chambers_ << chamber;
    return chambers_.size() - 1;
}

void DemoWriter::writeChambers()
{
    auto cooling = [this](int companyCode, int numero, bool active = true) {
        return addChamber(
            companyCode, company(companyCode).warehouse, numero, active, "C",
            QStringLiteral("Câmara de Resfriamento %1").arg(numero, 2, 10, QLatin1Char('0')),
            QStringLiteral("CR%1").arg(numero, 2, 10, QLatin1Char('0')));
    };
    const int n = options_.chambers;

    // The demo line fills chambers 1..n but one, which only side B halves reach; chamber 10
    // (when there is one) thus prints before chamber 2 wherever chambers sort as text.
    LinePlan demo;
    demo.lineId = 1;
    demo.company = 1;
    demo.bandBySide = true;
    demo.demo = true;
    // With n = 10 the demo line fills chambers 1 to 8 and 10, and chamber 9 is left for side B.
    // Numbers 11 and 12 then go to the inactive and the holding chamber, and 13 and 14 to the
    // second line.
    for (int numero = 1; numero <= n; ++numero) {
        const int index = cooling(1, numero);
        if (numero == n - 1) {
            demo.bOnlyChamber = index;
        } else {
            demo.aChambers << index;
        }
    }
    demo.inactiveChamber = cooling(1, n + 1, false);
    demo.holdingChamber =
        addChamber(1, company(1).warehouse, n + 2, true, "S",
                   QStringLiteral("Câmara de Sequestro 01"), QStringLiteral("CS01"));
    lines_ << demo;

    LinePlan second;
    second.lineId = 2;
    second.company = 1;
    second.bandBySide = true;
    second.share = 0.08;
    second.minAnimals = 4;
    second.aChambers << cooling(1, n + 3) << cooling(1, n + 4);
    lines_ << second;

    LinePlan araguaina;
    araguaina.lineId = 5;
    araguaina.company = 2;
    araguaina.share = 0.10;
    araguaina.minAnimals = 6;
    araguaina.aChambers << cooling(2, 1) << cooling(2, 2) << cooling(2, 3);
    araguaina.bOnlyChamber = cooling(2, 4);
    lines_ << araguaina;

    LinePlan rioVerde;
    rioVerde.lineId = 6;
    rioVerde.company = 3;
    rioVerde.share = 0.06;
    rioVerde.minAnimals = 4;
    rioVerde.sideBReading = 0; // older scales write 0 for side B
    rioVerde.aChambers << cooling(3, 1) << cooling(3, 2) << cooling(3, 3);
    lines_ << rioVerde;

    LinePlan caceres;
    caceres.lineId = 7;
    caceres.company = 4;
    caceres.bandBySide = true;
    caceres.share = 0.06;
    caceres.minAnimals = 4;
    caceres.aChambers << cooling(4, 1) << cooling(4, 2);
    lines_ << caceres;
}

void DemoWriter::writeEntities()
{
    qint64 id = 1;
    // Quality inspectors who open chambers and collect pH.
    for (int i = 0; i < 8; ++i, ++id) {
        // Inspectors come from the first five cities only, while owners may come from any of them.
        const City& city = kCities[rng_.below(5)];
        // Drawn one by one: the order of a call's arguments is the compiler's choice.
        const QString taxId = cpf(rng_);
        const QString name = personName(rng_);
        put(st_->entidade, id, 100 + i + 1, name, "F", taxId, city.name, city.uf);
        employees_ << id;
    }
    // Cattle owners, a few of them companies, each with one or two farms.
    const qint64 lotsEstimate = qint64(options_.animals) * options_.days / 20;
    const int ownerCount = int(std::clamp<qint64>(lotsEstimate / 3, 16, 4000));
    qint64 farmId = 1;
    for (int i = 0; i < ownerCount; ++i, ++id) {
        const City& city = rng_.pick(kCities);
        Owner owner;
        owner.id = id;
        owner.ibge = city.ibge;
        const bool isCompany = rng_.chance(0.15);
        const QString farmName = QString::fromUtf8(rng_.pick(kFarmNames));
        const QString name =
            isCompany ? QStringLiteral("%1 %2 Ltda.")
                            .arg(QString::fromUtf8(rng_.pick(kCompanySuffixes)), farmName)
                      : personName(rng_);
        // Only one of the two number functions runs, so this call makes its draws in a fixed
        // order.
        put(st_->entidade, id, 5000 + i + 1, name, "P", isCompany ? cnpj(rng_) : cpf(rng_),
            city.name, city.uf);
        const int farms = rng_.chance(0.3) ? 2 : 1;
        for (int f = 0; f < farms; ++f, ++farmId) {
            // The first farm carries the name drawn for the owner, so a company and its first farm
            // share it. A second farm draws its own.
            const QString otherName = f == 0 ? farmName : QString::fromUtf8(rng_.pick(kFarmNames));
            const QString farm =
                QStringLiteral("%1 %2").arg(QString::fromUtf8(rng_.pick(kFarmKinds)), otherName);
            // About seven in ten farms lie in the owner's city; the rest draw from all cities and
            // may land on the same one again.
            const City& farmCity = rng_.chance(0.7) ? city : rng_.pick(kCities);
            put(st_->propriedade, farmId, id, farm, farmCity.name, farmCity.uf);
            owner.farms << farmId;
        }
        owners_ << owner;
    }
}

void DemoWriter::writeDay(const QDate& day, bool demoDay)
{
    // Lot numbers start again each day for every company.
    lotSequence_.clear();
    int others = 0;
    QVector<int> counts;
    // The other lines are counted first because the demo line takes what they leave. With 400
    // animals they get 32, 40, 24 and 24, together 120, and the demo line gets 280. With the
    // minimum of 60 they get 4, 6, 4 and 4, which leaves 42. Fractions are cut off and fall to the
    // demo line, so the day's total is exact as long as one plan is marked demo.
    for (const LinePlan& plan : lines_) {
        const int count =
            plan.demo ? 0 : std::max(plan.minAnimals, int(options_.animals * plan.share));
        counts << count;
        others += count;
    }
    for (int i = 0; i < lines_.size(); ++i) {
        writeLineDay(lines_[i], day, lines_[i].demo ? options_.animals - others : counts[i],
                     demoDay);
    }
}

} // namespace demodata::detail
