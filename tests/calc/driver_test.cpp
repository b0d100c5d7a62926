// Measured drivers: the reader against a table of small files, the minimum phase against
// analytic drivers, and the acoustic sum against a computation of its own and the issue's figures.
#include "calc/drivers/driver_curve.h"
#include "calc/drivers/frd_reader.h"
#include "calc/drivers/minimum_phase.h"
#include "calc/response/acoustic_figures.h"
#include "calc/response/curves.h"
#include "calc/response/filter_figures.h"
#include "calc/response/network.h"
#include "calc/response/tolerance_band.h"
#include "calc/stages/way_stages.h"
#include "driver_models.h"
#include "filter_design_fixture.h"

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using crossover::DriverResponse;
using crossover::Way;
using pellix_test::logSpaced;

// ---- The reader ----

// Ten points from 100 Hz, a factor 1.5 apart, written by `line(frequency, level, phase)`.
template <class Line> std::string tenPoints(const Line& line) {
    std::string text;
    double f = 100.0;
    for (int i = 0; i < 10; ++i, f *= 1.5) {
        text += line(f, 80.0 + i, -10.0 * i);
    }
    return text;
}

std::string spaced(double f, double level, double phase) {
    return std::to_string(f) + " " + std::to_string(level) + " " + std::to_string(phase) + "\n";
}

struct AcceptedCase {
    std::string name;
    std::string text;
    std::size_t points;
    bool withPhase;
    double firstLevel;    // at the lowest frequency
    double lastPhase;     // at the highest, when the file has phase
    std::size_t atZeroHz; // points at 0 Hz left out
};

void PrintTo(const AcceptedCase& c, std::ostream* os) {
    *os << c.name;
}

class AcceptedFileTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedFileTest, ReadsEveryPoint) {
    const auto& c = GetParam();
    const auto read = crossover::readResponse(c.text, "driver.frd");
    ASSERT_TRUE(read.ok()) << crossover::refusalText("driver.frd", read.failure());
    EXPECT_EQ(read->name, "driver.frd");
    EXPECT_EQ(read->frequencies.size(), c.points);
    EXPECT_EQ(read->hasPhase(), c.withPhase);
    EXPECT_TRUE(std::is_sorted(read->frequencies.begin(), read->frequencies.end()));
    EXPECT_DOUBLE_EQ(read->frequencies.front(), 100.0);
    EXPECT_NEAR(read->levelDb.front(), c.firstLevel, 1e-9);
    if (c.withPhase) {
        EXPECT_NEAR(read->phaseDegrees.back(), c.lastPhase, 1e-9);
    }
    EXPECT_EQ(read->pointsAtZeroHz, c.atZeroHz);
}

std::string commaDecimals(std::string text) {
    for (char& c : text) {
        c = c == '.' ? ',' : c;
    }
    return text;
}

const std::string Plain = tenPoints(spaced);

