// A long run of random edits across the eight boxes, with the schematic window opened and closed
// along the way. After every edit each section must show what its last-changed box's operation
// gives for the boxes' current texts, or stay blank if neither of its boxes ever changed.
//
// PELLIX_SOAK_EDITS sets the number of edits (100000 by default) and PELLIX_SOAK_SEED the seed
// (a random one by default); the seed is printed so that a failing run can be repeated.
#include "calc/section_calculator.h"
#include "ui/main_window/main_window.h"
#include "ui/platform/byte_view.h"
#include "window_test_fixture.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <array>
#include <memory>
#include <optional>
#include <random>

namespace {

// Which of a section's two boxes emitted textChanged most recently; Nothing means neither has, so
// all of that section's labels must be empty.
enum class LastChange { Nothing, Component, Frequency };

// Parses the variable as an unsigned 64-bit number; unset, empty or non-numeric text gives the
// fallback, so PELLIX_SOAK_EDITS=abc runs 100000 edits.
std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    bool ok = false;
    const auto value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

// Drives random keyboard edits on the main window's boxes. After each step it recomputes every
// section's expected captions with the calculator from the boxes' current texts and compares them
// with the labels.
class SoakTest : public QObject {
    Q_OBJECT

    struct Section : pellix::testing::SectionWidgets {
        // Starts at Nothing and changes only when an edit actually emitted textChanged.
        LastChange last = LastChange::Nothing;
    };

    // Seeded once per run, so the same seed replays the same sequence of edits and schematic
    // toggles.
    std::mt19937_64 random;

    // Returns a uniform integer from 0 to n - 1; n must be at least 1.
    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    }

    // Draws from digits, separators, signs, exponent letters, other letters, a space, a plus and a
    // tab, so pasted text mixes valid and invalid numbers.
    QString randomText(std::size_t length) {
        static const QString alphabet = QStringLiteral("0123456789.,-eE abcxyz+\t");
        QString text;
        text.reserve(static_cast<qsizetype>(length));
        for (std::size_t i = 0; i < length; ++i) {
            text += alphabet.at(
                static_cast<qsizetype>(below(static_cast<std::size_t>(alphabet.size()))));
        }
        return text;
    }

