#include "calc/response.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <string>

namespace crossover {
namespace {

// ---- Polynomials in s and the rational functions they make ----

// Coefficients of s^0, s^1, ...: a resistor's admittance is {1/R, 0}, a capacitor's {0, C}.
template <std::size_t N> using Polynomial = std::array<double, N>;

template <std::size_t A, std::size_t B>
constexpr Polynomial<std::max(A, B)> add(const Polynomial<A>& a, const Polynomial<B>& b) {
    Polynomial<std::max(A, B)> sum{};
    for (std::size_t i = 0; i < A; ++i) {
        sum[i] += a[i];
    }
    for (std::size_t i = 0; i < B; ++i) {
        sum[i] += b[i];
    }
    return sum;
}

template <std::size_t A, std::size_t B>
constexpr Polynomial<A + B - 1> multiply(const Polynomial<A>& a, const Polynomial<B>& b) {
    Polynomial<A + B - 1> product{};
    for (std::size_t i = 0; i < A; ++i) {
        for (std::size_t j = 0; j < B; ++j) {
            product[i + j] += a[i] * b[j];
        }
    }
    return product;
}

template <std::size_t N> constexpr Polynomial<N - 1> derivative(const Polynomial<N>& p) {
    Polynomial<N - 1> slope{};
    for (std::size_t i = 1; i < N; ++i) {
        slope[i - 1] = static_cast<double>(i) * p[i];
    }
    return slope;
}

// A cell's transfer (and the buffer's) as numerator over denominator: with a feed resistance the
// cell's determinant can reach the third order; every numerator is at most second order.
constexpr std::size_t NumeratorTerms = 3;
constexpr std::size_t DenominatorTerms = 4;
struct Rational {
    Polynomial<NumeratorTerms> numerator;
    Polynomial<DenominatorTerms> denominator;
};

// omega^0 ... omega^3 at one frequency: enough for any polynomial here.
using Powers = std::array<double, DenominatorTerms>;

Powers powersAt(double frequency) {
    const double omega = 2.0 * std::numbers::pi * frequency;
    return {1.0, omega, omega * omega, omega * omega * omega};
}

// p(j omega) for a polynomial of N terms whose coefficients lie `stride` apart: the powers of j
// cycle through 1, j, -1, -j.
template <std::size_t N>
std::complex<double> valueAt(const double* coefficients, std::size_t stride, const Powers& omega) {
    static_assert(N <= DenominatorTerms);
    constexpr std::size_t PowersOfJ = 4;
    double real = 0.0;
    double imaginary = 0.0;
    for (std::size_t i = 0; i < N; ++i) {
        const double term = coefficients[i * stride] * omega[i];
        switch (i % PowersOfJ) {
        case 0:
            real += term;
            break;
        case 1:
            imaginary += term;
            break;
        case 2:
            real -= term;
            break;
        default:
            imaginary -= term;
            break;
        }
    }
    return {real, imaginary};
}

template <std::size_t N> std::complex<double> valueAt(const Polynomial<N>& p, const Powers& omega) {
    return valueAt<N>(p.data(), 1, omega);
}

// a b written out: the library's product also rescues infinities and NaNs, a branch that keeps
// the compiler from working on several of the band's builds at once.
std::complex<double> times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// a / b without the library's general complex division.
std::complex<double> divide(std::complex<double> a, std::complex<double> b) {
    return times(a, std::conj(b)) / std::norm(b);
}

// A transfer function's value at s = j omega and its slope dH/ds there, which the group delay
// needs; a cascade multiplies them by the product rule.
struct Point {
    std::complex<double> value;
    std::complex<double> slope;
};

Point operator*(const Point& a, const Point& b) {
    return {a.value * b.value, a.slope * b.value + a.value * b.slope};
}

Point operator+(const Point& a, const Point& b) {
    return {a.value + b.value, a.slope + b.slope};
}

Point pointAt(const Rational& r, const Powers& omega) {
    const auto n = valueAt(r.numerator, omega);
    const auto d = valueAt(r.denominator, omega);
    const auto dn = valueAt(derivative(r.numerator), omega);
    const auto dd = valueAt(derivative(r.denominator), omega);
    return {divide(n, d), divide(dn * d - n * dd, d * d)};
}

// ---- The circuit's pieces ----

// The cell by nodal analysis, with Y1 .. Y4 the admittances of first, second, atOutput and
// toGround and the output following node B (V_out = V_B):
//   node A: Y1 (V_in - V_A) + (Y2 + Y3) (V_B - V_A) = 0
//   node B: Y2 (V_A - V_B) - Y4 V_B = 0
// By Cramer's rule V_B / V_in = Y1 Y2 / det, det = (Y1 + Y2 + Y3)(Y2 + Y4) - Y2 (Y2 + Y3)
// = Y1 Y2 + Y4 (Y1 + Y2 + Y3). A feed resistance in series with the first part makes that
// branch's admittance y1 / (1 + feed y1); numerator and determinant are multiplied through by
// (1 + feed y1), so every term stays a polynomial in s.
Rational cellRational(const CellParts& cell) {
    const auto resistor = [](double ohms) { return Polynomial<2>{1.0 / ohms, 0.0}; };
    const auto capacitor = [](double farads) { return Polynomial<2>{0.0, farads}; };
    const bool highPass = cell.kind == FilterKind::HighPass;
    const auto series = highPass ? capacitor : resistor;
    const auto shunt = highPass ? resistor : capacitor;
    const Polynomial<2> y1 = series(cell.first);
    const Polynomial<2> y2 = series(cell.second);
    const Polynomial<2> y3 = shunt(cell.atOutput);
    const Polynomial<2> y4 = shunt(cell.toGround);
    const Polynomial<2> feedFactor =
        add(Polynomial<1>{1.0}, multiply(Polynomial<1>{cell.feed}, y1));

    const Polynomial<3> numerator = multiply(y1, y2);
    const Polynomial<3> atNodeA = add(y1, multiply(feedFactor, add(y2, y3)));
    return {numerator, add(numerator, multiply(y4, atNodeA))};
}

// The inverting input buffer with an ideal op-amp: the inverting input is a virtual ground, so
// V_in / Rin + V_out (1/Rf + s Cf) = 0 and V_out / V_in = -1 / (Rin / Rf + s Rin Cf).
Rational bufferRational(const BufferParts& buffer) {
    return {{-1.0, 0.0, 0.0}, {buffer.rin / buffer.rf, buffer.rin * buffer.cf, 0.0, 0.0}};
}

using SectionCells = std::array<CellParts, CellsPerSection>;

// A section's two cells as built: the typed component is both series parts of each cell, a and b
// the first cell's other two parts, c and d the second's. Only the first High cell has a feed.
SectionCells sectionCells(const SectionParts& parts, const BufferParts& buffer) {
    const FilterKind kind = filterKind(parts.id);
    const double feed = parts.id == SectionId::HighPass ? buffer.rs : 0.0;
    const auto& out = parts.outputs;
    return {CellParts{kind, parts.component, parts.component, out[0], out[1], feed},
            CellParts{kind, parts.component, parts.component, out[2], out[3], 0.0}};
}

// The whole filter, every cell of every section with parts, as rational functions.
struct CompiledFilter {
    Rational buffer;
    std::array<std::optional<std::array<Rational, CellsPerSection>>, SectionCount> sections;
};

using FilterCells = std::array<std::optional<SectionCells>, SectionCount>;

FilterCells filterCells(const FilterParts& parts) {
    FilterCells cells;
    for (std::size_t i = 0; i < SectionCount; ++i) {
        if (parts.sections[i]) {
            cells[i] = sectionCells(*parts.sections[i], parts.buffer);
        }
    }
    return cells;
}

CompiledFilter compile(const FilterCells& cells, const BufferParts& buffer) {
    CompiledFilter filter{bufferRational(buffer), {}};
    for (std::size_t i = 0; i < SectionCount; ++i) {
        if (cells[i]) {
            filter.sections[i] = {cellRational((*cells[i])[0]), cellRational((*cells[i])[1])};
        }
    }
    return filter;
}

// The sections each way passes through after the buffer, in the order the signal meets them.
constexpr std::size_t MostSectionsInAWay = 2;
struct WayPath {
    Way way;
    std::array<SectionId, MostSectionsInAWay> sections;
    std::size_t count;
};
constexpr std::array<WayPath, WayCount - 1> WayPaths{{
    {Way::High, {SectionId::HighPass, SectionId::HighPass}, 1},
    {Way::Mid, {SectionId::MidLowPass, SectionId::MidHighPass}, 2},
    {Way::Low, {SectionId::LowPass, SectionId::LowPass}, 1},
}};

// Two cells in cascade.
std::optional<Point> sectionPoint(const CompiledFilter& filter, SectionId id, const Powers& omega) {
    const auto& cells = filter.sections[indexOf(id)];
    if (!cells) {
        return std::nullopt;
    }
    return pointAt((*cells)[0], omega) * pointAt((*cells)[1], omega);
}

using WayPoints = std::array<std::optional<Point>, WayCount>;

// Every way and the sum at a frequency, each with its slope.
WayPoints wayPoints(const CompiledFilter& filter, double frequency) {
    const Powers omega = powersAt(frequency);
    const Point buffer = pointAt(filter.buffer, omega);
    WayPoints points;
    for (const auto& path : WayPaths) {
        std::optional<Point> point = buffer;
        for (std::size_t i = 0; i < path.count && point; ++i) {
            const auto section = sectionPoint(filter, path.sections[i], omega);
            point = section ? std::optional(*point * *section) : std::nullopt;
        }
        points[indexOf(path.way)] = point;
    }
    const auto& high = points[indexOf(Way::High)];
    const auto& mid = points[indexOf(Way::Mid)];
    const auto& low = points[indexOf(Way::Low)];
    if (high && mid && low) {
        points[indexOf(Way::Sum)] = *high + *mid + *low;
    }
    return points;
}

constexpr double DecibelsPerBel = 10.0;
constexpr double DegreesPerTurn = 360.0;

double levelDb(std::complex<double> value) {
    return DecibelsPerBel * std::log10(std::norm(value));
}

double degrees(double radians) {
    return radians * (DegreesPerTurn / 2.0) / std::numbers::pi;
}

// dphi/domega = Re(H'(s) / H(s)) at s = j omega; the group delay is its negative.
double groupDelay(const Point& point) {
    return -std::real(divide(point.slope, point.value));
}

// ---- Searching a level along ln f ----

constexpr double InverseGoldenRatio = 1.0 / std::numbers::phi;

// Where f is largest between low and high (ln f), by golden-section search down to a bracket of
// `bracket`.
template <class F> double goldenMaximum(const F& f, double low, double high, double bracket) {
    double left = high - InverseGoldenRatio * (high - low);
    double right = low + InverseGoldenRatio * (high - low);
    double leftValue = f(left);
    double rightValue = f(right);
    while (high - low > bracket) {
        if (leftValue > rightValue) {
            high = right;
            right = left;
            rightValue = leftValue;
            left = high - InverseGoldenRatio * (high - low);
            leftValue = f(left);
        } else {
            low = left;
            left = right;
            leftValue = rightValue;
            right = low + InverseGoldenRatio * (high - low);
            rightValue = f(right);
        }
    }
    return (low + high) / 2.0;
}

struct Found {
    double at; // ln f
    double value;
};

// The largest f on a scan of `perDecade` points per decade from low to high (ln f, both
// included), refined between the best point's neighbours to a bracket of `bracket`.
template <class F>
Found scanMaximum(const F& f, double low, double high, double perDecade, double bracket) {
    const double intervals =
        std::max(1.0, std::ceil((high - low) / std::numbers::ln10 * perDecade));
    const double step = (high - low) / intervals;
    const auto count = static_cast<int>(intervals);
    Found best{low, f(low)};
    for (int i = 1; i <= count; ++i) {
        const double at = i == count ? high : low + step * static_cast<double>(i);
        const double value = f(at);
        if (value > best.value) {
            best = {at, value};
        }
    }
    const double refined =
        goldenMaximum(f, std::max(low, best.at - step), std::min(high, best.at + step), bracket);
    const double refinedValue = f(refined);
    return refinedValue > best.value ? Found{refined, refinedValue} : best;
}

// The extremes' scan and refinement: 48 points per decade, then down to a ratio of 1 + 1e-7.
constexpr double ExtremesPerDecade = 48.0;
constexpr double ExtremesBracket = 1e-7;

// One scan serves both extremes: each is then refined between the neighbours of its best point.
template <class F> LevelExtremes audibleExtremes(const F& levelAt) {
    const double low = std::log(AudibleLowest);
    const double high = std::log(AudibleHighest);
    const auto level = [&](double lnF) { return levelAt(std::exp(lnF)); };
    const auto negated = [&](double lnF) { return -level(lnF); };
    const double intervals = std::ceil((high - low) / std::numbers::ln10 * ExtremesPerDecade);
    const double step = (high - low) / intervals;
    const auto count = static_cast<int>(intervals);
    Found largest{low, level(low)};
    Found smallest = largest;
    for (int i = 1; i <= count; ++i) {
        const double at = i == count ? high : low + step * static_cast<double>(i);
        const double value = level(at);
        if (value > largest.value) {
            largest = {at, value};
        }
        if (value < smallest.value) {
            smallest = {at, value};
        }
    }
    const auto refine = [&](const auto& f, Found best) {
        const double refined = goldenMaximum(f, std::max(low, best.at - step),
                                             std::min(high, best.at + step), ExtremesBracket);
        const double refinedValue = f(refined);
        return refinedValue > best.value ? Found{refined, refinedValue} : best;
    };
    largest = refine(level, largest);
    const Found lowest = refine(negated, Found{smallest.at, -smallest.value});
    return {largest.value, std::exp(largest.at), -lowest.value, std::exp(lowest.at)};
}

// ---- Tolerance builds ----

// u uniform in [-1, 1) from the generator's 64 bits: the top 53 bits as a fraction of 2^53.
// Written out rather than taken from a distribution, whose output each library defines its own.
constexpr int DoubleMantissaBits = 53;
constexpr int GeneratorBits = 64;
double symmetricUniform(std::mt19937_64& generator) {
    const std::uint64_t bits = generator() >> (GeneratorBits - DoubleMantissaBits);
    return 2.0 * std::ldexp(static_cast<double>(bits), -DoubleMantissaBits) - 1.0;
}

constexpr double PercentPerUnit = 100.0;

// The relative tolerance of the two series a section's parts are bought from with a choice:
// the typed component's (both series parts of every cell) and the computed parts'.
struct SectionTolerance {
    double component;
    double computed;
};

SectionTolerance toleranceOf(SectionId id, PartsChoice choice) {
    return {tolerancePercent(seriesFor(id, /*component=*/true, choice)) / PercentPerUnit,
            tolerancePercent(seriesFor(id, /*component=*/false, choice)) / PercentPerUnit};
}

// A numerator over a denominator, evaluated but not divided: a cascade multiplies both.
struct Fraction {
    std::complex<double> numerator;
    std::complex<double> denominator;
};

Fraction fractionAt(const Rational& r, const Powers& omega) {
    return {valueAt(r.numerator, omega), valueAt(r.denominator, omega)};
}

Fraction operator*(const Fraction& a, const Fraction& b) {
    return {times(a.numerator, b.numerator), times(a.denominator, b.denominator)};
}

std::complex<double> quotient(const Fraction& f) {
    return divide(f.numerator, f.denominator);
}

// The band's builds, every cell's rational function, held coefficient by coefficient: one
// coefficient of one cell for all the builds side by side, so that a point's loop over the builds
// reads consecutive numbers and the compiler can work on several builds at once.
class BuildTable {
  public:
    static constexpr std::size_t CellCount = SectionCount * CellsPerSection;

