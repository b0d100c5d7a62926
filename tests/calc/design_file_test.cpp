// The design file: what is saved reads back the same, a replay gives every caption back, and a
// file a user could not have written is refused with its name and the reason.
#include "calc/export/design_file.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using crossover::DesignDocument;
using crossover::LiveDesign;
using crossover::SectionId;

// A driver with `count` points from 20 Hz, a third of an octave apart.
crossover::DriverResponse driver(std::string name, std::size_t count, bool withPhase) {
    crossover::DriverResponse response{std::move(name), {}, {}, {}};
    double frequency = 20.0;
    for (std::size_t i = 0; i < count; ++i) {
        response.frequencies.push_back(frequency);
        response.levelDb.push_back(85.0 + 0.1 * static_cast<double>(i));
        if (withPhase) {
            response.phaseDegrees.push_back(-1.5 * static_cast<double>(i));
        }
        frequency *= 1.2599;
    }
    return response;
}

DesignDocument aligned() {
    DesignDocument document;
    document.sections = {{{"10", "3000", LiveDesign::Edit::Frequency},
                          {"10", "3000", LiveDesign::Edit::Frequency},
                          {"6.8", "300", LiveDesign::Edit::Component},
                          {"", "", LiveDesign::Edit::None}}};
    document.parts = crossover::PartsChoice::Coarse;
    document.channels = 3;
    document.alignment[0] = {-4.0, 58.0, 20.0, true};
    document.alignment[1] = {-1.5, 0.0, -12.0, false};
    document.drivers[0] = {driver("tweeter \"a\".frd", 30, true), false};
    document.drivers[1] = {driver("mid.frd", 12, false), true};
    return document;
}

TEST(DesignFile, ReadsBackWhatItWrote) {
    const DesignDocument document = aligned();
    const std::string text = crossover::designText(document);
    const auto read = crossover::readDesign("design.pellix", text);
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(*read, document);
    EXPECT_EQ(crossover::designText(*read), text);
}

// Every value the Drivers tab's controls hold, at each end of each range and each step between,
// is written as the trim table's key and reads back as it was; the file's text is the one earlier
// Pellix versions wrote.
TEST(DesignFile, ReadsBackEveryValueTheTabHolds) {
    for (const crossover::TrimRow& trim : crossover::TrimTable) {
        const auto units = static_cast<long long>(std::lround(trim.lowest * trim.perUnit()));
        const auto last = static_cast<long long>(std::lround(trim.highest * trim.perUnit()));
        for (long long unit = units; unit <= last; ++unit) {
            DesignDocument document;
            // What the control's value is: the nearest double to the decimal number it shows.
            trim.setIn(document.alignment[2], static_cast<double>(unit) / trim.perUnit());
            const auto read = crossover::readDesign("d.pellix", crossover::designText(document));
            ASSERT_TRUE(read) << trim.fileKey << " " << unit << ": " << read.reason();
            ASSERT_EQ(*read, document) << trim.fileKey << " " << unit;
        }
    }
    crossover::DesignDocument document;
    document.alignment[0] = {-4.0, 58.0, 0.0, false};
    document.alignment[1] = {-1.0, 0.0, 0.0, false};
    EXPECT_EQ(crossover::designText(document),
              R"({"format": "pellix-design", "version": 1,
 "boxes": {"C1": "", "R1": "", "C2": "", "R2": "", "HighPass": "", "MidLowPass": "", "MidHighPass": "", "LowPass": ""},
 "edited": {"HighPass": "none", "MidLowPass": "none", "MidHighPass": "none", "LowPass": "none"},
 "parts": "fine", "channels": 2,
 "ways": {
  "High": {"level_db": -4.0, "delay_us": 58.0, "offset_mm": 0.0, "inverted": false, "minimum_phase": false,
   "driver": null},
  "Mid": {"level_db": -1.0, "delay_us": 0.0, "offset_mm": 0.0, "inverted": false, "minimum_phase": false,
   "driver": null},
  "Low": {"level_db": 0.0, "delay_us": 0.0, "offset_mm": 0.0, "inverted": false, "minimum_phase": false,
   "driver": null}}}
)");
}