// Text as UTF-16 with its byte-order mark, each byte of an ASCII text a code unit.
std::string utf16(const std::string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) {
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedFileTest,
    ::
        testing::
            Values(AcceptedCase{"Plain", Plain, 10, true, 80.0, -90.0, 0},
                   AcceptedCase{
                       "CommentsAndHeaders",
                       "* made by hand\n# comment\n; comment\n// comment\nFreq(Hz) SPL Phase\n\n" +
                           Plain,
                       10, true, 80.0, -90.0, 0},
                   AcceptedCase{"ByteOrderMarkAndCrLf",
                                "\xEF\xBB\xBF" + tenPoints([](double f, double l, double p) {
                                    std::string line = spaced(f, l, p);
                                    line.back() = '\r';
                                    line.push_back('\n');
                                    return line;
                                }),
                                10, true, 80.0, -90.0, 0},
                   AcceptedCase{"Tabs", tenPoints([](double f, double l, double p) {
                                    return std::to_string(f) + "\t" + std::to_string(l) + "\t" +
                                           std::to_string(p) + "\n";
                                }),
                                10, true, 80.0, -90.0, 0},
                   AcceptedCase{"SemicolonsWithDecimalCommas",
                                commaDecimals(tenPoints([](double f, double l, double p) {
                                    return std::to_string(f) + ";" + std::to_string(l) + ";" +
                                           std::to_string(p) + "\n";
                                })),
                                10, true, 80.0, -90.0, 0},
                   AcceptedCase{"SpacesWithDecimalCommas", commaDecimals(Plain), 10, true, 80.0,
                                -90.0, 0},
                   AcceptedCase{"Commas", tenPoints([](double f, double l, double p) {
                                    return std::to_string(f) + "," + std::to_string(l) + ", " +
                                           std::to_string(p) + "\n";
                                }),
                                10, true, 80.0, -90.0, 0},
                   AcceptedCase{"TwoColumnsHaveNoPhase", tenPoints([](double f, double l, double) {
                                    return std::to_string(f) + " " + std::to_string(l) + "\n";
                                }),
                                10, false, 80.0, 0.0, 0},
                   AcceptedCase{"ColumnsAfterTheThirdIgnored",
                                tenPoints([](double f, double l, double p) {
                                    return std::to_string(f) + " " + std::to_string(l) + " " +
                                           std::to_string(p) + " 1.5 x\n";
                                }),
                                10, true, 80.0, -90.0, 0},
                   // The points backwards: sorted.
                   AcceptedCase{
                       "Unsorted",
                       [] {
                           std::string lines;
                           double f = 100.0 * std::pow(1.5, 9);
                           for (int i = 9; i >= 0; --i, f /= 1.5) {
                               lines += spaced(f, 80.0 + i, -10.0 * i);
                           }
                           return lines;
                       }(),
                       10, true, 80.0, -90.0, 0},
                   // A linear FFT export starts at 0 Hz: those points are left out and counted.
                   AcceptedCase{"ZeroHzLeftOut", "0 80 0\n0,0 81 0\n" + Plain, 10, true, 80.0,
                                -90.0, 2},
                   AcceptedCase{"EndOfData", Plain + "End of data\n\n* end\nsaved 12.3.2024\n", 10,
                                true, 80.0, -90.0, 0},
                   AcceptedCase{"Utf16LittleEndian", utf16("Freq SPL Phase\r\n" + Plain, false), 10,
                                true, 80.0, -90.0, 0},
                   // A character beyond the first plane in the header: a surrogate pair.
                   AcceptedCase{"Utf16BigEndian",
                                utf16("* ", true) + std::string("\xD8\x3D\xDD\x0A", 4) +
                                    utf16("\n" + Plain, true).substr(2),
                                10, true, 80.0, -90.0, 0},
                   // A phase wrapped to +-180 is unwrapped: -170, +170 is a step of -20 degrees.
                   AcceptedCase{"WrappedPhase", tenPoints([](double f, double l, double p) {
                                    return spaced(f, l, std::remainder(p * 4.0, 360.0));
                                }),
                                10, true, 80.0, -360.0, 0}),
    [](const auto& test) { return test.param.name; });

struct RefusedCase {
    std::string name;
    std::string text;
    std::optional<std::size_t> line;
    std::string reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedFileTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFileTest, NamesTheLineAndTheReason) {
    const auto& c = GetParam();
    const auto read = crossover::readResponse(c.text, "driver.frd");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.failure().line, c.line);
    EXPECT_EQ(read.reason(), c.reason);
    const std::string where = c.line ? ", line " + std::to_string(*c.line) : "";
    EXPECT_EQ(crossover::refusalText("driver.frd", read.failure()),
              "driver.frd" + where + ": " + c.reason);
}

// The plain file with its fourth data line (line 5 after a comment) replaced.
std::string withFourthLine(const std::string& line) {
    std::string text = "* driver\n" + Plain;
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        start = text.find('\n', start) + 1;
    }
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, line);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedFileTest,
    ::testing::Values(
        RefusedCase{"Word", withFourthLine("300 abc 0"), 5, "\"abc\" is not a number"},
        RefusedCase{"HeaderAfterData", withFourthLine("Freq SPL"), 5, "\"Freq\" is not a number"},
        RefusedCase{"NaN", withFourthLine("300 NaN 0"), 5, "\"NaN\" is not a finite number"},
        RefusedCase{"Infinity", withFourthLine("300 80 -inf"), 5,
                    "\"-inf\" is not a finite number"},
        RefusedCase{"NA", withFourthLine("NA 80 0"), 5, "\"NA\" is not a finite number"},
        RefusedCase{"NaNBeforeTheData", "nan 80 0\n" + Plain, 1,
                    "\"nan\" is not a finite number"},
        RefusedCase{"NegativeFrequency", withFourthLine("-300 80 0"), 5,
                    "the frequency is below zero"},
        // Text between the data is not its end.
        RefusedCase{"TextBetweenData", withFourthLine("End of data"), 5,
                    "\"End\" is not a number"},
        // An impedance file's header names impedance or ohms.
        RefusedCase{"ImpedanceHeader", "* Impedance measurement\n" + Plain, 1,
                    "an impedance file, not a frequency response"},
        RefusedCase{"OhmsColumn", "* driver\nFreq(Hz) Z(Ohm) Phase(deg)\n" + Plain, 2,
                    "an impedance file, not a frequency response"},
        RefusedCase{"OmegaColumn", "Hz \xCE\xA9 deg\n" + Plain, 1,
                    "an impedance file, not a frequency response"},
        RefusedCase{"NoLevel", withFourthLine("300"), 5, "a frequency without a level"},
        // Levels no measurement has, whose amplitudes overflow once the filter multiplies them.
        RefusedCase{"LevelBeyondMeasurement", withFourthLine("1 200071 160"), 5,
                    "the point is beyond any measurement"},
        RefusedCase{"NegativeLevelBeyondMeasurement", withFourthLine("300 -401 0"), 5,
                    "the point is beyond any measurement"},
        // Frequencies no measurement has, which would space the minimum phase over more decades
        // than a size holds.
        RefusedCase{"TinyFrequency", withFourthLine("1e-308 86 0"), 5,
                    "the point is beyond any measurement"},
        RefusedCase{"HugeFrequency", withFourthLine("1e7 86 0"), 5,
                    "the point is beyond any measurement"},
        RefusedCase{"PhaseBeyondMeasurement", withFourthLine("300 80 1e300"), 5,
                    "the point is beyond any measurement"},
        RefusedCase{"NotText", withFourthLine(std::string("300 80\0 0", 9)), 5,
                    "not a text file"},
        RefusedCase{"NinePoints", Plain.substr(0, Plain.rfind('\n', Plain.size() - 2) + 1),
                    std::nullopt, "only 9 points; at least 10 are needed"},
        RefusedCase{"LessThanAnOctave", [] {
                  std::string text;
                  for (int i = 0; i < 12; ++i) {
                      text += spaced(1000.0 + 50.0 * i, 80.0, 0.0);
                  }
                  return text;
              }(),
                          std::nullopt, "the points span less than an octave"},
        RefusedCase{"Empty", "", std::nullopt, "only 0 points; at least 10 are needed"}),
    [](const auto& test) { return test.param.name; });