    explicit BuildTable(std::size_t builds)
        : builds_(builds), coefficients_(CellCount * RationalTerms * builds) {}

    [[nodiscard]] std::size_t builds() const { return builds_; }

    void set(std::size_t build, SectionId section, std::size_t cell, const Rational& r) {
        double* first = coefficients_.data() + offset(build, section, cell);
        for (std::size_t i = 0; i < NumeratorTerms; ++i) {
            first[i * builds_] = r.numerator[i];
        }
        first += NumeratorTerms * builds_;
        for (std::size_t i = 0; i < DenominatorTerms; ++i) {
            first[i * builds_] = r.denominator[i];
        }
    }

    // A section's two cells in cascade in one build.
    [[nodiscard]] Fraction section(std::size_t build, SectionId id, const Powers& omega) const {
        return cell(build, id, 0, omega) * cell(build, id, 1, omega);
    }

  private:
    static constexpr std::size_t RationalTerms = NumeratorTerms + DenominatorTerms;

    [[nodiscard]] std::size_t offset(std::size_t build, SectionId section, std::size_t cell) const {
        return ((indexOf(section) * CellsPerSection + cell) * RationalTerms) * builds_ + build;
    }

    [[nodiscard]] Fraction cell(std::size_t build, SectionId section, std::size_t cell,
                                const Powers& omega) const {
        const double* first = coefficients_.data() + offset(build, section, cell);
        return {valueAt<NumeratorTerms>(first, builds_, omega),
                valueAt<DenominatorTerms>(first + NumeratorTerms * builds_, builds_, omega)};
    }

