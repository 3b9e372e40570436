// One production line's slaughter day: lots, animals, chamber openings, pH readings,
// anomalies and the destinations each half conforms to. The first animals of every line-day,
// and two small lots and a few chambers of the demo line, carry the special cases the
// reports must handle; the rest is drawn at random.
#include "erpdb/demowriter_p.h"

#include <algorithm>
#include <cmath>

namespace erpdb::detail
{

namespace
{

constexpr int kSideA = 0;
constexpr int kSideB = 1;
// Positions 0 to 13 carry the planted cases; position counts from 0 here, while the stored
// slaughter number is one higher.
constexpr int kPlantedAnimals = 14;

const Destination& destination(int id)
{
    // Ids start at 1, so kDestinations has to stay sorted by id without gaps.
    return kDestinations[id - 1];
}

// Active destinations the plant classifies for, best first (a destination without priority
// comes last).
constexpr int kByPriority[] = {1, 2, 3, 4, 5, 7, 8, 6};

// Tests a reading against one destination, with the matured limits when the chamber opening
// matures. A limit of zero or less means that side is unbounded, and the 1e-9 margin keeps a
// reading equal to a limit inside it despite floating-point error.
bool admits(int destinationId, double ph, bool maturation)
{
    const Destination& d = destination(destinationId);
    const double lo = maturation ? d.minimoMaturado : d.minimo;
    const double hi = maturation ? d.limiteMaturado : d.limite;
    return (lo <= 0 || ph >= lo - 1e-9) && (hi <= 0 || ph <= hi + 1e-9);
}

using DestinationSet = unsigned; // bit (id - 1)

// Collects the destinations whose pH range admits the reading; ids 1 and 3 give binary 101, that
// is 5. Sets from two halves can then be intersected with a plain &.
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

// Returns the first member in kByPriority order, not the lowest id: a set holding 6 and 8 yields
// 8. An empty set yields no destination, which callers must handle.
OptId best(DestinationSet set)
{
    for (int id : kByPriority) {
        if (set & (1u << (id - 1))) {
            return id;
        }
    }
    return std::nullopt;
}

// Zero stands both for a retired point and for an unknown one. As disqualifies() tests for an
// order below 7, anomalies at such points count as disqualifying unless their result is "EX".
int ordemOf(const char* point)
{
    for (const ControlPoint& p : kControlPoints) {
        if (qstrcmp(p.codigo, point) == 0) {
            return p.ativo ? p.ordem : 0; // a retired point is not in the view
        }
    }
    return 0;
}

// Gives nullptr for a code outside kReasons, so an animal classified by such an anomaly has a
// result but no reason.
const char* reasonSigla(int code)
{
    for (const Reason& r : kReasons) {
        if (r.codigo == code) {
            return r.sigla;
        }
    }
    return nullptr;
}

// The texts point at string literals and are not owned. The side is kSideA or kSideB and also
// indexes bandLabel when the row is written.
struct Anomaly {
    const char* point;
    const char* result;
    int side;
    int code;
};

// A finding disqualifies when it was not cleared and its point comes before order 7: "NR" at order
// 6 does, the same at order 7 does not.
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

// The weights add up to 100, so each reads as a percentage; randomAnomaly() sums them itself, so
// they may change freely.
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

// Draws a number below the total weight and walks the items, subtracting each weight passed. With
// weights 5, 3, 2 and a draw of 6, the first item leaves 1, which is below 3, so the second is
// taken.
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
    // Within the chosen point each listed code is equally likely; a list must not be empty.
    const int code = chosen->codes.begin()[rng.below(int(chosen->codes.size()))];
    const double u = rng.unit();
    // Gives "NR" in 40%, "NE" in 50% and "EX" in 10% of cases; the last kind never disqualifies.
    const char* result = u < 0.4 ? "NR" : u < 0.9 ? "NE" : "EX";
    return {chosen->point, result, rng.below(2), code};
}

// The special cases planted at the start of every line-day, by slaughter position.
void plantedAnomalies(int position, QVector<Anomaly>& out)
{
    switch (position) {
    case 2:
        out.push_back({"TOA", "NR", kSideA, 1});
        break; // order 6: disqualifies
    case 3:
        out.push_back({"DIF", "NE", kSideB, 4});
        break; // order 5
    case 4:
        out.push_back({"CAM", "NR", kSideA, 2});
        break; // order 7: does not disqualify
    case 5:
        out.push_back({"DEP", "NE", kSideB, 9});
        break; // order 10
    case 6:
        out.push_back({"LAV", "NR", kSideA, 3});
        break; // not in the view: order 0
    case 7:
        out.push_back({"TOA", "NE", kSideB, 45});
        break; // code not in the reasons
    case 8:    // one code twice on one half
        out.push_back({"PH", "NE", kSideA, 8});
        out.push_back({"PH", "NE", kSideA, 8});
        break;
    case 11:
        out.push_back({"TOA", "EX", kSideA, 12});
        break; // found, then cleared
    case 13:
        out.push_back({"PH", "NE", kSideB, 31});
        break; // code not in the reasons
    default:
        break;
    }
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
        // Four uniform draws minus 2 give a bell shape from -2 to 2. Folding it with abs() puts
        // the peak at 5.52 and the end of the tail at 6.08; a spread of 0.5 gives 5.66.
        const double spread = rng.unit() + rng.unit() + rng.unit() + rng.unit() - 2.0;
        ph = 5.52 + std::abs(spread) * 0.28;
    }
    // Two decimals are kept, so the value tested against the limits is exactly the one stored.
    return std::round(std::clamp(ph, 5.40, 6.40) * 100.0) / 100.0;
}

