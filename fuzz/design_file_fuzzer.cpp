// Feeds arbitrary bytes to the design-file reader. The reader is a pure function, so a refusal
// cannot touch a design; what is checked is what opening an accepted file does: a refusal gives a
// reason; an accepted document's trims are each in its range and a value the Drivers tab's control
// holds as it is; replaying an accepted document's box edits into a fresh design gives its boxes
// back; and the document saves and reads back to the same document, the second save byte for byte
// the first.
#include "calc/export/design_file.h"
#include "calc/filter/live_design.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view FileName = "fuzz.pellix";
// The separator the program's own file opening replays the boxes with.
constexpr std::string_view Point = ".";

[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "design_file_fuzzer: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void checkOpened(const crossover::DesignDocument& document) {
    for (const crossover::WayAlignment& alignment : document.alignment) {
        for (const crossover::TrimRow& trim : crossover::TrimTable) {
            const double value = trim.valueIn(alignment);
            if (value < trim.lowest || value > trim.highest || !trim.heldExactly(value)) {
                fail("an opened trim is not one the Drivers tab holds", trim.fileKey);
            }
        }
    }
    crossover::LiveDesign design;
    for (const auto& edit : crossover::replayEdits(document.sections)) {
        if (edit.component) {
            design.componentEdited(edit.section, edit.text, Point);
        } else {
            design.frequencyEdited(edit.section, edit.text, Point);
        }
    }
    if (crossover::boxesOf(design) != document.sections) {
        fail("replaying the edits does not give the boxes back");
    }

    const std::string saved = crossover::designText(document);
    const auto reread = crossover::readDesign(FileName, saved);
    if (!reread) {
        fail("a saved design is refused", reread.reason());
    }
    if (*reread != document) {
        fail("a saved design reads back as another", saved);
    }
    if (crossover::designText(*reread) != saved) {
        fail("the second save differs from the first", saved);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto document = crossover::readDesign(FileName, bytes);
    if (document) {
        checkOpened(*document);
    } else if (document.reason().empty()) {
        fail("a refusal without a reason");
    }
    return 0;
}