    std::size_t builds_;
    std::vector<double> coefficients_;
};

// |High + Mid + Low|^2 at one point for every build, without the buffer.
void sumPowers(const BuildTable& table, const Powers& omega, std::span<double> powers) {
    for (std::size_t b = 0; b < table.builds(); ++b) {
        const Fraction high = table.section(b, SectionId::HighPass, omega);
        const Fraction mid = table.section(b, SectionId::MidLowPass, omega) *
                             table.section(b, SectionId::MidHighPass, omega);
        const Fraction low = table.section(b, SectionId::LowPass, omega);
        powers[b] = std::norm(quotient(high) + quotient(mid) + quotient(low));
    }
}

double powerDb(double power) {
    return DecibelsPerBel * std::log10(power);
}

// The level at a percentile of a set of powers, between the two nearest ranks. Only the ranks
// below the percentile (or above it, whichever are fewer) are sorted, into `sorted`.
double percentileDb(std::span<const double> powers, double percentile,
                    std::vector<double>& sorted) {
    const std::size_t count = powers.size();
    const double rank = percentile / PercentPerUnit * static_cast<double>(count - 1);
    const auto below = static_cast<std::size_t>(rank);
    const std::size_t above = std::min(below + 1, count - 1);
    double lower = 0.0;
    double upper = 0.0;
    if (below < count / 2) {
        sorted.resize(above + 1);
        std::partial_sort_copy(powers.begin(), powers.end(), sorted.begin(), sorted.end());
        lower = sorted[below];
        upper = sorted[above];
    } else {
        sorted.resize(count - below);
        std::partial_sort_copy(powers.begin(), powers.end(), sorted.begin(), sorted.end(),
                               std::greater<>());
        lower = sorted[count - 1 - below];
        upper = sorted[count - 1 - above];
    }
    return powerDb(lower) + (rank - static_cast<double>(below)) * (powerDb(upper) - powerDb(lower));
}

// ---- One section ----

// The scan for "within": 40 points per decade from a tenth to ten times the typed frequency,
// refined down to a ratio of about 1 + 1e-5.
constexpr double WithinSpan = 10.0;
constexpr double WithinPerDecade = 40.0;
constexpr double WithinBracket = 1e-5;

// The -6.02 dB point: stepping by octaves from the typed frequency until the level crosses
// it (at most this many steps, a ratio of 2^64 either way), then bisecting down to a ratio of
// 1 + 1e-12.
constexpr double BracketStep = 2.0;
constexpr int MostBracketSteps = 64;
constexpr double HalfGainBracket = 1e-12;
constexpr double HalfAmplitude = 0.5;

// A section as built and connected: its two cells in cascade, the first fed through `feed`.
struct BuiltCells {
    std::array<Rational, CellsPerSection> cells;

