// The netlist as text, and as ngspice runs it: its outputs against the program's own response.
#include "calc/export/netlist.h"
#include "calc/response/network.h"
#include "calc/ways.h"
#include "filter_design_fixture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using crossover::PartsChoice;
using crossover::SectionId;
using crossover::Way;
using Alignment = crossover::PerOutputWay<crossover::WayAlignment>;
using pellix_test::DesignTexts;
using pellix_test::RealisticTexts;

struct NumberCase {
    std::string name;
    double value;
    std::string written;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class SpiceNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SpiceNumberTest, WritesTheScaleSuffixSpiceReads) {
    EXPECT_EQ(crossover::spiceNumber(GetParam().value), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpiceNumberTest,
    ::testing::Values(NumberCase{"Kilohms", 3740.0, "3.74k"},
                      NumberCase{"Nanofarads", 7.5e-9, "7.5n"},
                      NumberCase{"TypedNanofarads",
                                 static_cast<double>(47.0F) * crossover::FaradsPerNanofarad, "47n"},
                      NumberCase{"Picofarads", 3e-12, "3p"},
                      NumberCase{"Microfarads", 1.1e-6, "1.1u"},
                      NumberCase{"Megohms", 113e6, "113Meg"}, // not "M": that is milli
                      NumberCase{"Gigohm", 1e9, "1G"}, NumberCase{"Ohms", 150.0, "150"},
                      NumberCase{"OneOhm", 1.0, "1"}, NumberCase{"BelowOne", 0.5, "500m"},
                      NumberCase{"Femtofarads", 0.5e-12, "500f"}),
    [](const auto& test) { return test.param.name; });

// The element names of a netlist: the first word of each line that is no comment or command.
std::multiset<std::string> elements(const std::string& netlist) {
    std::multiset<std::string> names;
    std::istringstream lines(netlist);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() != '*' && line.front() != '.') {
            names.insert(line.substr(0, line.find(' ')));
        }
    }
    return names;
}

TEST(SpiceNetlist, NamesEveryPartAsTheSchematicDoes) {
    const auto design = pellix_test::filterDesign(RealisticTexts);
    const std::string netlist =
        crossover::spiceNetlist(crossover::buildFilter(design, PartsChoice::Coarse, {}));
    EXPECT_TRUE(
        netlist.starts_with("* Pellix: three-way Linkwitz-Riley crossover, coarse parts\n"));
    EXPECT_TRUE(
        netlist.ends_with("\n.ac dec 100 10 40k\n.width out=120\n"
                          ".print ac vdb(high) vdb(mid) vdb(low) vdb(sum) vp(sum)\n.end\n"));
    EXPECT_EQ(netlist.find(".control"), std::string::npos);
    // Every op-amp has its supplies, and a vendor's model takes the place of one name.
    EXPECT_NE(netlist.find("\nVCC vcc 0 15\nVEE vee 0 -15\n"), std::string::npos) << netlist;
    EXPECT_NE(netlist.find("\nXU1 0 bufn vcc vee buf opamp\n"), std::string::npos) << netlist;
    EXPECT_NE(netlist.find("\n.subckt opamp inp inn vcc vee out\nXA inp inn vcc vee out ideal\n"),
              std::string::npos)
        << netlist;

    std::multiset<std::string> expected{"Vin", "VCC", "VEE",  "Rin", "Rf",
                                        "Cf",  "Rs",  "Bsum", "XA",  "E1"};
    for (const auto& section : crossover::SectionTable) {
        for (int place = 1; place <= 4; ++place) {
            expected.insert(std::string(section.componentPart) + "_" + std::to_string(place));
        }
        for (const auto& output : section.outputs) {
            expected.insert(std::string(output.part));
        }
    }
    for (int opAmp = 1; opAmp <= 9; ++opAmp) {
        expected.insert("XU" + std::to_string(opAmp));
    }
    EXPECT_EQ(elements(netlist), expected);
    // The Mid branch runs through both its sections; SPICE's "M" would be milli.
    EXPECT_NE(netlist.find("\nRa1 hp1a hp1 3.9k\n"), std::string::npos) << netlist;
    EXPECT_EQ(netlist.find("M "), std::string::npos);
}