// A trim the Drivers tab's control cannot show as it is (12.9 µs, where the box holds whole
// microseconds and would show 12 while the response took 12.9) is refused rather than read: the
// file and the tab hold every trim at the same resolution. Written another way, the same value is
// read.
TEST(DesignFile, ReadsATrimOnTheControlsResolutionHoweverWritten) {
    const auto read = crossover::readDesign(
        "d.pellix", R"({"format": "pellix-design", "ways": {"High": {"delay_us": 1.2e1,
                       "level_db": -4.10, "offset_mm": -0.0}}})");
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(read->alignment[0].delayMicroseconds, 12.0);
    EXPECT_EQ(read->alignment[0].levelDb, -4.1);
}

// The captions a sequence of edits leaves, and the ones a replay of its file gives.
struct Edit {
    SectionId section;
    bool component;
    const char* text;
};

std::vector<crossover::SectionState> captions(const LiveDesign& design) {
    std::vector<crossover::SectionState> shown;
    for (const auto& section : crossover::SectionTable) {
        shown.push_back(design.section(section.id).shown.value_or(crossover::SectionState{}));
    }
    return shown;
}

void apply(LiveDesign& design, SectionId section, bool component, const std::string& text) {
    if (component) {
        design.componentEdited(section, text, ".");
    } else {
        design.frequencyEdited(section, text, ".");
    }
}

class ReplayTest : public ::testing::TestWithParam<std::vector<Edit>> {};

TEST_P(ReplayTest, GivesEveryCaptionBack) {
    LiveDesign typed;
    for (const Edit& edit : GetParam()) {
        apply(typed, edit.section, edit.component, edit.text);
    }
    DesignDocument document;
    document.sections = crossover::boxesOf(typed);
    const auto read = crossover::readDesign("d.pellix", crossover::designText(document));
    ASSERT_TRUE(read) << read.reason();
    LiveDesign replayed;
    for (const auto& edit : crossover::replayEdits(read->sections)) {
        apply(replayed, edit.section, edit.component, edit.text);
    }
    EXPECT_EQ(captions(replayed), captions(typed));
    EXPECT_EQ(crossover::boxesOf(replayed), crossover::boxesOf(typed));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ReplayTest,
    ::testing::Values(
        // The realistic design typed box by box.
        std::vector<Edit>{{SectionId::HighPass, true, "10"},
                          {SectionId::HighPass, false, "3000"},
                          {SectionId::LowPass, true, "10"},
                          {SectionId::LowPass, false, "300"}},
        // A component retyped after its frequency: the results stay zero.
        std::vector<Edit>{{SectionId::HighPass, true, "10"},
                          {SectionId::HighPass, false, "3000"},
                          {SectionId::HighPass, true, "6.8"}},
        // A frequency typed first, against an empty component box, then the component.
        std::vector<Edit>{{SectionId::MidLowPass, false, "3000"},
                          {SectionId::MidLowPass, true, "4.7"}},
        // A box emptied again after it was typed.
        std::vector<Edit>{{SectionId::MidHighPass, true, "47"},
                          {SectionId::MidHighPass, false, "300"},
                          {SectionId::MidHighPass, false, ""}}));

TEST(DesignFile, TakesDefaultsAndIgnoresWhatItDoesNotKnow) {
    const auto read = crossover::readDesign(
        "old.pellix", R"({"format": "pellix-design", "boxes": {"C1": "10", "HighPass": "500"},
                          "colour": "teal", "ways": {"Mid": {"level_db": -2, "size": 3}}})");
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(read->sections[0].component, "10");
    EXPECT_EQ(read->sections[0].lastEdit, LiveDesign::Edit::Frequency);
    EXPECT_EQ(read->sections[1].lastEdit, LiveDesign::Edit::None);
    EXPECT_EQ(read->channels, crossover::StartChannels);
    EXPECT_EQ(read->parts, crossover::PartsChoice::Fine);
    EXPECT_EQ(read->alignment[1].levelDb, -2.0);
    EXPECT_FALSE(read->drivers[1].response);
}

struct RefusedCase {
    const char* name;
    std::string text;
    std::string message;
    // Makes a text of many megabytes when its case runs, not in every test process as it starts.
    std::string (*large)() = nullptr;
};

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, NamesTheFileAndTheReason) {
    const auto read = crossover::readDesign(
        "design.pellix", GetParam().large != nullptr ? GetParam().large() : GetParam().text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.reason(), GetParam().message);
}

std::string withWay(const std::string& way) {
    return R"({"format": "pellix-design", "version": 1, "ways": {"High": )" + way + "}}";
}

