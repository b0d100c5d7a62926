// The design file's format as saved files hold it: a committed version-1 file with every key the
// format knows, each holding a value unlike its default and unlike its neighbours', so that a key
// renamed, dropped or swapped on the reader's or the writer's side shows.
#include "calc/export/design_file.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using crossover::DesignDocument;
using crossover::DriverResponse;
using crossover::LiveDesign;

constexpr const char* EveryKeyFile = PELLIX_CALC_FIXTURES "/every-key-v1.pellix";

std::string bytesOf(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// What the file holds, field by field. Every box holds text; the edited words differ from the
// one the reader would infer from the boxes ("frequency", as both boxes hold text). The trims
// sit at the Drivers tab's steps: 0.1 dB, whole microseconds and whole millimetres. The
// tweeter's name needs escaping and is not ASCII; the woofer's file has no phase, so its
// minimum phase is its only phase.
DesignDocument everyKey() {
    DesignDocument document;
    document.sections = {{{"6.8", "3150", LiveDesign::Edit::Component},
                          {"8.2", "2900", LiveDesign::Edit::None},
                          {"5.6", "350", LiveDesign::Edit::Component},
                          {"4.7", "320", LiveDesign::Edit::None}}};
    document.parts = crossover::PartsChoice::Coarse;
    document.channels = 5;
    document.alignment = {
        {{-4.3, 58.0, 20.0, true}, {2.7, 125.0, -37.0, false}, {-12.9, 740.0, 412.0, true}}};
    document.drivers[0] = {
        DriverResponse{"tweeter \"\xC3\x98"
                       "25\".frd",
                       {1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000},
                       {86.5, 87.0, 87.5, 88.1, 88.4, 88.2, 87.9, 87.6, 87.0, 86.2},
                       {-10.5, -12.0, -15.5, -19.0, -23.5, -29.0, -36.5, -45.0, -55.5, -68.0}},
        false};
    document.drivers[1] = {
        DriverResponse{"mid.frd",
                       {200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600},
                       {84.0, 85.5, 86.0, 86.3, 86.4, 86.2, 86.0, 85.7, 85.1, 84.2},
                       {40.0, 30.5, 22.0, 15.5, 9.0, 3.5, -2.0, -8.5, -15.0, -23.5}},
        true};
    document.drivers[2] = {
        DriverResponse{"woofer.frd",
                       {20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160},
                       {70.5, 75.0, 79.5, 83.0, 85.5, 87.0, 88.0, 88.4, 88.5, 88.3},
                       {}},
        true};
    return document;
}

TEST(DesignFileFormat, ReadsEveryKeyOfAVersionOneFile) {
    const auto read = crossover::readDesign("every-key-v1.pellix", bytesOf(EveryKeyFile));
    ASSERT_TRUE(read) << read.reason();
    const DesignDocument expected = everyKey();
    for (std::size_t i = 0; i < expected.sections.size(); ++i) {
        SCOPED_TRACE(crossover::SectionTable[i].name);
        EXPECT_EQ(read->sections[i].component, expected.sections[i].component);
        EXPECT_EQ(read->sections[i].frequency, expected.sections[i].frequency);
        EXPECT_EQ(read->sections[i].lastEdit, expected.sections[i].lastEdit);
    }
    EXPECT_EQ(read->parts, expected.parts);
    EXPECT_EQ(read->channels, expected.channels);
    for (std::size_t i = 0; i < crossover::OutputWayCount; ++i) {
        SCOPED_TRACE(crossover::WayTable[i].name);
        EXPECT_EQ(read->alignment[i].levelDb, expected.alignment[i].levelDb);
        EXPECT_EQ(read->alignment[i].delayMicroseconds, expected.alignment[i].delayMicroseconds);
        EXPECT_EQ(read->alignment[i].offsetMillimetres, expected.alignment[i].offsetMillimetres);
        EXPECT_EQ(read->alignment[i].inverted, expected.alignment[i].inverted);
        EXPECT_EQ(read->drivers[i].minimumPhase, expected.drivers[i].minimumPhase);
        ASSERT_TRUE(read->drivers[i].response);
        const DriverResponse& driver = *read->drivers[i].response;
        const DriverResponse& wanted = *expected.drivers[i].response;
        EXPECT_EQ(driver.name, wanted.name);
        EXPECT_EQ(driver.frequencies, wanted.frequencies);
        EXPECT_EQ(driver.levelDb, wanted.levelDb);
        EXPECT_EQ(driver.phaseDegrees, wanted.phaseDegrees);
    }
}

// The writer is deterministic, so the file pins the keys' spelling and order as written: a key
// renamed on both sides reads back its own writing but no longer gives these bytes.
TEST(DesignFileFormat, WritesAVersionOneFileByteForByte) {
    EXPECT_EQ(crossover::designText(everyKey()), bytesOf(EveryKeyFile));
}

} // namespace
