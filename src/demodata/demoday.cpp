// One production line's slaughter day: lots, animals, chamber openings, pH readings,
// anomalies and the destinations each half conforms to. The first animals of every line-day,
// and two small lots and a few chambers of the demo line, carry the special cases the
// reports must handle; the rest is drawn at random.
#include "demodata/demowriter_p.h"

#include <algorithm>
#include <cmath>

namespace demodata::detail
{

namespace
{

constexpr int kSideA = 0;
constexpr int kSideB = 1;
// On the demo line the side-B chamber also takes side B of the first animal of each of the
// first lots, so that its opening names more lots than one row of the lot grid holds.
constexpr int kLotsIntoSideBChamber = 12;

const Destination& destination(int id)
{
    return kDestinations[id - 1];
}

// Active destinations the plant classifies for, best first (a destination without priority
// comes last).
constexpr int kByPriority[] = {1, 2, 3, 4, 5, 7, 8, 6};

bool admits(int destinationId, double ph, bool maturation)
{
    const Destination& d = destination(destinationId);
    const double lo = maturation ? d.minimoMaturado : d.minimo;
    const double hi = maturation ? d.limiteMaturado : d.limite;
    return (lo <= 0 || ph >= lo - 1e-9) && (hi <= 0 || ph <= hi + 1e-9);
}

using DestinationSet = unsigned; // bit (id - 1)

DestinationSet admittedSet(double ph, bool maturation)
{
    DestinationSet set = 0;
    for (int id : kByPriority) {
        if (admits(id, ph, maturation)) {
            set |= 1u << (id - 1);
        }
    }
    return set;
}

OptId best(DestinationSet set)
{
    for (int id : kByPriority) {
        if (set & (1u << (id - 1))) {
            return id;
        }
    }
    return std::nullopt;
}

int ordemOf(const char* point)
{
    for (const ControlPoint& p : kControlPoints) {
        if (qstrcmp(p.codigo, point) == 0) {
            return p.ativo ? p.ordem : 0; // a retired point is not in the view
        }
    }
    return 0;
}

const char* reasonSigla(int code)
{
    for (const Reason& r : kReasons) {
        if (r.codigo == code) {
            return r.sigla;
        }
    }
    return nullptr;
}

struct Anomaly {
    const char* point;
    const char* result;
    int side;
    int code;
};

bool disqualifies(const Anomaly& a)
{
    return qstrcmp(a.result, "EX") != 0 && ordemOf(a.point) < 7;
}

// Control points where random anomalies are found, with their usual reasons.
struct PointReasons {
    const char* point;
    int weight;
    std::initializer_list<int> codes;
};

const PointReasons kAnomalyPoints[] = {
    {"TOA", 25, {1, 2, 3, 12, 13, 14, 45}},
    {"DIF", 20, {5, 6, 7, 9, 10, 11, 17}},
    {"EVI", 10, {2, 14}},
    {"ESF", 5, {4, 12}},
    {"CAM", 20, {1, 2, 3, 4, 12, 13, 14, 31}},
    {"PH", 10, {8}},
    {"LAV", 5, {3, 12}},
    {"DEP", 5, {9, 10}},
};

template <class T, std::size_t N>
const T& weighted(SplitMix64& rng, const T (&items)[N], const int (&weights)[N])
{
    int total = 0;
    for (int w : weights) {
        total += w;
    }
    int r = rng.below(total);
    for (std::size_t i = 0; i < N; ++i) {
        if (r < weights[i]) {
            return items[i];
        }
        r -= weights[i];
    }
    return items[N - 1];
}

Anomaly randomAnomaly(SplitMix64& rng)
{
    int total = 0;
    for (const PointReasons& p : kAnomalyPoints) {
        total += p.weight;
    }
    int r = rng.below(total);
    const PointReasons* chosen = &kAnomalyPoints[0];
    for (const PointReasons& p : kAnomalyPoints) {
        if (r < p.weight) {
            chosen = &p;
            break;
        }
        r -= p.weight;
    }
    const int code = chosen->codes.begin()[rng.below(int(chosen->codes.size()))];
    const double u = rng.unit();
    const char* result = u < 0.4 ? "NR" : u < 0.9 ? "NE" : "EX";
    return {chosen->point, result, rng.below(2), code};
}

// What a planted animal shows besides its anomalies.
enum PlantedCase : unsigned {
    kOnlyAnomalies = 0,
    kSideARendered = 1u << 0,       // side A goes to rendering
    kUntraced = 1u << 1,            // no DIA, so no SISBOV number
    kSideBUnread = 1u << 2,         // side B has no pH reading
    kChileThenHomeMarket = 1u << 3, // the pH allows Chile, the final destination is the home market
    kUnclassified = 1u << 4,        // no classification result
};

struct PlantedAnimal {
    unsigned cases;
    double phA; // side A's pH; 0: drawn as for any animal
    std::initializer_list<Anomaly> anomalies;
};

// The special cases the reports must handle, planted on the first animals of every line-day:
// row N is the animal at slaughter position N. Random exceptions spare these animals.
const PlantedAnimal kPlantedAnimals[] = {
    {kSideARendered, 0, {}},
    {kUntraced, 0, {}},
    // order 6: disqualifies
    {kOnlyAnomalies, 0, {{"TOA", "NR", kSideA, 1}}},
    // order 5
    {kOnlyAnomalies, 0, {{"DIF", "NE", kSideB, 4}}},
    // order 7: does not disqualify; side B: two reasons at the pH point
    {kOnlyAnomalies,
     0,
     {{"CAM", "NR", kSideA, 2}, {"PH", "NE", kSideB, 9}, {"PH", "NE", kSideB, 16}}},
    // order 10; side A below the minimum pH of most destinations
    {kOnlyAnomalies, 5.45, {{"DEP", "NE", kSideB, 9}}},
    // a point not in the view: order 0
    {kOnlyAnomalies, 0, {{"LAV", "NR", kSideA, 3}}},
    // a code not in the reasons
    {kOnlyAnomalies, 0, {{"TOA", "NE", kSideB, 45}}},
    // one code twice on one half; side A's pH too high for every destination with a limit
    {kOnlyAnomalies, 6.35, {{"PH", "NE", kSideA, 8}, {"PH", "NE", kSideA, 8}}},
    {kSideBUnread, 0, {}},
    {kChileThenHomeMarket, 0, {}},
    // found, then cleared
    {kOnlyAnomalies, 0, {{"TOA", "EX", kSideA, 12}}},
    {kUnclassified, 0, {}},
    // a code not in the reasons
    {kOnlyAnomalies, 0, {{"PH", "NE", kSideB, 31}}},
};

// The planted cases of the animal at slaughter position pos; none past the table.
const PlantedAnimal* plantedAt(int pos)
{
    return pos < int(std::size(kPlantedAnimals)) ? &kPlantedAnimals[pos] : nullptr;
}

bool plants(const PlantedAnimal* planted, PlantedCase what)
{
    return planted && (planted->cases & what);
}

// Carcass pH: mostly just above 5.5, a long tail towards dark, firm, dry meat, a few
// readings at the low end.
double randomPh(SplitMix64& rng)
{
    const double u = rng.unit();
    double ph;
    if (u < 0.04) {
        ph = 5.40 + rng.unit() * 0.12;
    } else if (u < 0.06) {
        ph = 6.00 + rng.unit() * 0.40;
    } else {
        // Drawn one by one: the order of an expression's operands is the compiler's choice.
        const double u1 = rng.unit();
        const double u2 = rng.unit();
        const double u3 = rng.unit();
        const double u4 = rng.unit();
        const double spread = u1 + u2 + u3 + u4 - 2.0;
        ph = 5.52 + std::abs(spread) * 0.28;
    }
    return std::round(std::clamp(ph, 5.40, 6.40) * 100.0) / 100.0;
}

struct Lot {
    qint64 id = 0;
    int size = 0;
    int destination = 0;
    bool nullClassification = false; // every animal still unclassified
    bool noTypification = false;     // no animal typified
    int ownerIbge = 0;
};

struct Opening {
    qint64 id = 0;
    bool maturation = false;
    int collectStart = -1; // minutes after the slaughter day's midnight, -1: none
    int collectEnd = -1;
};

// Where every animal's halves hang, by slaughter position: indexes into the writer's chambers
// and rails (-1 for side B: with side A).
struct Hanging {
    QVector<int> chamberA, chamberB, railA, railB;
    QHash<int, int> animalsIn; // chamber -> halves that hang there
};

// What was found on one animal's carcass.
struct Carcass {
    qint64 id = 0;
    const PlantedAnimal* planted = nullptr; // one of the first animals, with its planted cases
    QString slaughterTime;
    OptId dia;
    QString brinco;
    int denticao = 8;
    bool graxaria[2] = {false, false};
    OptId typification[2];
    qint64 address[2] = {0, 0};
    const Opening* opening[2] = {nullptr, nullptr};
    bool hasReading[2] = {false, false};
    double ph[2] = {0, 0};
    bool phOk[2] = {false, false};
    QVector<Anomaly> anomalies;
    bool disqualified[2] = {false, false};
    int firstDisqualifying = -1; // index into anomalies
};

// What the carcass is fit for.
struct Verdict {
    DestinationSet conform[2] = {0, 0};
    OptId procedenciaPh, procedenciaFinal;
    OptId procedenciaCamara[2], procedenciaClassFinal[2];
    const char* resultado = nullptr;
    const char* motivo = nullptr;
};

} // namespace

// One line's slaughter day, in the order its rows are drawn: the lots, where the halves hang,
// the chamber openings, then each animal's carcass, its verdict and its rows. Every draw from
// the random source happens in that fixed order.
class DemoWriter::LineDay
{
public:
    LineDay(DemoWriter& writer, const LinePlan& plan, const QDate& day, int animals, bool demoDay)
        : w_(writer), rng_(writer.rng_), st_(*writer.st_), plan_(plan), day_(day),
          dayText_(dbText(day)), animals_(animals),
          demoDay_(demoDay), bandLabel_{plan.bandBySide ? "A" : "AB", plan.bandBySide ? "B" : "AB"}
    {
    }