// Points of the same frequency are one point: their levels averaged, and their phases on the
// circle (175 and -179 make 178, not -2).
TEST(ResponseFile, AveragesDuplicateFrequencies) {
    const auto read = crossover::readResponse("120 79 175\n" + Plain + "120 80 -179\n", "d.frd");
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->frequencies.size(), 11U);
    EXPECT_EQ(read->frequencies[1], 120.0);
    EXPECT_NEAR(read->levelDb[1], 79.5, 1e-9);
    EXPECT_NEAR(std::remainder(read->phaseDegrees[1] - 178.0, 360.0), 0.0, 1e-9);
}

TEST(ResponseFile, AnImpedanceFileIsRefusedByItsName) {
    const auto read = crossover::readResponse(Plain, "woofer.ZMA");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(crossover::refusalText("woofer.ZMA", read.failure()),
              "woofer.ZMA: an impedance file, not a frequency response");
}

// A response holds at most as many points as a design holds for a driver: one more is refused
// where it is loaded, with the limit.
TEST(ResponseFile, TheMostPointsADesignHolds) {
    std::string text;
    for (std::size_t i = 0; i <= crossover::MostDriverPoints; ++i) {
        text += std::to_string(10 + i) + " 80\n";
    }
    const auto tooMany = crossover::readResponse(text, "d.frd");
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.reason(), "200001 points; at most 200000 are read");
    text.resize(text.rfind('\n', text.size() - 2) + 1);
    const auto most = crossover::readResponse(text, "d.frd");
    ASSERT_TRUE(most.ok()) << most.reason();
    EXPECT_EQ(most->frequencies.size(), crossover::MostDriverPoints);
}

// What is not a regular file is refused without being opened: a FIFO would wait for a writer.
class LoadedPathTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("pellix-driver-paths-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "folder.frd");
        ASSERT_EQ(::mkfifo((folder / "fifo.frd").c_str(), S_IRUSR | S_IWUSR), 0);
        std::filesystem::create_symlink("loop.frd", folder / "loop.frd");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_P(LoadedPathTest, IsRefusedWithTheReason) {
    const auto [name, reason] = GetParam();
    const auto read = crossover::loadResponse(folder / name);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.reason(), reason);
}

INSTANTIATE_TEST_SUITE_P(Paths, LoadedPathTest,
                         ::testing::Values(std::pair{"fifo.frd", "it is not a regular file"},
                                           std::pair{"folder.frd", "it is a folder"},
                                           std::pair{"missing.frd", "there is no such file"},
                                           std::pair{"loop.frd",
                                                     "too many levels of symbolic links"}),
                         [](const auto& test) {
                             const std::string name = test.param.first;
                             return name.substr(0, name.find('.'));
                         });

TEST(ResponseFile, LargerThanTenMegabytesIsRefusedUnread) {
    const auto path = std::filesystem::temp_directory_path() / "pellix-large-driver.frd";
    {
        std::ofstream file(path, std::ios::binary);
        const std::string line = "1000 80 0\n";
        for (std::size_t written = 0; written <= crossover::LargestResponseFileBytes;
             written += line.size()) {
            file << line;
        }
    }
    const auto read = crossover::loadResponse(path);
    std::filesystem::remove(path);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.reason(), "larger than 10 MB");
}

