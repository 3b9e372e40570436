// Fixed master data and the random source of the demo data set. Everything the generator
// draws comes from SplitMix64 in a fixed order, so a seed always gives the same data.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace demodata::detail
{

// Supplies the random source, the date-time text and the master tables from which a demo slaughter
// day is built. The day's code shares one generator by reference, so adding, dropping or
// reordering a draw changes whatever is drawn after it. The tables hang together by ids, codes and
// row positions rather than by pointers: demoday.cpp turns a destination id into a row index and a
// bit, and looks up reasons and control points by code. Editing a row can therefore change both
// the drawn data and the verdicts.
class SplitMix64
{
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        // The state moves on before it is mixed, so a seed of 0 works like any other. The unsigned
        // addition wraps by design.
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A whole number in [0, n), n > 0.
    int below(int n) { return int(((next() >> 32) * std::uint64_t(n)) >> 32); }
    // Both ends are included and hi must not be below lo: between(3, 12) draws below(10), 0 to 9,
    // and gives 3 to 12.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // A number in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Takes one draw whatever p is. The comparison is strict, so 0 never succeeds and 1 always
    // does.
    bool chance(double p) { return unit() < p; }
    // Returns a reference into the caller's table, not a copy. Rows are equally likely, so
    // repeating an entry makes its value more frequent.
    template <class T, std::size_t N> const T& pick(const T (&items)[N])
    {
        return items[below(int(N))];
    }

private:
    // The whole state of the sequence: a copied generator would repeat the same draws, which is
    // why LineDay keeps a reference.
    std::uint64_t state_;
};

// The database's text form of a date-time.
inline QString dbText(const QDate& day, int minutesAfterMidnight = 0, int seconds = 0)
{
    // Minutes past 1439 run into later days: 1740 gives the next day at 05:00. Minutes must not be
    // negative, and seconds are not carried over, so they must stay within 0 to 59.
    const QDate d = day.addDays(minutesAfterMidnight / 1440);
    const int m = minutesAfterMidnight % 1440;
    // Zero padding keeps the fields at fixed width, so the texts sort in time order.
    return QStringLiteral("%1 %2:%3:%4")
        .arg(d.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(m / 60, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

struct City {
    const char* name;
    const char* uf;
    int ibge; // state code, the start of a SISBOV number
};

// Rows with the same uf must carry the same state code.
inline constexpr City kCities[] = {
    {"Campo Grande", "MS", 50},
    {"Dourados", "MS", 50},
    {"Três Lagoas", "MS", 50},
    {"Aquidauana", "MS", 50},
    {"Coxim", "MS", 50},
    {"Cuiabá", "MT", 51},
    {"Rondonópolis", "MT", 51},
    {"Barra do Garças", "MT", 51},
    {"Cáceres", "MT", 51},
    {"Juara", "MT", 51},
    {"Araguaína", "TO", 17},
    {"Gurupi", "TO", 17},
    {"Paraíso do Tocantins", "TO", 17},
    {"Rio Verde", "GO", 52},
    {"Jataí", "GO", 52},
    {"Mineiros", "GO", 52},
    {"São Miguel do Araguaia", "GO", 52},
    {"Marabá", "PA", 15},
    {"Redenção", "PA", 15},
    {"Xinguara", "PA", 15},
    {"Ji-Paraná", "RO", 11},
    {"Ariquemes", "RO", 11},
    {"Araçatuba", "SP", 35},
    {"Presidente Prudente", "SP", 35},
    {"Uberaba", "MG", 31},
    {"Montes Claros", "MG", 31},
};

inline constexpr const char* kFirstNames[] = {
    "José",    "João",    "Antônio", "Francisco", "Carlos",    "Paulo",     "Pedro",   "Lucas",
    "Luiz",    "Marcos",  "Luís",    "Gabriel",   "Rafael",    "Daniel",    "Marcelo", "Bruno",
    "Eduardo", "Felipe",  "Rodrigo", "Sebastião", "Valdir",    "Maria",     "Ana",     "Francisca",
    "Antônia", "Adriana", "Juliana", "Márcia",    "Fernanda",  "Patrícia",  "Aline",   "Sandra",
    "Camila",  "Cláudia", "Helena",  "Luciana",   "Rosângela", "Aparecida", "Odete",   "Tereza",
};

inline constexpr const char* kSurnames[] = {
    "Silva",   "Santos",     "Oliveira", "Souza",     "Rodrigues",  "Ferreira", "Alves",
    "Pereira", "Lima",       "Gomes",    "Costa",     "Ribeiro",    "Martins",  "Carvalho",
    "Almeida", "Lopes",      "Soares",   "Fernandes", "Vieira",     "Barbosa",  "Rocha",
    "Dias",    "Nascimento", "Andrade",  "Moreira",   "Nunes",      "Marques",  "Machado",
    "Mendes",  "Freitas",    "Cardoso",  "Ramos",     "Gonçalves",  "Santana",  "Teixeira",
    "Azevedo", "Queiroz",    "Prado",    "Arruda",    "Figueiredo",
};

// The repeats are weights: a uniform pick gives Fazenda four times in seven.
inline constexpr const char* kFarmKinds[] = {"Fazenda",  "Fazenda", "Fazenda", "Fazenda",
                                             "Estância", "Sítio",   "Chácara"};

inline constexpr const char* kFarmNames[] = {
    "Santa Luzia",   "Boa Vista",     "São José",
    "Três Irmãos",   "Bela Vista",    "Santa Fé",
    "Esperança",     "Primavera",     "Água Limpa",
    "Barreiro",      "Ouro Verde",    "Santo Antônio",
    "São Francisco", "Pantanal",      "Serra Azul",
    "Campo Alegre",  "Rio Claro",     "Santa Rita",
    "Paraíso",       "Recanto Verde", "Nossa Senhora Aparecida",
    "Sete Lagoas",   "Capão Bonito",  "Boa Esperança",
    "Vale do Sol",   "Palmeiras",     "Cachoeira",
    "Jatobá",        "Buriti",        "Piratininga",
    "Santa Helena",  "Lagoa Dourada", "Morro Alto",
    "São Sebastião",
};

inline constexpr const char* kCompanySuffixes[] = {"Agropecuária", "Pecuária", "Agropastoril"};

// Destinations: id, code, description, active, type, priority (0: none), traceability class,
// pH bounds (0: open), pH bounds with maturation (0: open).
struct Destination {
    // Must equal the row's position plus one, because destination() reads kDestinations[id - 1];
    // it also sets the bit in a DestinationSet.
    int id;
    const char* sigla;
    const char* descricao;
    int ativo;
    const char* tipo;
    // The shown classification follows the separate list kByPriority, not this field, so a changed
    // priority or active flag must be carried over there.
    int prioridade;
    const char* classificacao;
    // Bounds are inclusive. An opening with maturation uses only the second pair: for HL, pH 5.45
    // fails the plain minimum of 5.50 but passes with maturation, where the minimum is open.
    double minimo, limite, minimoMaturado, limiteMaturado;
};

inline constexpr Destination kDestinations[] = {
    {1, "UE", "União Europeia", 1, "P", 1, "UE", 5.40, 5.80, 5.40, 5.90},
    {2, "HL", "Cota Hilton", 1, "P", 2, "HILTON", 5.50, 5.80, 0, 5.95},
    {3, "CH", "Chile", 1, "P", 3, "CHILE", 5.50, 0, 5.50, 0},
    {4, "RU", "Rússia", 1, "P", 4, "RUSSIA", 0, 6.00, 0, 0},
    {5, "CN", "China", 1, "P", 5, "CHINA", 5.50, 6.20, 5.60, 0},
    {6, "AS", "Arábia Saudita (Halal)", 1, "P", 0, "HALAL", 0, 6.10, 0, 6.20},
    {7, "EG", "Egito", 1, "P", 7, nullptr, 0, 6.20, 0, 6.20},
    {8, "MI", "Mercado Interno", 1, "P", 9, "MI", 0, 0, 0, 0},
    {9, "IR", "Irã", 0, "P", 8, "IRA", 0, 6.00, 0, 6.00},
    {10, "IND", "Industrialização", 1, "I", 10, nullptr, 0, 0, 0, 0},
};
inline constexpr int kDestinationUE = 1;
inline constexpr int kDestinationHL = 2;
// The fallback for disqualified or unread halves; its row has no pH bounds, so every reading is
// admitted.
inline constexpr int kDestinationMI = 8;
inline constexpr int kDestinationCH = 3;
// Lot destinations on a busy day, in the proportions a plant sees them (ids, weights).
inline constexpr int kLotDestinations[] = {1, 2, 3, 4, 5, 6, 7, 8};
// Paired by position with kLotDestinations. A draw of 45 passes 30 and 12, leaving 3, which is
// below 14 and picks id 3.
inline constexpr int kLotDestinationWeights[] = {30, 12, 14, 10, 18, 6, 4, 6};

struct Reason {
    int codigo;
    const char* sigla;
    const char* descricao;
};

// Codes have gaps, so reasonSigla() searches by codigo and returns null for a code without a row.
inline constexpr Reason kReasons[] = {
    {1, "CRU", "Contaminação por conteúdo ruminal"},
    {2, "CGI", "Contaminação por conteúdo gastrointestinal"},
    {3, "CFE", "Contaminação fecal"},
    {4, "HEM", "Hematoma"},
    {5, "ABS", "Abscesso"},
    {6, "CIS", "Cisticercose"},
    {7, "TUB", "Lesão sugestiva de tuberculose"},
    {8, "PHE", "pH elevado"},
    {9, "CON", "Contusão"},
    {10, "FRA", "Fratura"},
    {11, "ART", "Artrite"},
    {12, "PEL", "Contaminação por pelos"},
    {13, "LEI", "Contaminação por leite"},
    {14, "BIL", "Contaminação biliar"},
    {15, "DEN", "Dentição fora do padrão"},
    {16, "ACA", "Acabamento de gordura insuficiente"},
    {17, "EOS", "Eosinofilia"},
    {20, "SIS", "Animal sem documentação SISBOV"},
};
// Codes that anomalies still carry although they have left the reasons table.
inline constexpr int kRetiredReasons[] = {31, 45};

struct ControlPoint {
    const char* codigo;
    const char* descricao;
    // An anomaly disqualifies when its result is not EX and its point's order is below 7, so CAM
    // and later active points do not.
    int ordem;
    // With 0 here ordemOf() returns 0 instead of ordem; that is still below 7, so a LAV anomaly
    // can disqualify.
    int ativo;
};

inline constexpr ControlPoint kControlPoints[] = {
    {"REC", "Recepção e currais", 1, 1},
    {"ABT", "Abate e sangria", 2, 1},
    {"ESF", "Esfola", 3, 1},
    {"EVI", "Evisceração", 4, 1},
    {"DIF", "Departamento de Inspeção Final", 5, 1},
    {"TOA", "Toalete", 6, 1},
    {"CAM", "Câmara de resfriamento", 7, 1},
    {"PH", "Medição de pH", 8, 1},
    {"DES", "Desossa", 9, 1},
    {"DEP", "Depósito e expedição", 10, 1},
    // retired: still in anomalies, no longer in the view
    {"LAV", "Lavagem de carcaças", 6, 0},
};

} // namespace demodata::detail