std::string withPoints(std::size_t count) {
    std::string points;
    double frequency = 10.0;
    for (std::size_t i = 0; i < count; ++i) {
        points += (i == 0 ? "[" : ",[") + std::to_string(frequency) + ",80]";
        frequency += 0.001;
    }
    return withWay(R"({"driver": {"name": "big.frd", "points": [)" + points + "]}}");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedTest,
    ::testing::Values(
        RefusedCase{"NotJson", "{\"format\":\n \"pellix-design\",,}",
                    "design.pellix is not a Pellix design: it is not JSON (line 2)."},
        RefusedCase{"Empty", "", "design.pellix is not a Pellix design: it is not JSON (line 1)."},
        RefusedCase{"OtherFormat", R"({"format": "drawing"})",
                    "design.pellix is not a Pellix design."},
        RefusedCase{"NotAnObject", R"(["pellix-design"])", "design.pellix is not a Pellix design."},
        RefusedCase{"Newer", R"({"format": "pellix-design", "version": 2})",
                    "design.pellix was saved by a newer Pellix (format version 2); this one reads "
                    "version 1."},
        RefusedCase{"LevelAbove", withWay(R"({"level_db": 10.5})"),
                    "design.pellix cannot be opened: ways.High.level_db must be a number from "
                    "-30 to 10."},
        RefusedCase{"Infinite", withWay(R"({"delay_us": 1e999})"),
                    "design.pellix cannot be opened: it holds a number too large to read."},
        RefusedCase{"DelayAbove", withWay(R"({"delay_us": 2000.5})"),
                    "design.pellix cannot be opened: ways.High.delay_us must be a number from "
                    "0 to 2000."},
        RefusedCase{"DelayBetweenMicroseconds", withWay(R"({"delay_us": 12.9})"),
                    "design.pellix cannot be opened: ways.High.delay_us must be a whole number "
                    "from 0 to 2000, not 12.9."},
        RefusedCase{"OffsetBetweenMillimetres", withWay(R"({"offset_mm": -12.5})"),
                    "design.pellix cannot be opened: ways.High.offset_mm must be a whole number "
                    "from -500 to 500, not -12.5."},
        RefusedCase{"LevelBetweenTenths", withWay(R"({"level_db": -4.15})"),
                    "design.pellix cannot be opened: ways.High.level_db must be a number in "
                    "steps of 0.1 from -30 to 10, not -4.15."},
        RefusedCase{"LevelBelowATenth", withWay(R"({"level_db": 1e-300})"),
                    "design.pellix cannot be opened: ways.High.level_db must be a number in "
                    "steps of 0.1 from -30 to 10, not 1e-300."},
        RefusedCase{"LevelAsText", withWay(R"({"level_db": "-4"})"),
                    "design.pellix cannot be opened: ways.High.level_db must be a number from "
                    "-30 to 10."},
        RefusedCase{"Channels", R"({"format": "pellix-design", "channels": 9})",
                    "design.pellix cannot be opened: channels must be a number from 1 to 8."},
        RefusedCase{"HalfAChannel", R"({"format": "pellix-design", "channels": 2.5})",
                    "design.pellix cannot be opened: channels must be a whole number from 1 to "
                    "8."},
        RefusedCase{"BoxAsNumber", R"({"format": "pellix-design", "boxes": {"C1": 10}})",
                    "design.pellix cannot be opened: boxes.C1 must be a text."},
        RefusedCase{"Parts", R"({"format": "pellix-design", "parts": "medium"})",
                    "design.pellix cannot be opened: parts must be \"fine\" or \"coarse\"."},
        RefusedCase{"Descending", withWay(R"({"driver": {"name": "d.frd", "points":
                        [[20,1],[10,1]]}})"),
                    "design.pellix cannot be opened: ways.High.driver.points must be in "
                    "ascending frequency."},
        RefusedCase{"LevelBeyondMeasurement", withWay(R"({"driver": {"name": "d.frd", "points":
                        [[20,1],[40,1e300]]}})"),
                    "design.pellix cannot be opened: ways.High.driver.points must hold points "
                    "a measurement can have."},
        RefusedCase{"FrequencyBeyondMeasurement", withWay(R"({"driver": {"name": "d.frd",
                        "points": [[1e-308,1],[40,1]]}})"),
                    "design.pellix cannot be opened: ways.High.driver.points must hold points "
                    "a measurement can have."},
        RefusedCase{"MixedPhase", withWay(R"({"driver": {"name": "d.frd", "points":
                        [[20,1,3],[40,1]]}})"),
                    "design.pellix cannot be opened: ways.High.driver.points must give the "
                    "phase at every point or at none."},
        RefusedCase{"TooFewPoints", withWay(R"({"driver": {"name": "d.frd", "points":
                        [[20,1],[40,1],[80,1]]}})"),
                    "design.pellix cannot be opened: ways.High.driver.points: only 3 points; "
                    "at least 10 are needed."},
        RefusedCase{"NarrowPoints", withPoints(crossover::FewestResponsePoints),
                    "design.pellix cannot be opened: ways.High.driver.points: the points span "
                    "less than an octave."},
        // Boxes, edits or ways of the wrong type: refused, not read as an empty design.
        RefusedCase{"BoxesAsList", R"({"format": "pellix-design", "boxes": ["10", "3000"]})",
                    "design.pellix cannot be opened: boxes must be an object."},
        RefusedCase{"EditedAsText", R"({"format": "pellix-design", "edited": "frequency"})",
                    "design.pellix cannot be opened: edited must be an object."},
        RefusedCase{"WaysAsNumber", R"({"format": "pellix-design", "ways": 3})",
                    "design.pellix cannot be opened: ways must be an object."},
        // A list where a single value stands is read empty, and refused as such.
        RefusedCase{"LevelAsList", withWay(R"({"level_db": [[1, 2], {"a": [3]}]})"),
                    "design.pellix cannot be opened: ways.High.level_db must be a number from "
                    "-30 to 10."},
        RefusedCase{"PointOfFourNumbers", withWay(R"({"driver": {"name": "d.frd", "points":
                        [[20,1,3],[40,1,3,4,5]]}})"),
                    "design.pellix cannot be opened: ways.High.driver.points must hold [Hz, dB] "
                    "or [Hz, dB, degrees] points."},
        RefusedCase{"TooManyPoints",
                    {},
                    "design.pellix cannot be opened: ways.High.driver.points has more than "
                    "200000 points.",
                    [] { return withPoints(crossover::MostDriverPoints + 1); }},
        RefusedCase{"Nested", std::string(100'000, '[') + std::string(100'000, ']'),
                    "design.pellix is not a Pellix design: it is nested too deeply."},
        RefusedCase{"TooLarge",
                    {},
                    "design.pellix is larger than 50 MB: it is not a Pellix design.",
                    [] { return std::string(crossover::LargestDesignBytes + 1, ' '); }}),
    [](const auto& test) { return std::string(test.param.name); });