    // One random edit of a box; returns a description for the failure message.
    QString edit(QLineEdit* box) {
        // sizeof typed - 1 leaves out the terminating null, so the chosen character is always one
        // of the visible ones.
        static const char typed[] = "0123456789.,-e e5aZ ";
        box->setFocus();
        // Of the 20 outcomes, 2 are backspace, 1 each is delete, move, paste, replace all and cut
        // all, and the other 13 type one character.
        switch (below(20)) {
        case 0:
        case 1:
            QTest::keyClick(box, Qt::Key_Backspace);
            return QStringLiteral("backspace");
        case 2:
            QTest::keyClick(box, Qt::Key_Delete);
            return QStringLiteral("delete");
        case 3:
            QTest::keyClick(box, below(2) == 0 ? Qt::Key_Home : Qt::Key_Left);
            return QStringLiteral("move");
        case 4: {
            // One paste in 200 is 100000 characters long; the others are 1 to 12 characters long.
            const bool huge = below(200) == 0;
            QApplication::clipboard()->setText(randomText(huge ? 100'000 : 1 + below(12)));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            return huge ? QStringLiteral("paste 100000 characters") : QStringLiteral("paste");
        }
        case 5: {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            const char c = typed[below(sizeof typed - 1)];
            QTest::keyClick(box, c);
            return QStringLiteral("replace all with '%1'").arg(QLatin1Char(c));
        }
        case 6:
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
            return QStringLiteral("cut all");
        default: {
            const char c = typed[below(sizeof typed - 1)];
            QTest::keyClick(box, c);
            return QStringLiteral("type '%1'").arg(QLatin1Char(c));
        }
        }
    }

    // A section that never changed must show a blank echo and blank outputs; otherwise its
    // captions must equal the calculator's result for its last-changed box.
    static bool matches(const Section& section, const QString& separator) {
        if (section.last == LastChange::Nothing) {
            bool blank = section.echo->text().isEmpty();
            for (auto* output : section.outputs) {
                blank = blank && output->text().isEmpty();
            }
            return blank;
        }
        const QByteArray component = section.component->text().toUtf8();
        const QByteArray frequency = section.frequency->text().toUtf8();
        const QByteArray point = separator.toUtf8();
        // A component edit is recomputed from the component text alone; a frequency edit uses both
        // texts. Both also take the decimal separator.
        const auto expected =
            section.last == LastChange::Component
                ? crossover::componentEdited(section.row->id, pellix::view(component),
                                             pellix::view(point))
                : crossover::frequencyEdited(section.row->id, pellix::view(component),
                                             pellix::view(frequency), pellix::view(point));
        return pellix::testing::shownCaptions(section) == expected;
    }

  private slots:
    void randomEditsKeepEverySectionRight() {
        // A seed is drawn from random_device only when PELLIX_SOAK_SEED is missing or cannot be
        // parsed.
        const auto seed = environmentNumber("PELLIX_SOAK_SEED", std::random_device{}());
        const auto edits = environmentNumber("PELLIX_SOAK_EDITS", 100'000);
        qInfo("soak: %llu edits, seed %llu (PELLIX_SOAK_SEED=%llu repeats this run)",
              static_cast<unsigned long long>(edits), static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(seed));
        random.seed(seed);

        const auto window = pellix::testing::openMainWindow();
        std::vector<Section> sections;
        // One Section per row of SectionTable, its widgets found by name; a missing widget ends
        // the run.
        for (const auto& row : crossover::SectionTable) {
            sections.push_back(Section{pellix::testing::findSection(*window, row)});
        }
        auto* openSchematic = window->findChild<QPushButton*>(QStringLiteral("Command2"));
        const QString separator = QLocale().decimalPoint();

        for (std::uint64_t n = 0; n < edits; ++n) {
            QString what;
            // About one step in 500 toggles the schematic. An open schematic is closed half the
            // time. Otherwise Command2 is clicked, which is always the case when no schematic is
            // open.
            if (below(500) == 0) {
                if (auto* schematic = window->schematicWindow(); schematic && below(2) == 0) {
                    schematic->close();
                    // Deferred deletes are flushed so the closed window is really gone before the
                    // next step.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    what = QStringLiteral("close the schematic");
                } else {
                    QTest::mouseClick(openSchematic, Qt::LeftButton);
                    what = QStringLiteral("open the schematic");
                }
            } else {
                auto& section = sections[below(sections.size())];
                const bool componentBox = below(2) == 0;
                QLineEdit* box = componentBox ? section.component : section.frequency;
                // The box's Change is its textChanged signal, which also fires when an edit
                // puts back the same text (select all, type the character that was there).
                const QSignalSpy changed(box, &QLineEdit::textChanged);
                what = edit(box) + QStringLiteral(" in ") + box->objectName();
                // Only an edit that emitted textChanged changes which box the section follows; a
                // key that leaves the text as it was, such as Home, keeps the previous one.
                if (!changed.isEmpty()) {
                    section.last = componentBox ? LastChange::Component : LastChange::Frequency;
                }
            }
            // Every section is checked after every step, including schematic toggles, so an edit
            // that disturbs another section is caught; the failure message carries the seed.
            for (const auto& section : sections) {
                if (!matches(section, separator)) {
                    QFAIL(qPrintable(
                        QStringLiteral("edit %1 (%2) left %3 showing '%4' for component '%5' and "
                                       "frequency '%6'; seed %7")
                            .arg(n)
                            .arg(what, section.echo->objectName(), section.echo->text(),
                                 section.component->text().left(40),
                                 section.frequency->text().left(40))
                            .arg(seed)));
                }
            }
        }
    }
};

// Expands to a main that runs the soak through runUiTest on the offscreen platform.
PELLIX_UI_TEST_MAIN(SoakTest)
#include "soak_test.moc"