    [[nodiscard]] double levelDb(double frequency) const {
        const Powers omega = powersAt(frequency);
        const Fraction f = fractionAt(cells[0], omega) * fractionAt(cells[1], omega);
        return DecibelsPerBel * std::log10(std::norm(f.numerator) / std::norm(f.denominator));
    }
};

BuiltCells builtCells(const SectionCells& cells) {
    return {{cellRational(cells[0]), cellRational(cells[1])}};
}

// Where the level crosses `target`, starting from `start`; a high-pass rises through it.
std::optional<double> crossing(const BuiltCells& built, FilterKind kind, double start,
                               double target) {
    // Positive above the crossing's frequency for a high-pass, below it for a low-pass.
    const double sign = kind == FilterKind::HighPass ? 1.0 : -1.0;
    const auto above = [&](double lnF) {
        return sign * (built.levelDb(std::exp(lnF)) - target) > 0.0;
    };
    double low = std::log(start);
    double high = low;
    const double step = std::log(BracketStep);
    if (above(low)) {
        for (int i = 0; above(low); ++i) {
            if (i == MostBracketSteps) {
                return std::nullopt;
            }
            high = low;
            low -= step;
        }
    } else {
        for (int i = 0; !above(high); ++i) {
            if (i == MostBracketSteps) {
                return std::nullopt;
            }
            low = high;
            high += step;
        }
    }
    while (high - low > HalfGainBracket) {
        const double middle = (low + high) / 2.0;
        (above(middle) ? high : low) = middle;
    }
    return std::exp((low + high) / 2.0);
}

double withinDb(const BuiltCells& built, FilterKind kind, double frequency) {
    const CellResponse ideal{frequency, 1.0 / std::numbers::sqrt2};
    const auto deviation = [&](double lnF) {
        const double f = std::exp(lnF);
        return std::abs(built.levelDb(f) - sectionGainDb(kind, ideal, f));
    };
    const double span = std::log(WithinSpan);
    const double center = std::log(frequency);
    return scanMaximum(deviation, center - span, center + span, WithinPerDecade, WithinBracket)
        .value;
}

// A number as a box would hold it: the shortest text that reads back as the same double.
std::string boxText(double value) {
    constexpr std::size_t Longest = 32;
    std::array<char, Longest> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

constexpr double DecadeFactor = 10.0;

} // namespace

std::complex<double> cellTransfer(const CellParts& cell, double frequency) {
    const Fraction f = fractionAt(cellRational(cell), powersAt(frequency));
    return quotient(f);
}

FilterResponse filterResponse(const FilterParts& parts, double frequency) {
    const auto points = wayPoints(compile(filterCells(parts), parts.buffer), frequency);
    FilterResponse response;
    for (std::size_t i = 0; i < WayCount; ++i) {
        if (points[i]) {
            response.ways[i] = points[i]->value;
        }
    }
    return response;
}

std::span<const double> responseGrid() {
    static const std::vector<double> grid = [] {
        const double low = std::log(GridLowestFrequency);
        const double high = std::log(GridHighestFrequency);
        const double intervals =
            std::round((high - low) / std::numbers::ln10 * GridPointsPerDecade);
        const auto count = static_cast<std::size_t>(intervals);
        std::vector<double> frequencies(count + 1);
        for (std::size_t i = 0; i <= count; ++i) {
            frequencies[i] = std::exp(low + (high - low) * static_cast<double>(i) / intervals);
        }
        frequencies.front() = GridLowestFrequency;
        frequencies.back() = GridHighestFrequency;
        return frequencies;
    }();
    return grid;
}

ResponseCurves responseCurves(const FilterParts& parts) {
    const CompiledFilter filter = compile(filterCells(parts), parts.buffer);
    const auto grid = responseGrid();
    ResponseCurves curves;
    const WayPoints first = wayPoints(filter, grid.front());
    for (std::size_t w = 0; w < WayCount; ++w) {
        if (first[w]) {
            curves.ways[w] = Curve{};
            curves.ways[w]->levelDb.reserve(grid.size());
            curves.ways[w]->phaseDegrees.reserve(grid.size());
        }
    }
    const bool hasSum = first[indexOf(Way::Sum)].has_value();
    if (hasSum) {
        curves.sumGroupDelay.reserve(grid.size());
    }
    for (const double frequency : grid) {
        const WayPoints points = wayPoints(filter, frequency);
        for (std::size_t w = 0; w < WayCount; ++w) {
            if (!points[w]) {
                continue;
            }
            Curve& curve = *curves.ways[w];
            const std::complex<double> value = points[w]->value;
            curve.levelDb.push_back(levelDb(value));
            double phase = degrees(std::arg(value));
            if (!curve.phaseDegrees.empty()) {
                const double previous = curve.phaseDegrees.back();
                phase -= DegreesPerTurn * std::round((phase - previous) / DegreesPerTurn);
            }
            curve.phaseDegrees.push_back(phase);
        }
        if (hasSum) {
            curves.sumGroupDelay.push_back(groupDelay(*points[indexOf(Way::Sum)]));
        }
    }
    return curves;
}

std::optional<ToleranceBand> toleranceBand(const FilterParts& parts, PartsChoice choice) {
    const FilterCells nominal = filterCells(parts);
    if (!std::all_of(nominal.begin(), nominal.end(), [](const auto& s) { return s.has_value(); })) {
        return std::nullopt;
    }

    std::array<SectionTolerance, SectionCount> tolerances{};
    for (std::size_t i = 0; i < SectionCount; ++i) {
        tolerances[i] = toleranceOf(SectionTable[i].id, choice);
    }
    std::mt19937_64 generator(ToleranceSeed);
    const auto drawn = [&](double value, double tolerance) {
        return value * (1.0 + tolerance * symmetricUniform(generator));
    };
    BuildTable table(ToleranceBuilds);
    for (std::size_t b = 0; b < ToleranceBuilds; ++b) {
        for (std::size_t i = 0; i < SectionCount; ++i) {
            for (std::size_t c = 0; c < CellsPerSection; ++c) {
                CellParts cell = (*nominal[i])[c];
                cell.first = drawn(cell.first, tolerances[i].component);
                cell.second = drawn(cell.second, tolerances[i].component);
                cell.atOutput = drawn(cell.atOutput, tolerances[i].computed);
                cell.toGround = drawn(cell.toGround, tolerances[i].computed);
                table.set(b, SectionTable[i].id, c, cellRational(cell));
            }
        }
    }

    // Point by point, all the builds at once, at every BandStride-th point of the grid and its
    // last: the percentiles change slowly along the grid, and the points between take them by
    // straight lines in ln f, on which the grid is evenly spaced.
    const auto grid = responseGrid();
    std::vector<std::size_t> computed;
    for (std::size_t p = 0; p < grid.size(); p += BandStride) {
        computed.push_back(p);
    }
    if (const std::size_t last = grid.size() - 1; computed.empty() || computed.back() != last) {
        computed.push_back(last);
    }
    std::vector<Powers> omegas(computed.size());
    std::transform(computed.begin(), computed.end(), omegas.begin(),
                   [&grid](std::size_t p) { return powersAt(grid[p]); });
    std::vector<double> powers(computed.size() * ToleranceBuilds);
    for (std::size_t k = 0; k < computed.size(); ++k) {
        sumPowers(table, omegas[k],
                  std::span(powers).subspan(k * ToleranceBuilds, ToleranceBuilds));
    }

    // The buffer's gain is the same in every build: it shifts the percentiles' levels.
    const Rational buffer = bufferRational(parts.buffer);
    ToleranceBand band{
        std::vector<double>(grid.size()), std::vector<double>(grid.size()),
        std::vector<double>(ToleranceBuilds, std::numeric_limits<double>::infinity()),
        std::vector<double>(ToleranceBuilds, -std::numeric_limits<double>::infinity())};
    std::vector<double> sorted;
    for (std::size_t k = 0; k < computed.size(); ++k) {
        const std::size_t p = computed[k];
        const double bufferDb = levelDb(quotient(fractionAt(buffer, omegas[k])));
        const auto atPoint = std::span(powers).subspan(k * ToleranceBuilds, ToleranceBuilds);
        band.lowDb[p] = bufferDb + percentileDb(atPoint, BandLowPercentile, sorted);
        band.highDb[p] = bufferDb + percentileDb(atPoint, BandHighPercentile, sorted);
        if (grid[p] >= AudibleLowest && grid[p] <= AudibleHighest) {
            for (std::size_t b = 0; b < ToleranceBuilds; ++b) {
                const double level = bufferDb + powerDb(atPoint[b]);
                band.buildLowestDb[b] = std::min(band.buildLowestDb[b], level);
                band.buildHighestDb[b] = std::max(band.buildHighestDb[b], level);
            }
        }
    }
    for (std::size_t k = 0; k + 1 < computed.size(); ++k) {
        const std::size_t from = computed[k];
        const std::size_t to = computed[k + 1];
        for (std::size_t p = from + 1; p < to; ++p) {
            const double share = static_cast<double>(p - from) / static_cast<double>(to - from);
            for (auto* level : {&band.lowDb, &band.highDb}) {
                (*level)[p] = (*level)[from] + share * ((*level)[to] - (*level)[from]);
            }
        }
    }
    return band;
}

std::optional<LevelExtremes> sumExtremes(const FilterParts& parts) {
    const CompiledFilter filter = compile(filterCells(parts), parts.buffer);
    if (!wayPoints(filter, AudibleLowest)[indexOf(Way::Sum)]) {
        return std::nullopt;
    }
    return audibleExtremes([&](double frequency) {
        return levelDb(wayPoints(filter, frequency)[indexOf(Way::Sum)]->value);
    });
}

std::optional<LevelExtremes> pairExtremes(const FilterParts& parts, SectionId section) {
    const SectionId partner = pairPartner(section);
    const SectionId highPass = filterKind(section) == FilterKind::HighPass ? section : partner;
    const SectionId lowPass = highPass == section ? partner : section;
    FilterParts pair;
    pair.buffer = parts.buffer;
    pair.sections[indexOf(highPass)] = parts.section(highPass);
    pair.sections[indexOf(lowPass)] = parts.section(lowPass);
    if (!pair.section(highPass) || !pair.section(lowPass)) {
        return std::nullopt;
    }
    const CompiledFilter filter = compile(filterCells(pair), pair.buffer);
    return audibleExtremes([&](double frequency) {
        const Powers omega = powersAt(frequency);
        const Point buffer = pointAt(filter.buffer, omega);
        return levelDb(buffer.value * (sectionPoint(filter, highPass, omega)->value +
                                       sectionPoint(filter, lowPass, omega)->value));
    });
}

namespace {

// The value at a percentile of a set of levels, between the two nearest ranks.
double percentileOf(std::vector<double> levels, double percentile) {
    std::sort(levels.begin(), levels.end());
    const double rank = percentile / PercentPerUnit * static_cast<double>(levels.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    const std::size_t above = std::min(below + 1, levels.size() - 1);
    return levels[below] + (rank - static_cast<double>(below)) * (levels[above] - levels[below]);
}

} // namespace

LevelExtremes bandExtremes(const ToleranceBand& band) {
    constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
    if (band.buildLowestDb.empty() || band.buildHighestDb.empty()) {
        return {Unknown, Unknown, Unknown, Unknown};
    }
    return {percentileOf(band.buildHighestDb, BandHighPercentile), Unknown,
            percentileOf(band.buildLowestDb, BandLowPercentile), Unknown};
}

std::optional<SectionFigures> sectionFigures(const SectionParts& parts, const BufferParts& buffer) {
    const SectionCells cells = sectionCells(parts, buffer);
    const BuiltCells built = builtCells(cells);
    const FilterKind kind = filterKind(parts.id);
    const auto half = crossing(built, kind, parts.frequency,
                               DecibelsPerBel * std::log10(HalfAmplitude * HalfAmplitude));
    if (!half) {
        return std::nullopt;
    }
    std::array<CellResponse, CellsPerSection> responses{};
    for (std::size_t c = 0; c < CellsPerSection; ++c) {
        responses[c] = kind == FilterKind::HighPass
                           ? highPassCell(cells[c].first, cells[c].atOutput, cells[c].toGround)
                           : lowPassCell(cells[c].first, cells[c].atOutput, cells[c].toGround);
    }
    return SectionFigures{*half, responses, withinDb(built, kind, parts.frequency)};
}

std::optional<BestComponent> bestComponent(SectionId section, double frequency, PartsChoice choice,
                                           const BufferParts& buffer) {
    const std::string frequencyText = boxText(frequency);
    const FilterKind kind = filterKind(section);
    std::optional<BestComponent> best;
    for (const double decade : {1.0, DecadeFactor}) {
        for (const double mantissa : seriesValues(seriesFor(section, /*component=*/true, choice))) {
            const double value = mantissa * decade;
            if (value < BestComponentLowest || value > BestComponentHighest) {
                continue;
            }
            const auto design = designSection(section, boxText(value), frequencyText);
            if (!design) {
                continue;
            }
            const auto parts = sectionParts(section, *design, setOf(choice));
            if (!parts) {
                continue;
            }
            const double within =
                withinDb(builtCells(sectionCells(*parts, buffer)), kind, parts->frequency);
            if (!best || within < best->withinDb) {
                best = BestComponent{value, within};
            }
        }
    }
    return best;
}

} // namespace crossover