// What the Drivers tab takes, a design holds: a driver of the most points a response file may
// give (the reader's own limit), its numbers as long as they are written, in every way, saves
// within the largest design read and opens again as it was.
TEST(DesignFile, TheLargestDesignTheTabTakesOpens) {
    crossover::DriverResponse widest{"widest.frd", {}, {}, {}};
    for (std::size_t i = 0; i < crossover::MostDriverPoints; ++i) {
        const double n = static_cast<double>(i);
        widest.frequencies.push_back(100000.0 + n * std::numbers::sqrt2);
        widest.levelDb.push_back(-399.0 + std::numbers::pi * 1e-7 * n);
        widest.phaseDegrees.push_back(-std::numbers::e * 1e-5 * (1.0 + 1e-7 * n));
    }
    DesignDocument document = aligned();
    for (auto& way : document.drivers) {
        way = {widest, false};
    }
    const std::string text = crossover::designText(document);
    EXPECT_LE(text.size(), crossover::LargestDesignBytes);
    const auto read = crossover::readDesign("largest.pellix", text);
    ASSERT_TRUE(read) << read.reason();
    EXPECT_TRUE(*read == document);
}

// Lists and objects a design does not hold are passed over while reading, however many: what the
// design holds still reads.
TEST(DesignFile, WhatADesignDoesNotHoldIsPassedOver) {
    constexpr int Empties = 100'000;
    std::string text = R"({"format": "pellix-design", "notes": [)";
    for (int i = 0; i < Empties; ++i) {
        text += "{},[[]],";
    }
    text += R"({}], "ways": {"Sub": {"driver": 1}, "Low": {"level_db": -3}}, "channels": 4})";
    const auto read = crossover::readDesign("crafted.pellix", text);
    ASSERT_TRUE(read) << read.reason();
    DesignDocument expected;
    expected.channels = 4;
    expected.alignment[crossover::indexOf(crossover::Way::Low)].levelDb = -3.0;
    EXPECT_TRUE(*read == expected);
}

} // namespace