// Planned in memory first: id and owner are filled in only once the final list of lots is known.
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
    // Values of 1440 and above fall on the following day, when chambers are normally closed.
    int collectStart = -1; // minutes after the slaughter day's midnight, -1: none
    int collectEnd = -1;
};

} // namespace

// Writes the day in dependency order: orders and lots, then openings, then each animal followed by
// its destinations, readings and anomalies. Chambers are assigned before openings are written,
// because the openings need the animal counts. The id counters and lot sequences are members and
// carry on from call to call. Draws come from the shared rng_, so adding or moving one changes the
// data generated after it.
void DemoWriter::writeLineDay(const LinePlan& plan, const QDate& day, int animals, bool demoDay)
{
    const QString dayText = dbText(day);
    // Without bandBySide both halves share the label "AB", and what is decided for one half
    // applies to the whole animal.
    const char* bandLabel[2] = {plan.bandBySide ? "A" : "AB", plan.bandBySide ? "B" : "AB"};

    // Lots: one purchase order each; on the demo line the first eight lots cover every lot
    // destination, and two small lots carry the unclassified and untypified cases.
    const int planted = plan.demo ? 5 : 0;
    const int regular = animals - planted;
    // Aims at about 22 animals a lot: 100 animals give 4.5, rounded to 5 lots of 20.
    const int lotCount = std::max(plan.demo ? 8 : 1, int(std::lround(regular / 22.0)));
    QVector<Lot> lots(lotCount);
    for (int i = 0; i < lotCount; ++i) {
        // The remainder goes one each to the first lots: 103 over 5 gives 21, 21, 21, 20, 20.
        lots[i].size = regular / lotCount + (i < regular % lotCount ? 1 : 0);
    }
    for (int i = 0; i < lotCount; ++i) {
        // Makes the sizes uneven without changing their sum, which must stay equal to the animals
        // planned. Less than a third is moved, at most 5 out of 20, so no lot is emptied or turned
        // negative.
        const int move = rng_.below(std::max(1, lots[i].size / 3));
        const int j = rng_.below(lotCount);
        lots[i].size -= move;
        lots[j].size += move;
    }
    for (int i = 0; i < lotCount; ++i) {
        lots[i].destination = plan.demo && i < 8
                                  ? kLotDestinations[i]
                                  : weighted(rng_, kLotDestinations, kLotDestinationWeights);
    }
    if (plan.demo) {
        Lot unclassified;
        unclassified.size = 3;
        unclassified.nullClassification = true;
        unclassified.destination = kLotDestinations[0];
        Lot untypified;
        untypified.size = 2;
        untypified.noTypification = true;
        untypified.destination = kLotDestinations[4];
        lots.insert(1, unclassified);
        // Index 3 counts the lot just inserted, so the untypified lot follows the second regular
        // one.
        lots.insert(3, untypified);
    }
    // Empty lots arise when there are fewer regular animals than lots. They go before ids and
    // sequence numbers are handed out, so neither gets a gap.
    lots.erase(std::remove_if(lots.begin(), lots.end(), [](const Lot& l) { return l.size <= 0; }),
               lots.end());
    for (Lot& lot : lots) {
        lot.id = nextLot_++;
        const qint64 order = nextOrder_++;
        const Owner& owner = owners_[rng_.below(owners_.size())];
        const qint64 farm = owner.farms[rng_.below(owner.farms.size())];
        // The number runs per company, so lines of one company share a sequence.
        const int sequence = ++lotSequence_[plan.company];
        lot.ownerIbge = owner.ibge;
        put(st_->ordem, order, plan.company, plan.lineId, 30000 + order,
            dbText(day.addDays(-rng_.between(3, 12))), lot.size);
        // The lot refers to its purchase order, which is therefore written first.
        put(st_->lote, lot.id, order, sequence, dayText, lot.destination, owner.id, farm, lot.size);
    }

    // Chambers of every animal: side A fills the line's chambers in slaughter order; side B
    // hangs with side A unless it went to another rail or to the side-B-only chamber.
    const int extra = plan.demo ? 2 : 0; // the last two animals: inactive and holding chamber
    const int regularAnimals = animals - extra;
    const int aCount = plan.aChambers.size();
    // The last A chamber shares its animals with the side-B-only chamber; -1 matches no chamber
    // when the line has none.
    const int bOnlyNeighbour = plan.bOnlyChamber >= 0 ? plan.aChambers.last() : -1;
    // A -1 for side B means it has no address of its own and hangs with side A.
    QVector<int> chamberA(animals), chamberB(animals, -1), railA(animals), railB(animals, -1);
    QHash<int, int> animalsIn;
    for (int pos = 0; pos < animals; ++pos) {
        if (plan.demo && pos == animals - 1) {
            chamberA[pos] = plan.holdingChamber;
        } else if (plan.demo && pos == animals - 2) {
            chamberA[pos] = plan.inactiveChamber;
        } else {
            // Splits the regular animals into equal consecutive blocks: with 300 animals and 4
            // chambers, position 74 gives chamber 0 and position 75 gives chamber 1. The product
            // is taken in 64 bits so it cannot overflow.
            chamberA[pos] = plan.aChambers[int(qint64(pos) * aCount / regularAnimals)];
        }
        railA[pos] = rng_.below(chambers_[chamberA[pos]].addresses.size());
        // The count of animals already there is even for the first, third, fifth and so on, so
        // every second animal sends its side B to the side-B-only chamber.
        if (chamberA[pos] == bOnlyNeighbour && animalsIn.value(chamberA[pos]) % 2 == 0) {
            chamberB[pos] = plan.bOnlyChamber;
        } else if (rng_.chance(0.25)) {
            chamberB[pos] = chamberA[pos];
        }
        if (chamberB[pos] >= 0) {
            railB[pos] = rng_.below(chambers_[chamberB[pos]].addresses.size());
        }
        // Counts animals, not halves: one with both halves in the same chamber counts once.
        // openingFor() relies on this count to divide the animals between two openings.
        ++animalsIn[chamberA[pos]];
        if (chamberB[pos] >= 0 && chamberB[pos] != chamberA[pos]) {
            ++animalsIn[chamberB[pos]];
        }
    }

    // Chamber openings, in the order the chambers were loaded. On the demo line chamber 1
    // matures and chamber 2 does not, chamber 2's opening names no employee, chamber 3 is
    // opened twice with different closing times, and on the demo day chamber 4 is still open.
    QVector<int> loadOrder = plan.aChambers;
    for (int c : {plan.bOnlyChamber, plan.inactiveChamber, plan.holdingChamber}) {
        if (c >= 0) {
            loadOrder << c;
        }
    }
    QHash<int, QVector<Opening>> openings;
    int order = 0;
    for (int c : loadOrder) {
        // A chamber without animals gets no opening, and no half will ask for one.
        if (animalsIn.value(c) == 0) {
            continue;
        }
        // The three chambers appended above are looked up as -1 unless also listed as A chambers,
        // so the special cases by index pass them by.
        const int aIndex = plan.aChambers.indexOf(c);
        // Two animals are the minimum that leaves one for each opening.
        const bool twice = plan.demo && aIndex == 2 && animalsIn.value(c) >= 2;
        const bool stillOpen = plan.demo && demoDay && aIndex == 3;
        const bool noEmployee = plan.demo && aIndex == 1;
        // Drawn even where the demo line overrides it, and once per chamber, so both openings of a
        // chamber mature alike.
        bool maturation = rng_.chance(0.3);
        if (plan.demo && aIndex == 0) {
            maturation = true;
        } else if (plan.demo && aIndex == 1) {
            maturation = false;
        }
        for (int k = 0; k < (twice ? 2 : 1); ++k) {
            Opening o;
            o.id = nextOpening_++;
            o.maturation = maturation;
            // Times are minutes from midnight. The third chamber loaded (order 2) opens from 430,
            // which is 7:10, and closes from 1800, which is 6:00 the next day; a second opening
            // starts from 13:10.
            const int opened = k == 0 ? 360 + order * 35 + rng_.below(10) : 790 + rng_.below(20);
            int closed =
                k == 0 ? 1440 + 300 + order * 30 + rng_.below(20) : 1440 + 600 + rng_.below(30);
            // The first closing moves to between 4:40 and 4:50 the next day, well before the
            // second one from 10:00.
            if (twice && k == 0) {
                closed = 1440 + 280 + rng_.below(10);
            }
            // Collection starts 50 to 80 minutes before closing and ends 5 to 15 before it, so the
            // window lasts at least 35 minutes.
            o.collectStart = closed - rng_.between(50, 80);
            o.collectEnd = closed - rng_.between(5, 15);
            const qint64 employee = noEmployee ? 0 : employees_[rng_.below(employees_.size())];
            if (stillOpen) {
                // A chamber still open has no collection times yet; the -1 leaves them empty here
                // and also leaves its readings without a time.
                o.collectStart = o.collectEnd = -1;
            }
            put(st_->abertura, o.id, chambers_[c].id, plan.lineId, dayText, dbText(day, opened),
                stillOpen ? QString() : dbText(day, closed),
                o.collectStart < 0 ? QString() : dbText(day, o.collectStart),
                o.collectEnd < 0 ? QString() : dbText(day, o.collectEnd), o.maturation ? 1 : 0,
                employee ? OptId(employee) : std::nullopt);
            openings[c] << o;
        }
        ++order;
    }
    // Which opening a half belongs to: a chamber opened twice took its first animals in the
    // first opening.
    QHash<int, int> seenIn;
    // Each call counts one more animal for the chamber, so it must be made exactly once per animal
    // and distinct chamber, in slaughter order. With 5 animals and two openings, the first (5 + 1)
    // / 2 = 3 get the first opening and the rest the second. The reference stays valid because
    // openings gains no entries from here on.
    auto openingFor = [&](int chamber) -> const Opening& {
        const QVector<Opening>& list = openings[chamber];
        const int seen = seenIn[chamber]++;
        return list[list.size() == 2 && seen >= (animalsIn.value(chamber) + 1) / 2 ? 1 : 0];
    };

    // The animals.
    int pos = 0;
    // The position runs on across lots and indexes the chamber arrays, so the lot sizes must add
    // up to the number of animals.
    for (const Lot& lot : lots) {
        for (int inLot = 0; inLot < lot.size; ++inLot, ++pos) {
            const qint64 id = nextAnimal_++;
            // The first animals carry the planted cases; random exceptions spare them.
            const bool planted = pos < kPlantedAnimals;
            // Spreads slaughter evenly over ten hours from 6:00: animal 150 of 300 falls at minute
            // 660, which is 11:00.
            const int slaughterMinute = 360 + int(qint64(pos) * 600 / std::max(1, animals));
            const QString slaughterTime = dbText(day, slaughterMinute);

            // Identification: most animals are traced (DIA, SISBOV number).
            OptId dia;
            // Position 1 is the planted untraced animal; the other planted ones are always traced,
            // and about 8% of the rest are not.
            if (pos != 1 && (planted || !rng_.chance(0.08))) {
                dia = nextDia_++;
                put(st_->dia, *dia,
                    QStringLiteral("105%1%2")
                        .arg(lot.ownerIbge, 2, 10, QLatin1Char('0'))
                        .arg(rng_.next() % 10000000000ULL, 10, 10, QLatin1Char('0')),
                    dbText(day.addDays(-rng_.between(200, 900))), rng_.chance(0.03) ? 1 : 0);
            }
            const QString brinco = QString::number(100000 + rng_.below(900000));

            // Typification of both halves; some carcasses go to rendering.
            const bool typified = !lot.noTypification && (planted || !rng_.chance(0.02));
            const bool condemned = !planted && rng_.chance(0.005);
            // Position 0 plants a carcass with only side A going to rendering; a condemned one
            // loses both halves.
            bool graxaria[2] = {condemned || pos == 0, condemned};
            OptId typification[2];
            // An untypified animal keeps 8 teeth, which rules it out for the Hilton quota below.
            int denticao = 8;
            if (typified) {
                const char* sexo = rng_.chance(0.75) ? "M" : "F";
                denticao = 2 * rng_.below(5);
                const int acabamento = rng_.between(1, 5);
                // Both halves start from one weight and differ from it by at most 2 each, so they
                // look like a pair.
                const double peso = 110.0 + rng_.below(5000) / 100.0;
                for (int side : {kSideA, kSideB}) {
                    typification[side] = nextTypification_++;
                    put(st_->tipificacao, *typification[side], sexo, denticao, acabamento,
                        std::round((peso + rng_.unit() * 4.0 - 2.0) * 100.0) / 100.0,
                        graxaria[side] ? 1 : 0, graxaria[side] ? "GRAX" : nullptr);
                }
            } else {
                // The rendering mark is stored on the typification row, so without one the halves
                // must not be treated as rendered later.
                graxaria[kSideA] = graxaria[kSideB] = false;
            }

            // Where the halves hang, and their pH readings.
            const int chamber[2] = {chamberA[pos],
                                    chamberB[pos] >= 0 ? chamberB[pos] : chamberA[pos]};
            // Zero marks a side B without its own address and is written as null.
            const qint64 address[2] = {
                chambers_[chamberA[pos]].addresses[railA[pos]],
                chamberB[pos] >= 0 ? chambers_[chamberB[pos]].addresses[railB[pos]] : 0};
            const Opening* opening[2] = {&openingFor(chamber[kSideA]), nullptr};
            // Halves in one chamber share the opening; a second call would count the animal twice.
            opening[kSideB] =
                chamber[kSideB] == chamber[kSideA] ? opening[kSideA] : &openingFor(chamber[kSideB]);
            const bool noReadings = !planted && rng_.chance(0.01);
            // Position 9 plants an animal read on side A only.
            bool hasReading[2] = {!noReadings, !noReadings && pos != 9};
            double ph[2];
            // Positions 8 and 5 fix a very high and a very low reading; side B then stays within
            // about 0.08 of side A.
            ph[kSideA] = pos == 8 ? 6.35 : pos == 5 ? 5.45 : randomPh(rng_);
            ph[kSideB] = std::clamp(
                std::round((ph[kSideA] + (rng_.unit() - 0.5) * 0.16) * 100.0) / 100.0, 5.40, 6.40);

            // Anomalies: planted ones, random ones, and a pH anomaly for a half out of the
            // lot destination's range.
            QVector<Anomaly> anomalies;
            plantedAnomalies(pos, anomalies);
            if (rng_.chance(0.10)) {
                const int count = rng_.chance(0.2) ? 2 : 1;
                for (int k = 0; k < count; ++k) {
                    anomalies << randomAnomaly(rng_);
                }
            }
            bool phOk[2];
            for (int side : {kSideA, kSideB}) {
                // A half without a reading counts as within range here, though it loses most
                // destinations further down.
                phOk[side] = !hasReading[side] ||
                             admits(lot.destination, ph[side], opening[side]->maturation);
                const bool alreadyThere =
                    std::any_of(anomalies.begin(), anomalies.end(), [&](const Anomaly& a) {
                        // Without bandBySide one pH anomaly covers both halves, so side B adds
                        // none when side A already has one.
                        return qstrcmp(a.point, "PH") == 0 && (a.side == side || !plan.bandBySide);
                    });
                if (!phOk[side] && !alreadyThere) {
                    anomalies.push_back({"PH", "NE", side, 8});
                }
            }
            bool disqualified[2] = {false, false};
            // Points into anomalies, so nothing may be appended after this. Planted findings come
            // first in the list, then random ones, then the pH check's, and the earliest
            // disqualifying one supplies the animal's result and reason.
            const Anomaly* firstDisqualifying = nullptr;
            for (const Anomaly& a : anomalies) {
                if (disqualifies(a)) {
                    for (int side : {kSideA, kSideB}) {
                        if (!plan.bandBySide || a.side == side) {
                            disqualified[side] = true;
                        }
                    }
                    if (!firstDisqualifying) {
                        firstDisqualifying = &a;
                    }
                }
            }

            // Destinations each half conforms to.
            // Europe takes traced animals only, the Hilton quota young ones (four teeth at
            // most).
            DestinationSet eligible = ~0u;
            if (!dia) {
                eligible &= ~((1u << (kDestinationUE - 1)) | (1u << (kDestinationHL - 1)));
            }
            if (denticao > 4) {
                eligible &= ~(1u << (kDestinationHL - 1));
            }
            DestinationSet conform[2];
            for (int side : {kSideA, kSideB}) {
                const DestinationSet mi = 1u << (kDestinationMI - 1);
                // The order matters: rendering leaves no destination at all, even for a
                // disqualified half. Disqualification or a missing reading leaves only
                // kDestinationMI.
                if (graxaria[side]) {
                    conform[side] = 0;
                } else if (disqualified[side] || !hasReading[side]) {
                    conform[side] = mi;
                } else {
                    conform[side] = admittedSet(ph[side], opening[side]->maturation) & eligible;
                }
            }
            if (!plan.bandBySide) {
                // A shared band conforms only to what both halves allow: 1, 2 and 3 on one side
                // with 1 and 3 on the other leaves 1 and 3. One rendered half thus empties the
                // set.
                conform[kSideA] = conform[kSideB] = conform[kSideA] & conform[kSideB];
            }

            // The destination after the pH check, and the final one.
            OptId procedenciaPh;
            // Without any reading the pH check has no outcome and the column stays null.
            if (hasReading[kSideA] || hasReading[kSideB]) {
                DestinationSet byPh = ~0u;
                for (int side : {kSideA, kSideB}) {
                    if (hasReading[side]) {
                        byPh &= admittedSet(ph[side], opening[side]->maturation);
                    }
                }
                if (phOk[kSideA] && phOk[kSideB]) {
                    // When both halves fit, 60% leave the column null and the others repeat the
                    // lot's destination.
                    procedenciaPh = rng_.chance(0.6) ? std::nullopt : OptId(lot.destination);
                } else {
                    // Takes the best destination that admits each half read, by pH alone, or none
                    // if no destination does.
                    procedenciaPh = best(byPh);
                }
            }
            const bool anyGraxaria = graxaria[kSideA] || graxaria[kSideB];
            const bool anyDisqualified = disqualified[kSideA] || disqualified[kSideB];
            // Always holds a value: kDestinationMI after rendering or disqualification, otherwise
            // the pH outcome or, lacking one, the lot's destination.
            OptId procedenciaFinal = anyGraxaria || anyDisqualified
                                         ? OptId(kDestinationMI)
                                         : OptId(procedenciaPh.value_or(lot.destination));
            // Plants an animal whose final destination differs from the one after the pH check; it
            // has to come after both were worked out.
            if (pos == 10) {
                procedenciaPh = kDestinationCH;
                procedenciaFinal = kDestinationMI;
            }
            OptId procedenciaCamara[2], procedenciaClassFinal[2];
            for (int side : {kSideA, kSideB}) {
                if (side == kSideB && !plan.bandBySide) {
                    continue;
                }
                if (rng_.chance(0.8)) {
                    // Can still be null when the half conforms to nothing, unlike the class
                    // destination below, which falls back to kDestinationMI.
                    procedenciaCamara[side] = best(conform[side]);
                }
                if (rng_.chance(0.5)) {
                    procedenciaClassFinal[side] = best(conform[side]).value_or(kDestinationMI);
                }
            }

            // Classification of the animal.
            const char* resultado = nullptr;
            const char* motivo = nullptr;
            const bool unclassified =
                lot.nullClassification || pos == 12 || (!planted && rng_.chance(0.02));
            // The branches run in order of precedence: an untraced animal is "NR" with "SIS" even
            // if it also has a disqualifying anomaly. An unclassified one keeps both result and
            // reason null.
            if (unclassified) {
            } else if (!dia) {
                resultado = "NR";
                motivo = "SIS";
            } else if (firstDisqualifying) {
                resultado = firstDisqualifying->result;
                motivo = reasonSigla(firstDisqualifying->code);
            } else if (anyGraxaria) {
                resultado = "NE";
                motivo = "GRX";
            } else if (*procedenciaFinal == kDestinationMI) {
                resultado = "NE";
                motivo = phOk[kSideA] && phOk[kSideB] ? nullptr : "PHE";
            } else {
                resultado = "EX";
            }

            // The animal's row goes first because the destination, reading and anomaly rows below
            // carry its id.
            put(st_->registro, id, lot.id, plan.company, dia, dayText, pos + 1, brinco, resultado,
                motivo, typification[kSideA], typification[kSideB], address[kSideA],
                address[kSideB] ? OptId(address[kSideB]) : std::nullopt, procedenciaCamara[kSideA],
                procedenciaCamara[kSideB], procedenciaClassFinal[kSideA],
                procedenciaClassFinal[kSideB], procedenciaPh, procedenciaFinal);

            for (int side : {kSideA, kSideB}) {
                if (side == kSideB && !plan.bandBySide) {
                    // With a shared band both sets are equal, so one pass under "AB" is enough.
                    break;
                }
                for (int d : kByPriority) {
                    if (conform[side] & (1u << (d - 1))) {
                        put(st_->registroDestino, id, bandLabel[side], d);
                    }
                }
            }
            // Readings are stored per half even where the band is shared; side B takes its number
            // from the plan.
            for (int side : {kSideA, kSideB}) {
                if (!hasReading[side]) {
                    continue;
                }
                const Opening& o = *opening[side];
                // Falls inside the collection window of the opening the half belongs to.
                const OptId readingTime =
                    o.collectStart < 0
                        ? std::nullopt
                        : OptId(o.collectStart +
                                rng_.below(std::max(1, o.collectEnd - o.collectStart)));
                // The verdict uses the same test as phOk, so an "NE" reading always comes with a
                // pH anomaly for its band.
                put(st_->leitura, nextReading_++, o.id, id, side == kSideA ? 1 : plan.sideBReading,
                    ph[side], admits(lot.destination, ph[side], o.maturation) ? "EX" : "NE",
                    lot.destination,
                    readingTime ? dbText(day, int(*readingTime), rng_.below(60)) : QString());
            }
            // Every entry becomes a row of its own, so the code planted twice at position 8 is
            // stored twice.
            for (const Anomaly& a : anomalies) {
                put(st_->anomalia, nextAnomaly_++, id, a.point, a.result, bandLabel[a.side], a.code,
                    slaughterTime);
            }
        }
    }
}

} // namespace erpdb::detail