TEST(ResponseFile, WrittenResponseReadsBackToTheSameCurve) {
    const auto frequencies = logSpaced(10.0, 40e3, 200);
    const auto model = pellix_test::Midrange.response(frequencies, true, "mid.frd");
    const std::string text = crossover::responseFileText("Pellix test", model.frequencies,
                                                         model.levelDb, model.phaseDegrees);
    EXPECT_TRUE(text.starts_with("* Pellix test\n"));
    const auto read = crossover::readResponse(text, "sum.frd");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->frequencies, model.frequencies);
    EXPECT_EQ(read->levelDb, model.levelDb);
    EXPECT_EQ(read->phaseDegrees, model.phaseDegrees);
}

// ---- The minimum phase ----

struct MinimumPhaseCase {
    std::string name;
    pellix_test::DriverModel model;
};

void PrintTo(const MinimumPhaseCase& c, std::ostream* os) {
    *os << c.name;
}

class MinimumPhaseTest : public ::testing::TestWithParam<MinimumPhaseCase> {};

// Measured from 10 Hz to 40 kHz, the slopes have settled: the minimum phase is the model's own
// from twice the lowest to half the highest frequency.
TEST_P(MinimumPhaseTest, MatchesTheAnalyticPhase) {
    const auto& model = GetParam().model;
    const auto frequencies = logSpaced(10.0, 40e3, 480);
    const auto response = model.response(frequencies, false, "driver.frd");
    const auto at = logSpaced(20.0, 20e3, 97);
    const auto phases = crossover::minimumPhaseDegrees(frequencies, response.levelDb, at);
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_NEAR(phases[i], model.phaseDegrees(at[i]), 1.0) << at[i] << " Hz";
    }
    // Read between its points like a measured phase.
    const crossover::DriverCurve curve(response, true);
    for (const double f : at) {
        const auto point = curve.pointAt(f);
        EXPECT_NEAR(std::arg(point.value / model.at(f)) * 180.0 / std::numbers::pi, 0.0, 1.0)
            << f << " Hz";
        EXPECT_NEAR(20.0 * std::log10(std::abs(point.value)), model.levelDb(f), 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, MinimumPhaseTest,
    ::testing::Values(MinimumPhaseCase{"Midrange", pellix_test::Midrange},
                      MinimumPhaseCase{"Woofer", pellix_test::Woofer},
                      MinimumPhaseCase{"SharpHighPass",
                                       {90.0, {{pellix_test::Section::HighPass2, 300.0, 2.0}}}}),
    [](const auto& test) { return test.param.name; });

// A level falling 20 dB a decade throughout (its tails continue it) is a first-order slope:
// -90 degrees everywhere, edges included. A flat level has no phase.
TEST(MinimumPhase, ConstantSlopesGiveTheirPhaseToTheEdges) {
    const auto frequencies = logSpaced(100.0, 10e3, 11);
    std::vector<double> falling;
    for (const double f : frequencies) {
        falling.push_back(-20.0 * std::log10(f / 100.0));
    }
    const std::vector<double> flat(frequencies.size(), 85.0);
    for (const double phase : crossover::minimumPhaseDegrees(frequencies, falling, frequencies)) {
        EXPECT_NEAR(phase, -90.0, 1e-9);
    }
    for (const double phase : crossover::minimumPhaseDegrees(frequencies, flat, frequencies)) {
        EXPECT_NEAR(phase, 0.0, 1e-9);
    }
}

// A long file's level is read at fewer points before its minimum phase is computed (a 10 MB file
// took seconds): the phase stays that of the level as measured.
TEST(DriverCurve, MinimumPhaseOfALongFileIsItsLevel) {
    const auto frequencies = logSpaced(10.0, 40e3, 200'000);
    const auto response = pellix_test::Woofer.response(frequencies, false, "long.frd");
    const crossover::DriverCurve curve(response, true);
    const auto at = logSpaced(20.0, 20e3, 7);
    const auto exact = crossover::minimumPhaseDegrees(frequencies, response.levelDb, at);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const auto point = curve.pointAt(at[i]);
        EXPECT_NEAR(std::arg(point.value) * 180.0 / std::numbers::pi, exact[i], 0.05)
            << at[i] << " Hz";
    }
}

// Past its points a driver goes on along its outermost octave's slope: the level in ln f (one
// more octave below 100 Hz brings the first octave's change of level again), a measured phase in
// frequency, a minimum phase that of the level so extended; inside, it is its points.
struct ExtensionCase {
    std::string name;
    bool minimumPhase;
};

void PrintTo(const ExtensionCase& c, std::ostream* os) {
    *os << c.name;
}

class DriverExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(DriverExtensionTest, ContinuesTheOutermostOctaves) {
    // 100 Hz to 12.8 kHz a quarter octave apart: 200 Hz and 6.4 kHz are points.
    const auto frequencies = logSpaced(100.0, 12.8e3, 29);
    const auto response = pellix_test::Midrange.response(frequencies, true, "mid.frd");
    const crossover::DriverCurve curve(response, GetParam().minimumPhase);
    const auto level = [&](double f) {
        return 20.0 * std::log10(std::abs(curve.pointAt(f).value));
    };
    const auto phase = [&](double f) {
        return std::arg(curve.pointAt(f).value) * 180.0 / std::numbers::pi;
    };
    const auto& dB = response.levelDb;
    const auto& degrees = response.phaseDegrees;
    EXPECT_NEAR(level(50.0), 2.0 * dB.front() - dB[4], 1e-9);
    EXPECT_NEAR(level(25.6e3), 2.0 * dB.back() - dB[24], 1e-9);
    EXPECT_NEAR(level(400.0), pellix_test::Midrange.levelDb(400.0), 1e-9);
    for (const double f : {50.0, 99.0, 12.9e3, 25.6e3}) {
        EXPECT_TRUE(curve.extendedAt(f)) << f;
    }
    for (const double f : {100.0, 400.0, 12.8e3}) {
        EXPECT_FALSE(curve.extendedAt(f)) << f;
    }
    // The slope d/ds, which the group delay takes, is that of the extended curve.
    for (const double f : {45.0, 32e3}) {
        const double step = 1e-4 * f;
        const double numerical = -(phase(f + step) - phase(f - step)) / 360.0 / (2.0 * step);
        EXPECT_NEAR(crossover::sdomain::groupDelay(curve.pointAt(f)), numerical, 1e-9) << f;
    }
    if (GetParam().minimumPhase) {
        const std::vector<double> at{20.0, 40e3};
        const auto expected = crossover::minimumPhaseDegrees(frequencies, dB, at);
        for (std::size_t i = 0; i < at.size(); ++i) {
            EXPECT_NEAR(std::remainder(phase(at[i]) - expected[i], 360.0), 0.0, 0.05) << at[i];
        }
    } else {
        // 50 Hz is half the first octave's width below 100 Hz, 25.6 kHz twice the last one's
        // above 12.8 kHz.
        const double below = degrees.front() - (degrees[4] - degrees.front()) / 2.0;
        const double above = degrees.back() + 2.0 * (degrees.back() - degrees[24]);
        EXPECT_NEAR(std::remainder(phase(50.0) - below, 360.0), 0.0, 1e-9);
        EXPECT_NEAR(std::remainder(phase(25.6e3) - above, 360.0), 0.0, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, DriverExtensionTest,
                         ::testing::Values(ExtensionCase{"Measured", false},
                                           ExtensionCase{"Minimum", true}),
                         [](const auto& test) { return test.param.name; });

// ---- The acoustic sum ----

using pellix_test::DriverModel;

struct Trims {
    crossover::WayAlignment high, mid, low;
};

// The realistic design with fine parts and the three model drivers measured on the grid with
// their phase, trimmed.
crossover::FilterParts
acousticParts(const Trims& trims,
              const std::array<const DriverModel*, 3>& models = {&pellix_test::Tweeter,
                                                                 &pellix_test::Midrange,
                                                                 &pellix_test::Woofer},
              crossover::PartSet set = crossover::PartSet::Fine) {
    crossover::WayOutputs outputs;
    outputs.acoustic = true;
    outputs.alignment = {trims.high, trims.mid, trims.low};
    const auto grid = crossover::responseGrid();
    const std::vector<double> frequencies(grid.begin(), grid.end());
    for (std::size_t w = 0; w < models.size(); ++w) {
        if (models[w] != nullptr) {
            outputs.drivers[w] = std::make_shared<const crossover::DriverCurve>(
                models[w]->response(frequencies, true, "driver.frd"), false);
        }
    }
    return crossover::filterParts(pellix_test::filterDesign(pellix_test::RealisticTexts).sections,
                                  set, outputs);
}

// The sum worked here: each way's electrical output (with no trims) times its model driver, its
// level stage (inverting, exact), its all-pass stages (exact time constant), its polarity and
// e^(-j omega offset / c). The filter's parts are exact, its stages' too.
TEST(AcousticSum, MatchesAComputationOfItsOwnWithDelayOffsetAndInversion) {
    const Trims trims{
        {-4.0, 30.0, -20.0, true}, {-1.0, 0.0, 15.0, false}, {2.5, 120.0, 0.0, false}};
    const auto parts =
        acousticParts(trims, {&pellix_test::Tweeter, &pellix_test::Midrange, &pellix_test::Woofer},
                      crossover::PartSet::Ideal);
    auto electrical = parts;
    electrical.setOutputs({});
    const auto curves = crossover::responseCurves(parts);
    const std::array models{&pellix_test::Tweeter, &pellix_test::Midrange, &pellix_test::Woofer};
    const std::array alignments{trims.high, trims.mid, trims.low};
    const auto grid = crossover::responseGrid();
    ASSERT_TRUE(curves.way(Way::Sum).has_value());
    for (std::size_t i = 0; i < grid.size(); i += 7) {
        const double f = grid[i];
        const auto response = crossover::filterResponse(electrical, f);
        std::complex<double> sum;
        for (std::size_t w = 0; w < 3; ++w) {
            const auto& a = alignments[w];
            const double offset = a.offsetMillimetres * 1e-3 / 343.0;
            std::complex<double> allPass = 1.0;
            if (a.delayMicroseconds > 0.0) {
                const double crossover = w == 2 ? 300.0 : 3000.0;
                const std::size_t count =
                    crossover::allPassCount(a.delayMicroseconds * 1e-6, crossover);
                const std::complex<double> s{0.0, 2.0 * std::numbers::pi * f};
                const double rc = a.delayMicroseconds * 1e-6 / (2.0 * static_cast<double>(count));
                allPass = std::pow((1.0 - s * rc) / (1.0 + s * rc), static_cast<int>(count));
            }
            const std::complex<double> way =
                *response.ways[w] * models[w]->at(f) * -std::pow(10.0, a.levelDb / 20.0) * allPass *
                (a.inverted ? -1.0 : 1.0) * std::polar(1.0, -2.0 * std::numbers::pi * f * offset);
            sum += way;
            EXPECT_NEAR(curves.ways[w]->levelDb[i], 20.0 * std::log10(std::abs(way)), 1e-6);
        }
        EXPECT_NEAR(curves.way(Way::Sum)->levelDb[i], 20.0 * std::log10(std::abs(sum)), 1e-6)
            << f << " Hz";
        const double phase = std::arg(sum) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(std::remainder(curves.way(Way::Sum)->phaseDegrees[i] - phase, 360.0), 0.0, 1e-4)
            << f << " Hz";
    }
}

TEST(AcousticSum, NeedsADriverForEveryWayOrNone) {
    const auto some = acousticParts({}, {&pellix_test::Tweeter, nullptr, &pellix_test::Woofer});
    const auto curves = crossover::responseCurves(some);
    EXPECT_FALSE(curves.way(Way::Sum).has_value());
    EXPECT_TRUE(curves.way(Way::Mid).has_value());
    EXPECT_FALSE(crossover::toleranceBand(some).has_value());
    const auto none = acousticParts({}, {nullptr, nullptr, nullptr});
    EXPECT_TRUE(crossover::responseCurves(none).way(Way::Sum).has_value());
}

// A model driver measured from `lowest` to `highest` at 48 points an octave, with its phase, and
// with that much random noise on the phase (a seeded generator) if any.
std::shared_ptr<const crossover::DriverCurve>
measured(const DriverModel& model, double lowest, double highest, double phaseNoiseDegrees = 0.0) {
    constexpr double PointsPerOctave = 48.0;
    const auto count =
        static_cast<std::size_t>(std::round(std::log2(highest / lowest) * PointsPerOctave)) + 1;
    auto response = model.response(logSpaced(lowest, highest, count), true, "driver.frd");
    std::mt19937 generator(20261215);
    std::normal_distribution<double> noise(0.0, phaseNoiseDegrees);
    if (phaseNoiseDegrees > 0.0) {
        for (double& phase : response.phaseDegrees) {
            phase += noise(generator);
        }
    }
    return std::make_shared<const crossover::DriverCurve>(response, false);
}

// The realistic design with the three model drivers, each measured over its range.
crossover::FilterParts measuredParts(const std::array<std::pair<double, double>, 3>& ranges,
                                     const crossover::WayAlignment& high = {},
                                     double phaseNoiseDegrees = 0.0) {
    auto parts = acousticParts({high, {}, {}});
    auto outputs = parts.outputs();
    const std::array models{&pellix_test::Tweeter, &pellix_test::Midrange, &pellix_test::Woofer};
    for (std::size_t w = 0; w < models.size(); ++w) {
        outputs.drivers[w] =
            measured(*models[w], ranges[w].first, ranges[w].second, phaseNoiseDegrees);
    }
    parts.setOutputs(outputs);
    return parts;
}

constexpr std::pair<double, double> WholeGrid{crossover::GridLowestFrequency,
                                              crossover::GridHighestFrequency};

// A gated tweeter measured from 200 Hz and a near-field woofer measured to 1 kHz: each way is
// extended past its data, the sum and the region cover the crossovers, the file the sum is saved
// as covers the audible range, and a 2 ms tweeter delay changes the region's figures.
TEST(AcousticSum, CoversTheCrossoversPastTheDriversData) {
    const std::array ranges{std::pair(200.0, 20e3), WholeGrid, std::pair(10.0, 1000.0)};
    const auto parts = measuredParts(ranges);
    const auto curves = crossover::responseCurves(parts);
    const auto grid = crossover::responseGrid();
    for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_TRUE(std::isfinite(curves.way(Way::Sum)->levelDb[i])) << grid[i];
        EXPECT_EQ(curves.way(Way::High)->extended[i], grid[i] < 200.0 || grid[i] > 20e3) << grid[i];
        EXPECT_EQ(curves.way(Way::Low)->extended[i], grid[i] > 1000.0) << grid[i];
        EXPECT_FALSE(curves.way(Way::Mid)->extended[i]) << grid[i];
    }
    const auto region = crossover::crossoverRegion(parts);
    ASSERT_TRUE(region.has_value());
    EXPECT_DOUBLE_EQ(region->lowest, 150.0);
    EXPECT_DOUBLE_EQ(region->highest, 6000.0);

    const auto& sum = *curves.way(Way::Sum);
    const auto saved = crossover::readResponse(
        crossover::responseFileText("sum", grid, sum.levelDb, sum.phaseDegrees), "sum.frd");
    ASSERT_TRUE(saved.ok());
    EXPECT_LE(saved->frequencies.front(), crossover::AudibleLowest);
    EXPECT_GE(saved->frequencies.back(), crossover::AudibleHighest);

    const auto figures = crossover::regionFigures(parts, sum, *region);
    const auto delayed = measuredParts(ranges, {0.0, 2000.0, 0.0, false});
    const auto delayedFigures = crossover::regionFigures(
        delayed, *crossover::responseCurves(delayed).way(Way::Sum), *region);
    ASSERT_TRUE(figures.has_value());
    ASSERT_TRUE(delayedFigures.has_value());
    EXPECT_GT(std::abs(delayedFigures->deviations.smallestDb - figures->deviations.smallestDb),
              1.0);
}

// The check line on a driver extended within the region: only where the way comes within 20 dB
// of the sum beyond its data's end.
struct ExtensionLineCase {
    std::string name;
    Way way;
    std::pair<double, double> range;
    std::vector<std::string> lines;
};

void PrintTo(const ExtensionLineCase& c, std::ostream* os) {
    *os << c.name;
}

class ExtensionLineTest : public ::testing::TestWithParam<ExtensionLineCase> {};

TEST_P(ExtensionLineTest, AppearsWhereTheExtendedWayReachesTheSum) {
    const auto& c = GetParam();
    std::array ranges{WholeGrid, WholeGrid, WholeGrid};
    ranges[crossover::indexOf(c.way)] = c.range;
    const auto parts = measuredParts(ranges);
    const auto region = crossover::crossoverRegion(parts);
    ASSERT_TRUE(region.has_value());
    std::vector<std::string> lines;
    for (const auto& extension :
         crossover::extensionsThatMatter(parts, crossover::responseCurves(parts), *region)) {
        lines.push_back(crossover::extensionLine(extension, "."));
    }
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, ExtensionLineTest,
    ::testing::Values(
        // 12 dB below the sum at 404 Hz, 42 dB at 1.01 kHz.
        ExtensionLineCase{"WooferTo400Hz",
                          Way::Low,
                          {10.0, 400.0},
                          {"The Low driver's data end at 400 Hz; above that it is extended along "
                           "its last octave's slope."}},
        ExtensionLineCase{"WooferTo1kHz", Way::Low, {10.0, 1000.0}, {}},
        // Beyond its data only below the region.
        ExtensionLineCase{"WooferFrom30Hz", Way::Low, {30.0, 40e3}, {}},
        ExtensionLineCase{"TweeterFrom2kHz",
                          Way::High,
                          {2000.0, 20e3},
                          {"The High driver's data start at 2.00 kHz; below that it is extended "
                           "along its first octave's slope."}},
        ExtensionLineCase{"TweeterFrom200Hz", Way::High, {200.0, 20e3}, {}},
        ExtensionLineCase{"MidrangeFrom250HzTo4kHz",
                          Way::Mid,
                          {250.0, 4000.0},
                          {"The Mid driver's data start at 250 Hz; below that it is extended "
                           "along its first octave's slope.",
                           "The Mid driver's data end at 4.00 kHz; above that it is extended "
                           "along its last octave's slope."}}),
    [](const auto& test) { return test.param.name; });

// The group delay of a sum with drivers is read from its phase smoothed over 1/3 octave. With 1
// degree of random noise on every measured point's phase (48 an octave) it stays within 0.25 ms
// of the clean one from 100 Hz up, where the phase's slope between the points made spikes of 2 ms
// and more (up to 44 ms below 100 Hz, where it now keeps within 2.5 ms from 20 Hz: 1 degree is a
// larger delay there). For clean drivers it keeps within 1 % of the exact delay, d phi / d omega,
// in the audible range.
TEST(AcousticSum, GroupDelayIsReadFromTheSmoothedPhase) {
    const std::array ranges{WholeGrid, WholeGrid, WholeGrid};
    const auto clean = measuredParts(ranges);
    const auto cleanCurves = crossover::responseCurves(clean);
    const auto noisyCurves = crossover::responseCurves(measuredParts(ranges, {}, 1.0));
    EXPECT_TRUE(noisyCurves.groupDelaySmoothed);
    const auto filter = crossover::network::compile(clean);
    const auto grid = crossover::responseGrid();
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (grid[i] < crossover::AudibleLowest || grid[i] > crossover::AudibleHighest) {
            continue;
        }
        const double noise = std::abs(noisyCurves.sumGroupDelay[i] - cleanCurves.sumGroupDelay[i]);
        EXPECT_LT(noise, grid[i] >= 100.0 ? 0.25e-3 : 2.5e-3) << grid[i] << " Hz";
        const double exact = crossover::sdomain::groupDelay(
            *crossover::network::wayPoints(filter, grid[i])[crossover::indexOf(Way::Sum)]);
        EXPECT_NEAR(cleanCurves.sumGroupDelay[i], exact, 0.01 * std::abs(exact))
            << grid[i] << " Hz";
    }
}

// The issue's figures for the realistic design with fine parts, from a circuit simulation: each
// deviation to 0.05 dB and its frequency to a grid step.
struct IssueCase {
    std::string name;
    Trims trims;
    double largestDb;
    double largestFrequency; // NaN: not given
    double smallestDb;
    double smallestFrequency;
    double meanDb; // NaN: not given
};

void PrintTo(const IssueCase& c, std::ostream* os) {
    *os << c.name;
}

class IssueFiguresTest : public ::testing::TestWithParam<IssueCase> {};

TEST_P(IssueFiguresTest, Agree) {
    const auto& c = GetParam();
    const auto parts = acousticParts(c.trims);
    const auto region = crossover::crossoverRegion(parts);
    ASSERT_TRUE(region.has_value());
    EXPECT_DOUBLE_EQ(region->lowest, 150.0);
    EXPECT_DOUBLE_EQ(region->highest, 6000.0);
    const auto curves = crossover::responseCurves(parts);
    const auto figures = crossover::regionFigures(parts, *curves.way(Way::Sum), *region);
    ASSERT_TRUE(figures.has_value());
    const auto& d = figures->deviations;
    std::printf("%s: %+.2f dB at %.0f Hz, %+.2f dB at %.0f Hz about %.2f dB\n", c.name.c_str(),
                d.largestDb, d.largestFrequency, d.smallestDb, d.smallestFrequency,
                figures->meanDb);
    constexpr double GridStep = 1.01;
    if (!std::isnan(c.largestDb)) {
        EXPECT_NEAR(d.largestDb, c.largestDb, 0.05);
    }
    EXPECT_NEAR(d.smallestDb, c.smallestDb, 0.05);
    if (!std::isnan(c.smallestFrequency)) {
        EXPECT_NEAR(std::log(d.smallestFrequency / c.smallestFrequency), 0.0, std::log(GridStep));
    }
    if (!std::isnan(c.largestFrequency)) {
        EXPECT_NEAR(std::log(d.largestFrequency / c.largestFrequency), 0.0, std::log(GridStep));
    }
    if (!std::isnan(c.meanDb)) {
        EXPECT_NEAR(figures->meanDb, c.meanDb, 0.05);
    }
}

constexpr double NotGiven = std::numeric_limits<double>::quiet_NaN();
const crossover::WayAlignment TweeterDown{-4.0, 0.0, 0.0, false};
const crossover::WayAlignment MidDown{-1.0, 0.0, 0.0, false};

INSTANTIATE_TEST_SUITE_P(
    Issue, IssueFiguresTest,
    ::testing::Values(IssueCase{"NoTrims", {}, 2.33, NotGiven, -1.71, NotGiven, 88.0},
                      IssueCase{
                          "Trimmed", {TweeterDown, MidDown, {}}, 0.34, 644.0, -0.39, 211.0, 86.6},
                      IssueCase{"TweeterAhead",
                                {{-4.0, 0.0, -20.0, false}, MidDown, {}},
                                NotGiven,
                                NotGiven,
                                -3.00,
                                3430.0,
                                NotGiven},
                      IssueCase{"TweeterAheadDelayed",
                                {{-4.0, 58.0, -20.0, false}, MidDown, {}},
                                0.34,
                                NotGiven,
                                -0.39,
                                NotGiven,
                                NotGiven},
                      IssueCase{"TweeterInverted",
                                {{-4.0, 0.0, 0.0, true}, MidDown, {}},
                                NotGiven,
                                NotGiven,
                                -9.7,
                                2900.0,
                                NotGiven}),
    [](const auto& test) { return test.param.name; });

} // namespace