    void write()
    {
        writeLots();
        hangHalves();
        writeOpenings();
        int pos = 0;
        for (const Lot& lot : lots_) {
            for (int inLot = 0; inLot < lot.size; ++inLot, ++pos) {
                const Carcass carcass = examine(lot, pos);
                const Verdict verdict = judge(lot, carcass);
                writeAnimal(lot, pos, carcass, verdict);
            }
        }
    }

private:
    template <class... Values> void put(Statement& statement, const Values&... values)
    {
        w_.put(statement, values...);
    }

    void writeLots();
    void hangHalves();
    void writeOpenings();
    const Opening& openingFor(int chamber);
    Carcass examine(const Lot& lot, int pos);
    void identify(const Lot& lot, Carcass& c);
    void typify(const Lot& lot, Carcass& c);
    void hang(int pos, Carcass& c);
    void findAnomalies(const Lot& lot, Carcass& c);
    Verdict judge(const Lot& lot, const Carcass& c);
    void writeAnimal(const Lot& lot, int pos, const Carcass& c, const Verdict& v);

    DemoWriter& w_;
    SplitMix64& rng_;
    DemoStatements& st_;
    const LinePlan& plan_;
    const QDate day_;
    const QString dayText_;
    const int animals_;
    const bool demoDay_;
    const char* const bandLabel_[2];