// A builder's trims: the tweeter 4 dB down and 58 µs later, the woofer 2 dB up; the High driver
// connected swapped.
constexpr Alignment Trimmed{{{-4.0, 58.0, 0.0, true}, {}, {2.0, 0.0, 0.0, false}}};

// Each way's stages follow its sections with the bill of materials' references, their op-amps
// numbered on; the outputs are the stages' and the sum takes the swapped way with a minus.
TEST(SpiceNetlist, OutputStagesFollowTheSections) {
    const auto design = pellix_test::filterDesign(RealisticTexts);
    const std::string netlist =
        crossover::spiceNetlist(crossover::buildFilter(design, PartsChoice::Fine, {Trimmed}));
    const auto names = elements(netlist);
    // A level stage on every way, two all-pass stages on High: 9 + 3 + 2 op-amps.
    for (const auto* name : {"RgH", "RfH", "RgM", "RfM", "RgL", "RfL", "RtH1", "CtH1", "RpH1",
                             "RqH1", "RtH2", "CtH2", "RpH2", "RqH2", "XU14"}) {
        EXPECT_EQ(names.count(name), 1U) << name;
    }
    EXPECT_EQ(names.count("XU15"), 0U);
    EXPECT_EQ(names.count("RtM1") + names.count("RtL1"), 0U);
    for (const auto* line :
         {"\nRc1 hp2a high_f 3.74k\n",
          "\nRgH high_f high_gn 18.7k\nRfH high_g high_gn 11.8k\n"
          "XU4 0 high_gn vcc vee high_g opamp\n",
          "\nRtH1 high_g high_ap1 6.04k\nCtH1 high_ap1 0 2.4n\nRpH1 high_g high_an1 10k\n"
          "RqH1 high_a1 high_an1 10k\nXU5 high_ap1 high_an1 vcc vee high_a1 opamp\n",
          "\nXU6 high_ap2 high_an2 vcc vee high opamp\n", "\nRgM mid_f mid_gn 10k\n",
          "\nXU14 0 low_gn vcc vee low opamp\n",
          "\n* High trims: level -4 dB, delay 58 us, inverted\n* Low trims: level +2 dB\nVin ",
          "\n* High driver connected with its terminals swapped: the sum takes -v(high)\n"
          "Bsum sum 0 V=-v(high)+v(mid)+v(low)\n"}) {
        EXPECT_NE(netlist.find(line), std::string::npos) << line << "\nin\n" << netlist;
    }
}

// ---- Running ngspice ----

struct Simulation {
    int exitCode = -1;
    std::string log;
    std::vector<double> frequencies;
    std::map<std::string, std::vector<std::complex<double>>> vectors; // "v(high)"
};

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// ngspice's ASCII raw file of an AC analysis: a header naming the vectors, then per point its
// index and every vector as "real,imaginary", the frequency first.
void readRawFile(const std::string& raw, Simulation& simulation) {
    std::istringstream in(raw);
    std::string line;
    std::size_t variables = 0;
    std::size_t points = 0;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        if (line.starts_with("No. Variables:")) {
            variables = std::stoul(line.substr(line.find(':') + 1));
        } else if (line.starts_with("No. Points:")) {
            points = std::stoul(line.substr(line.find(':') + 1));
        } else if (line.starts_with("Variables:")) {
            for (std::size_t i = 0; i < variables && std::getline(in, line); ++i) {
                std::istringstream fields(line);
                std::string index;
                std::string name;
                fields >> index >> name;
                names.push_back(name);
            }
        } else if (line.starts_with("Values:")) {
            break;
        }
    }
    for (std::size_t point = 0; point < points; ++point) {
        std::string index;
        in >> index;
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string value;
            in >> value;
            const auto comma = value.find(',');
            const std::complex<double> number{std::stod(value.substr(0, comma)),
                                              std::stod(value.substr(comma + 1))};
            if (i == 0) {
                simulation.frequencies.push_back(number.real());
            } else {
                simulation.vectors[names[i]].push_back(number);
            }
        }
    }
}

// Runs the netlist as a user would, `ngspice -b -r out.raw design.cir` (or, without a raw file,
// `ngspice -b design.cir`), in a folder of its own.
Simulation simulate(const std::string& netlist, bool rawFile = true) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folderName = std::string("pellix-netlist-") + test->test_suite_name() + "-" +
                             test->name() + "-" + std::to_string(::getpid());
    std::replace(folderName.begin(), folderName.end(), '/', '-');
    const auto folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "design.cir") << netlist;

    const std::string command = "cd '" + folder.string() + "' && SPICE_ASCIIRAWFILE=1 '" +
                                PELLIX_NGSPICE + "' -b " + (rawFile ? "-r out.raw " : "") +
                                "design.cir > ngspice.log 2>&1";
    Simulation simulation;
    const int status = std::system(command.c_str());
    simulation.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    simulation.log = readText(folder / "ngspice.log");
    readRawFile(readText(folder / "out.raw"), simulation);
    std::filesystem::remove_all(folder);
    return simulation;
}

bool haveNgspice() {
    return std::filesystem::exists(PELLIX_NGSPICE);
}

double levelDb(std::complex<double> value) {
    return 20.0 * std::log10(std::abs(value));
}

constexpr double LevelToleranceDb = 0.01;
constexpr double PhaseToleranceDegrees = 0.1;
constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;
constexpr std::array CheckedFrequencies{100.0, 300.0, 1000.0, 3000.0, 10000.0};

struct Output {
    Way way;
    const char* vector;
};
constexpr std::array Outputs{Output{Way::High, "v(high)"}, Output{Way::Mid, "v(mid)"},
                             Output{Way::Low, "v(low)"}, Output{Way::Sum, "v(sum)"}};

// At the sweep's points nearest the checked frequencies, each output ngspice gives against the
// program's response of the same parts, output stages and all; an output the program has no
// response for reads zero.
void expectSameAsTheProgram(const crossover::FilterDesign& design, PartsChoice choice,
                            const Simulation& simulation, const Alignment& alignment = {}) {
    const auto parts = crossover::filterParts(design.sections, crossover::setOf(choice),
                                              crossover::WayOutputs{alignment});
    for (const double wanted : CheckedFrequencies) {
        const auto nearest = std::min_element(
            simulation.frequencies.begin(), simulation.frequencies.end(),
            [wanted](double a, double b) {
                return std::abs(std::log(a / wanted)) < std::abs(std::log(b / wanted));
            });
        ASSERT_NE(nearest, simulation.frequencies.end());
        const auto point = static_cast<std::size_t>(nearest - simulation.frequencies.begin());
        const double frequency = *nearest;
        const auto response = crossover::filterResponse(parts, frequency);
        for (const auto& [way, vector] : Outputs) {
            const auto found = simulation.vectors.find(vector);
            ASSERT_NE(found, simulation.vectors.end()) << vector << " missing\n" << simulation.log;
            // The program's way is what its driver gets: an inverted way's driver is connected
            // swapped, so its output node carries the opposite.
            const bool swapped = way != Way::Sum && alignment[crossover::indexOf(way)].inverted;
            const std::complex<double> simulated = found->second.at(point) * (swapped ? -1.0 : 1.0);
            const auto& expected = response.way(way);
            if (expected) {
                EXPECT_NEAR(levelDb(simulated), levelDb(*expected), LevelToleranceDb)
                    << vector << " at " << frequency << " Hz";
                EXPECT_NEAR(std::arg(simulated / *expected) * DegreesPerRadian, 0.0,
                            PhaseToleranceDegrees)
                    << vector << " at " << frequency << " Hz";
            } else if (way != Way::Sum) {
                EXPECT_LT(std::abs(simulated), 1e-9) << vector << " at " << frequency << " Hz";
            }
        }
    }
}

class NgspiceTest : public ::testing::TestWithParam<PartsChoice> {
  protected:
    void SetUp() override {
        if (!haveNgspice()) {
            GTEST_SKIP() << "ngspice is not installed";
        }
    }
};