    QVector<Lot> lots_;
    Hanging hanging_;
    QHash<int, QVector<Opening>> openings_;
    QHash<int, int> seenIn_; // chamber -> halves already given an opening
};

void DemoWriter::writeLineDay(const LinePlan& plan, const QDate& day, int animals, bool demoDay)
{
    LineDay(*this, plan, day, animals, demoDay).write();
}

// Lots: one purchase order each; on the demo line the first eight lots cover every lot
// destination, and two small lots carry the unclassified and untypified cases.
void DemoWriter::LineDay::writeLots()
{
    const int planted = plan_.demo ? 5 : 0;
    const int regular = animals_ - planted;
    const int lotCount = std::max(plan_.demo ? 8 : 1, int(std::lround(regular / 22.0)));
    QVector<Lot> lots(lotCount);
    for (int i = 0; i < lotCount; ++i) {
        lots[i].size = regular / lotCount + (i < regular % lotCount ? 1 : 0);
    }
    for (int i = 0; i < lotCount; ++i) {
        const int move = rng_.below(std::max(1, lots[i].size / 3));
        const int j = rng_.below(lotCount);
        lots[i].size -= move;
        lots[j].size += move;
    }
    for (int i = 0; i < lotCount; ++i) {
        lots[i].destination = plan_.demo && i < 8
                                  ? kLotDestinations[i]
                                  : weighted(rng_, kLotDestinations, kLotDestinationWeights);
    }
    if (plan_.demo) {
        Lot unclassified;
        unclassified.size = 3;
        unclassified.nullClassification = true;
        unclassified.destination = kLotDestinations[0];
        Lot untypified;
        untypified.size = 2;
        untypified.noTypification = true;
        untypified.destination = kLotDestinations[4];
        lots.insert(1, unclassified);
        lots.insert(3, untypified);
    }
    lots.erase(std::remove_if(lots.begin(), lots.end(), [](const Lot& l) { return l.size <= 0; }),
               lots.end());
    for (Lot& lot : lots) {
        lot.id = w_.nextLot_++;
        const qint64 order = w_.nextOrder_++;
        const Owner& owner = w_.owners_[rng_.below(w_.owners_.size())];
        const qint64 farm = owner.farms[rng_.below(owner.farms.size())];
        const int sequence = ++w_.lotSequence_[plan_.company];
        lot.ownerIbge = owner.ibge;
        put(st_.ordem, order, plan_.company, plan_.lineId, 30000 + order,
            dbText(day_.addDays(-rng_.between(3, 12))), lot.size);
        put(st_.lote, lot.id, order, sequence, dayText_, lot.destination, owner.id, farm, lot.size);
    }
    lots_ = std::move(lots);
}

// Chambers of every animal: side A fills the line's chambers in slaughter order; side B hangs
// with side A unless it went to another rail or to the side-B-only chamber.
void DemoWriter::LineDay::hangHalves()
{
    const QVector<ChamberInfo>& chambers = w_.chambers_;
    const int extra = plan_.demo ? 2 : 0; // the last two animals: inactive and holding chamber
    const int regularAnimals = animals_ - extra;
    const int aCount = plan_.aChambers.size();
    const int bOnlyNeighbour = plan_.bOnlyChamber >= 0 ? plan_.aChambers.last() : -1;
    QVector<int> chamberA(animals_), chamberB(animals_, -1), railA(animals_), railB(animals_, -1);
    QVector<bool> lotSample(animals_, false);
    if (plan_.demo && plan_.bOnlyChamber >= 0) {
        int first = 0;
        for (int i = 0; i < lots_.size() && i < kLotsIntoSideBChamber; ++i) {
            if (first < regularAnimals) {
                lotSample[first] = true;
            }
            first += lots_[i].size;
        }
    }
    QHash<int, int> animalsIn;
    for (int pos = 0; pos < animals_; ++pos) {
        if (plan_.demo && pos == animals_ - 1) {
            chamberA[pos] = plan_.holdingChamber;
        } else if (plan_.demo && pos == animals_ - 2) {
            chamberA[pos] = plan_.inactiveChamber;
        } else {
            chamberA[pos] = plan_.aChambers[int(qint64(pos) * aCount / regularAnimals)];
        }
        railA[pos] = rng_.below(chambers[chamberA[pos]].addresses.size());
        if (chamberA[pos] == bOnlyNeighbour && animalsIn.value(chamberA[pos]) % 2 == 0) {
            chamberB[pos] = plan_.bOnlyChamber;
        } else if (rng_.chance(0.25)) {
            chamberB[pos] = chamberA[pos];
        }
        if (chamberB[pos] >= 0) {
            railB[pos] = rng_.below(chambers[chamberB[pos]].addresses.size());
        }
        // After the draws, so that the rest of the day is drawn as without the samples.
        if (lotSample[pos] && chamberB[pos] != plan_.bOnlyChamber) {
            if (railB[pos] < 0) {
                railB[pos] = pos % chambers[plan_.bOnlyChamber].addresses.size();
            }
            chamberB[pos] = plan_.bOnlyChamber;
        }
        ++animalsIn[chamberA[pos]];
        if (chamberB[pos] >= 0 && chamberB[pos] != chamberA[pos]) {
            ++animalsIn[chamberB[pos]];
        }
    }
    hanging_ = {std::move(chamberA), std::move(chamberB), std::move(railA), std::move(railB),
                std::move(animalsIn)};
}

// Chamber openings, in the order the chambers were loaded. On the demo line chamber 1 matures
// and chamber 2 does not, chamber 2's opening names no employee, chamber 3 is opened twice with
// different closing times, and on the demo day chamber 4 is still open.
void DemoWriter::LineDay::writeOpenings()
{
    const QHash<int, int>& animalsIn = hanging_.animalsIn;
    QVector<int> loadOrder = plan_.aChambers;
    for (int c : {plan_.bOnlyChamber, plan_.inactiveChamber, plan_.holdingChamber}) {
        if (c >= 0) {
            loadOrder << c;
        }
    }
    int order = 0;
    for (int c : loadOrder) {
        if (animalsIn.value(c) == 0) {
            continue;
        }
        const int aIndex = plan_.aChambers.indexOf(c);
        const bool twice = plan_.demo && aIndex == 2 && animalsIn.value(c) >= 2;
        const bool stillOpen = plan_.demo && demoDay_ && aIndex == 3;
        const bool noEmployee = plan_.demo && aIndex == 1;
        bool maturation = rng_.chance(0.3);
        if (plan_.demo && aIndex == 0) {
            maturation = true;
        } else if (plan_.demo && aIndex == 1) {
            maturation = false;
        }
        for (int k = 0; k < (twice ? 2 : 1); ++k) {
            Opening o;
            o.id = w_.nextOpening_++;
            o.maturation = maturation;
            const int opened = k == 0 ? 360 + order * 35 + rng_.below(10) : 790 + rng_.below(20);
            int closed =
                k == 0 ? 1440 + 300 + order * 30 + rng_.below(20) : 1440 + 600 + rng_.below(30);
            if (twice && k == 0) {
                closed = 1440 + 280 + rng_.below(10);
            }
            o.collectStart = closed - rng_.between(50, 80);
            o.collectEnd = closed - rng_.between(5, 15);
            const qint64 employee =
                noEmployee ? 0 : w_.employees_[rng_.below(w_.employees_.size())];
            if (stillOpen) {
                o.collectStart = o.collectEnd = -1;
            }
            put(st_.abertura, o.id, w_.chambers_[c].id, plan_.lineId, dayText_,
                dbText(day_, opened), stillOpen ? QString() : dbText(day_, closed),
                o.collectStart < 0 ? QString() : dbText(day_, o.collectStart),
                o.collectEnd < 0 ? QString() : dbText(day_, o.collectEnd), o.maturation ? 1 : 0,
                employee ? OptId(employee) : std::nullopt);
            openings_[c] << o;
        }
        ++order;
    }
}

// Which opening a half belongs to: a chamber opened twice took its first animals in the first
// opening.
const Opening& DemoWriter::LineDay::openingFor(int chamber)
{
    const QVector<Opening>& list = openings_[chamber];
    const int seen = seenIn_[chamber]++;
    return list[list.size() == 2 && seen >= (hanging_.animalsIn.value(chamber) + 1) / 2 ? 1 : 0];
}

// One animal's carcass: identification, typification, where its halves hang, their pH and
// the anomalies found on it. Writes the identification and typification rows.
Carcass DemoWriter::LineDay::examine(const Lot& lot, int pos)
{
    Carcass c;
    c.id = w_.nextAnimal_++;
    // The first animals carry the planted cases; random exceptions spare them.
    c.planted = plantedAt(pos);
    const int slaughterMinute = 360 + int(qint64(pos) * 600 / std::max(1, animals_));
    c.slaughterTime = dbText(day_, slaughterMinute);
    identify(lot, c);
    typify(lot, c);
    hang(pos, c);
    findAnomalies(lot, c);
    return c;
}

// Identification: most animals are traced (DIA, SISBOV number).
void DemoWriter::LineDay::identify(const Lot& lot, Carcass& c)
{
    if (!plants(c.planted, kUntraced) && (c.planted || !rng_.chance(0.08))) {
        c.dia = w_.nextDia_++;
        // Drawn one by one: the order of a call's arguments is the compiler's choice.
        const int blocked = rng_.chance(0.03) ? 1 : 0;
        const QString issued = dbText(day_.addDays(-rng_.between(200, 900)));
        const QString sisbov = QStringLiteral("105%1%2")
                                   .arg(lot.ownerIbge, 2, 10, QLatin1Char('0'))
                                   .arg(rng_.next() % 10000000000ULL, 10, 10, QLatin1Char('0'));
        put(st_.dia, *c.dia, sisbov, issued, blocked);
    }
    c.brinco = QString::number(100000 + rng_.below(900000));
}

// Typification of both halves; some carcasses go to rendering.
void DemoWriter::LineDay::typify(const Lot& lot, Carcass& c)
{
    const bool typified = !lot.noTypification && (c.planted || !rng_.chance(0.02));
    const bool condemned = !c.planted && rng_.chance(0.005);
    c.graxaria[kSideA] = condemned || plants(c.planted, kSideARendered);
    c.graxaria[kSideB] = condemned;
    if (!typified) {
        c.graxaria[kSideA] = c.graxaria[kSideB] = false;
        return;
    }
    const char* sexo = rng_.chance(0.75) ? "M" : "F";
    c.denticao = 2 * rng_.below(5);
    const int acabamento = rng_.between(1, 5);
    const double peso = 110.0 + rng_.below(5000) / 100.0;
    for (int side : {kSideA, kSideB}) {
        c.typification[side] = w_.nextTypification_++;
        put(st_.tipificacao, *c.typification[side], sexo, c.denticao, acabamento,
            std::round((peso + rng_.unit() * 4.0 - 2.0) * 100.0) / 100.0, c.graxaria[side] ? 1 : 0,
            c.graxaria[side] ? "GRAX" : nullptr);
    }
}

// Where the halves of the animal at slaughter position pos hang, and their pH readings.
void DemoWriter::LineDay::hang(int pos, Carcass& c)
{
    const Hanging& h = hanging_;
    const QVector<ChamberInfo>& chambers = w_.chambers_;
    const int chamber[2] = {h.chamberA[pos],
                            h.chamberB[pos] >= 0 ? h.chamberB[pos] : h.chamberA[pos]};
    c.address[kSideA] = chambers[h.chamberA[pos]].addresses[h.railA[pos]];
    c.address[kSideB] =
        h.chamberB[pos] >= 0 ? chambers[h.chamberB[pos]].addresses[h.railB[pos]] : 0;
    c.opening[kSideA] = &openingFor(chamber[kSideA]);
    c.opening[kSideB] =
        chamber[kSideB] == chamber[kSideA] ? c.opening[kSideA] : &openingFor(chamber[kSideB]);
    const bool noReadings = !c.planted && rng_.chance(0.01);
    c.hasReading[kSideA] = !noReadings;
    c.hasReading[kSideB] = !noReadings && !plants(c.planted, kSideBUnread);
    c.ph[kSideA] = c.planted && c.planted->phA > 0 ? c.planted->phA : randomPh(rng_);
    c.ph[kSideB] = std::clamp(
        std::round((c.ph[kSideA] + (rng_.unit() - 0.5) * 0.16) * 100.0) / 100.0, 5.40, 6.40);
}

// Anomalies: planted ones, random ones, and a pH anomaly for a half out of the lot
// destination's range; then which halves they disqualify.
void DemoWriter::LineDay::findAnomalies(const Lot& lot, Carcass& c)
{
    if (c.planted) {
        c.anomalies << QVector<Anomaly>(c.planted->anomalies);
    }
    if (rng_.chance(0.10)) {
        const int count = rng_.chance(0.2) ? 2 : 1;
        for (int k = 0; k < count; ++k) {
            c.anomalies << randomAnomaly(rng_);
        }
    }
    for (int side : {kSideA, kSideB}) {
        c.phOk[side] =
            !c.hasReading[side] || admits(lot.destination, c.ph[side], c.opening[side]->maturation);
        const bool alreadyThere =
            std::any_of(c.anomalies.begin(), c.anomalies.end(), [&](const Anomaly& a) {
                return qstrcmp(a.point, "PH") == 0 && (a.side == side || !plan_.bandBySide);
            });
        if (!c.phOk[side] && !alreadyThere) {
            c.anomalies.push_back({"PH", "NE", side, 8});
        }
    }
    for (int k = 0; k < c.anomalies.size(); ++k) {
        const Anomaly& a = c.anomalies[k];
        if (disqualifies(a)) {
            for (int side : {kSideA, kSideB}) {
                if (!plan_.bandBySide || a.side == side) {
                    c.disqualified[side] = true;
                }
            }
            if (c.firstDisqualifying < 0) {
                c.firstDisqualifying = k;
            }
        }
    }
}

// The destinations each half conforms to, the destination after the pH check and the final
// one, and the animal's classification.
Verdict DemoWriter::LineDay::judge(const Lot& lot, const Carcass& c)
{
    Verdict v;
    // Europe takes traced animals only, the Hilton quota young ones (four teeth at most).
    DestinationSet eligible = ~0u;
    if (!c.dia) {
        eligible &= ~((1u << (kDestinationUE - 1)) | (1u << (kDestinationHL - 1)));
    }
    if (c.denticao > 4) {
        eligible &= ~(1u << (kDestinationHL - 1));
    }
    for (int side : {kSideA, kSideB}) {
        const DestinationSet mi = 1u << (kDestinationMI - 1);
        if (c.graxaria[side]) {
            v.conform[side] = 0;
        } else if (c.disqualified[side] || !c.hasReading[side]) {
            v.conform[side] = mi;
        } else {
            v.conform[side] = admittedSet(c.ph[side], c.opening[side]->maturation) & eligible;
        }
    }
    if (!plan_.bandBySide) {
        v.conform[kSideA] = v.conform[kSideB] = v.conform[kSideA] & v.conform[kSideB];
    }

    if (c.hasReading[kSideA] || c.hasReading[kSideB]) {
        DestinationSet byPh = ~0u;
        for (int side : {kSideA, kSideB}) {
            if (c.hasReading[side]) {
                byPh &= admittedSet(c.ph[side], c.opening[side]->maturation);
            }
        }
        if (c.phOk[kSideA] && c.phOk[kSideB]) {
            v.procedenciaPh = rng_.chance(0.6) ? std::nullopt : OptId(lot.destination);
        } else {
            v.procedenciaPh = best(byPh);
        }
    }
    const bool anyGraxaria = c.graxaria[kSideA] || c.graxaria[kSideB];
    const bool anyDisqualified = c.disqualified[kSideA] || c.disqualified[kSideB];
    v.procedenciaFinal = anyGraxaria || anyDisqualified
                             ? OptId(kDestinationMI)
                             : OptId(v.procedenciaPh.value_or(lot.destination));
    if (plants(c.planted, kChileThenHomeMarket)) {
        v.procedenciaPh = kDestinationCH;
        v.procedenciaFinal = kDestinationMI;
    }
    for (int side : {kSideA, kSideB}) {
        if (side == kSideB && !plan_.bandBySide) {
            continue;
        }
        if (rng_.chance(0.8)) {
            v.procedenciaCamara[side] = best(v.conform[side]);
        }
        if (rng_.chance(0.5)) {
            v.procedenciaClassFinal[side] = best(v.conform[side]).value_or(kDestinationMI);
        }
    }

    // Classification of the animal.
    const bool unclassified = lot.nullClassification || plants(c.planted, kUnclassified) ||
                              (!c.planted && rng_.chance(0.02));
    if (unclassified) {
    } else if (!c.dia) {
        v.resultado = "NR";
        v.motivo = "SIS";
    } else if (c.firstDisqualifying >= 0) {
        const Anomaly& first = c.anomalies[c.firstDisqualifying];
        v.resultado = first.result;
        v.motivo = reasonSigla(first.code);
    } else if (anyGraxaria) {
        v.resultado = "NE";
        v.motivo = "GRX";
    } else if (*v.procedenciaFinal == kDestinationMI) {
        v.resultado = "NE";
        v.motivo = c.phOk[kSideA] && c.phOk[kSideB] ? nullptr : "PHE";
    } else {
        v.resultado = "EX";
    }
    return v;
}

// The animal's slaughter record, the destinations of its halves, their pH readings and its
// anomalies.
void DemoWriter::LineDay::writeAnimal(const Lot& lot, int pos, const Carcass& c, const Verdict& v)
{
    put(st_.registro, c.id, lot.id, plan_.company, c.dia, dayText_, pos + 1, c.brinco, v.resultado,
        v.motivo, c.typification[kSideA], c.typification[kSideB], c.address[kSideA],
        c.address[kSideB] ? OptId(c.address[kSideB]) : std::nullopt, v.procedenciaCamara[kSideA],
        v.procedenciaCamara[kSideB], v.procedenciaClassFinal[kSideA],
        v.procedenciaClassFinal[kSideB], v.procedenciaPh, v.procedenciaFinal);

    for (int side : {kSideA, kSideB}) {
        if (side == kSideB && !plan_.bandBySide) {
            break;
        }
        for (int d : kByPriority) {
            if (v.conform[side] & (1u << (d - 1))) {
                put(st_.registroDestino, c.id, bandLabel_[side], d);
            }
        }
    }
    for (int side : {kSideA, kSideB}) {
        if (!c.hasReading[side]) {
            continue;
        }
        const Opening& o = *c.opening[side];
        const OptId readingTime =
            o.collectStart < 0
                ? std::nullopt
                : OptId(o.collectStart + rng_.below(std::max(1, o.collectEnd - o.collectStart)));
        put(st_.leitura, w_.nextReading_++, o.id, c.id, side == kSideA ? 1 : plan_.sideBReading,
            c.ph[side], admits(lot.destination, c.ph[side], o.maturation) ? "EX" : "NE",
            lot.destination,
            readingTime ? dbText(day_, int(*readingTime), rng_.below(60)) : QString());
    }
    for (const Anomaly& a : c.anomalies) {
        put(st_.anomalia, w_.nextAnomaly_++, c.id, a.point, a.result, bandLabel_[a.side], a.code,
            c.slaughterTime);
    }
}

} // namespace demodata::detail