TEST_P(NgspiceTest, RealisticDesignRunsAndMatchesTheProgramsResponse) {
    const auto design = pellix_test::filterDesign(RealisticTexts);
    const auto simulation =
        simulate(crossover::spiceNetlist(crossover::buildFilter(design, GetParam(), {})));
    ASSERT_EQ(simulation.exitCode, 0) << simulation.log;
    ASSERT_FALSE(simulation.frequencies.empty()) << simulation.log;
    EXPECT_DOUBLE_EQ(simulation.frequencies.front(), 10.0);
    EXPECT_NEAR(simulation.frequencies.back(), 40e3, 1e-6);
    expectSameAsTheProgram(design, GetParam(), simulation);
}

TEST_P(NgspiceTest, OutputStagesMatchTheProgramsResponse) {
    const auto design = pellix_test::filterDesign(RealisticTexts);
    const auto simulation =
        simulate(crossover::spiceNetlist(crossover::buildFilter(design, GetParam(), {Trimmed})));
    ASSERT_EQ(simulation.exitCode, 0) << simulation.log;
    expectSameAsTheProgram(design, GetParam(), simulation, Trimmed);
}

// As it stands, without a raw file, ngspice prints the table of the four outputs and the sum's
// phase, a line per point of the sweep, and ends well, with no note of a value it had to assume.
TEST_P(NgspiceTest, PrintsTheTableAsItStands) {
    const auto design = pellix_test::filterDesign(RealisticTexts);
    const auto simulation =
        simulate(crossover::spiceNetlist(crossover::buildFilter(design, GetParam(), {})), false);
    ASSERT_EQ(simulation.exitCode, 0) << simulation.log;
    EXPECT_EQ(simulation.log.find("has no value"), std::string::npos) << simulation.log;
    EXPECT_NE(simulation.log.find("\nIndex   frequency       vdb(high)       vdb(mid)        "
                                  "vdb(low)        vdb(sum)        vp(sum)"),
              std::string::npos)
        << simulation.log;
    constexpr int SweepPoints = 361; // 100 a decade from 10 Hz to 40 kHz
    std::istringstream lines(simulation.log);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        rows +=
            std::count(line.begin(), line.end(), '\t') == 7 && std::isdigit(line.front()) ? 1 : 0;
    }
    EXPECT_EQ(rows, SweepPoints) << simulation.log;
}

INSTANTIATE_TEST_SUITE_P(Choices, NgspiceTest,
                         ::testing::Values(PartsChoice::Fine, PartsChoice::Coarse),
                         [](const auto& test) {
                             return test.param == PartsChoice::Fine ? "Fine" : "Coarse";
                         });

struct MissingCase {
    std::string name;
    DesignTexts texts;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class NgspiceMissingTest : public ::testing::TestWithParam<MissingCase> {
  protected:
    void SetUp() override {
        if (!haveNgspice()) {
            GTEST_SKIP() << "ngspice is not installed";
        }
    }
};

// The outputs still there match the program's; one that cannot be driven reads zero.
TEST_P(NgspiceMissingTest, StillRunsAndGivesTheSum) {
    const auto design = pellix_test::filterDesign(GetParam().texts);
    // Without output stages, and with them after the node the sections would drive.
    for (const Alignment& alignment : {Alignment{}, Trimmed}) {
        const auto simulation = simulate(crossover::spiceNetlist(
            crossover::buildFilter(design, PartsChoice::Fine, {alignment})));
        ASSERT_EQ(simulation.exitCode, 0) << simulation.log;
        ASSERT_TRUE(simulation.vectors.contains("v(sum)")) << simulation.log;
        expectSameAsTheProgram(design, PartsChoice::Fine, simulation, alignment);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NgspiceMissingTest,
    ::testing::Values(
        MissingCase{"HighPass", {{{"10", ""}, {"10", "3000"}, {"47", "300"}, {"10", "300"}}}},
        // The Mid branch's second section has no input either.
        MissingCase{"MidLowPass", {{{"10", "3000"}, {"10", ""}, {"47", "300"}, {"10", "300"}}}},
        MissingCase{"MidHighPass", {{{"10", "3000"}, {"10", "3000"}, {"47", ""}, {"10", "300"}}}},
        MissingCase{"LowPass", {{{"10", "3000"}, {"10", "3000"}, {"47", "300"}, {"", "300"}}}},
        MissingCase{"Everything", {{{"", ""}, {"", ""}, {"", ""}, {"", ""}}}}),
    [](const auto& test) { return test.param.name; });

} // namespace
