/*
 * Ties the window's design to a file on disk: it reads and writes designs, tracks whether the
 * design is unsaved, and keeps a delayed recovery copy, the recent-designs list and the title's
 * modified mark. Every model change that does not come from applying a document marks the design
 * changed and reschedules the recovery copy. After a successful open or save, opened() takes in
 * the path and a fingerprint of the file's bytes. maySetAside guards each step that would replace
 * the design, and asks to save while unsaved() holds. The fingerprint lets saveTo notice that
 * another program wrote the file before it saves over it.
 */
#include "ui/model/design_files.h"

#include "calc/file_bytes.h"
#include "ui/model/design_model.h"
#include "ui/platform/byte_view.h"
#include "ui/platform/file_names.h"
#include "ui/platform/whole_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace pellix {
namespace {

// The menu entries and the window keys both use these, so the shortcut a menu shows is the key
// that works.
const QKeySequence NewKey{Qt::CTRL | Qt::Key_N};
const QKeySequence OpenKey{Qt::CTRL | Qt::Key_O};
const QKeySequence SaveKey{Qt::CTRL | Qt::Key_S};
const QKeySequence SaveAsKey{Qt::CTRL | Qt::SHIFT | Qt::Key_S};

// Under this settings key the recent list is stored as a string list, most recent first.
const QString RecentKey = QStringLiteral("recentDesigns");
const QString DesignFilter = QStringLiteral("Pellix designs (*.pellix);;All files (*)");
const QString SuggestedName = QStringLiteral("design.pellix");
// A refused design or a failed save is told under the program's name.
const QString ReportTitle = QStringLiteral("Pellix");

// The settings file that keeps the recent designs: ~/.config/Pellix/pellix.ini.
QSettings settings() {
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pellix"),
            QStringLiteral("pellix")};
}

QString nameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// A SHA-256 digest; changedOnDisk only compares two digests for equality.
QByteArray fingerprintOfBytes(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// What a file holds now, as a fingerprint; empty when it is not a regular file or cannot be read.
QByteArray fingerprintOf(const QString& path) {
    // Reads with the same cap as readDesignFile.
    const auto bytes =
        crossover::readFileBytes(systemPath(path), crossover::LargestDesignBytes + 1);
    return bytes ? fingerprintOfBytes(
                       QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())))
                 : QByteArray();
}

} // namespace

crossover::Result<crossover::DesignDocument> readDesignFile(const QString& path) {
    const QFileInfo info(path);
    // A path whose file name part is empty is named in messages by the whole path.
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    const auto refused = [&name](const QString& why) {
        return crossover::Failure{(name + QLatin1Char(' ') + why).toStdString()};
    };
    // One byte past the largest design is enough to refuse a larger file without reading it all.
    const auto bytes =
        crossover::readFileBytes(systemPath(path), crossover::LargestDesignBytes + 1);
    if (!bytes) {
        // A folder gets its own wording; any other read failure passes the reader's reason on.
        if (bytes.reason() == crossover::FolderReason) {
            return refused(QStringLiteral("is a folder, not a Pellix design."));
        }
        return refused(
            QStringLiteral("cannot be opened: %1.").arg(QString::fromStdString(bytes.reason())));
    }
    // Parsing, and any refusal it makes, is left to readDesign, which gets the name as UTF-8 for
    // its messages.
    return crossover::readDesign(view(name.toUtf8()), *bytes);
}

DesignFiles::DesignFiles(DesignModel& designModel, QWidget& mainWindow, Apply applyDesign)
    : QObject(&mainWindow), model(designModel), window(mainWindow), apply(std::move(applyDesign)),
      ask(desktopDialogs()), programTitle(mainWindow.windowTitle()),
      recoveryTimer(new QTimer(this)) {
    // The timer is single-shot and restarted on each edit, so the copy is written only once edits
    // pause for RecoveryDelayMilliseconds.
    recoveryTimer->setSingleShot(true);
    recoveryTimer->setInterval(RecoveryDelayMilliseconds);
    connect(recoveryTimer, &QTimer::timeout, this, &DesignFiles::writeRecovery);
    const auto edited = [this] {
        // Model signals raised while apply() puts a document in are not edits; without this guard,
        // opening a file would mark it changed at once and start a recovery copy.
        if (!applying) {
            setChanged(true);
            followRecovery();
        }
    };
    connect(&model, &DesignModel::sectionChanged, this, edited);
    connect(&model, &DesignModel::orderChanged, this, edited);
    connect(&model, &DesignModel::waysChanged, this, edited);
}

// Collects the same fields that applying a document sets: each section's boxes, the parts choice,
// the channels, and each way's alignment and driver.
crossover::DesignDocument DesignFiles::document() const {
    crossover::DesignDocument document;
    document.sections = crossover::boxesOf(model.design());
    document.parts = model.partsChoice();
    document.channels = model.channels();
    for (const auto& row : crossover::WayTable) {
        document.alignment[crossover::indexOf(row.way)] = model.alignment(row.way);
        document.drivers[crossover::indexOf(row.way)] = model.driver(row.way);
    }
    return document;
}

bool DesignFiles::newDesign() {
    if (!maySetAside()) {
        return false;
    }
    // A default document replaces the design, and the file, its fingerprint and the changed flag
    // go with it.
    putInAsNew(crossover::DesignDocument{}, /*fromRecovery=*/false);
    // If the new design is not unsaved, this also removes the recovery copy of the design that was
    // let go.
    followRecovery();
    return true;
}

// Puts a design in the window with no file in play: the one the program starts with, or one
// recovered at start, which is unsaved until it is saved somewhere.
void DesignFiles::putInAsNew(const crossover::DesignDocument& design, bool fromRecovery) {
    // apply runs between the applying flags, so its model signals are not counted as edits.
    applying = true;
    apply(design);
    applying = false;
    filePath.reset();
    fileFingerprint.clear();
    changed = false;
    // A recovered design counts as unsaved even with no edit, until it is saved.
    recovered = fromRecovery;
    showTitle();
}

void DesignFiles::openDesign() {
    if (!maySetAside()) {
        return;
    }
    const QString path = ask.openPath(&window, {QStringLiteral("Open design"), DesignFilter});
    if (!path.isEmpty()) {
        openAsked(path);
    }
}

bool DesignFiles::openPath(const QString& path) {
    return maySetAside() && openAsked(path);
}

// Opens a file once the user has let the design in the window go.
bool DesignFiles::openAsked(const QString& path) {
    const auto read = readDesignFile(path);
    if (!read) {
        // The path is dropped from the recent list only when it no longer exists, and by its
        // absolute form, the form remember stores.
        if (!QFileInfo::exists(path)) {
            // A recent design that has gone leaves the list.
            QStringList recent = recentDesigns();
            recent.removeAll(QFileInfo(path).absoluteFilePath());
            settings().setValue(RecentKey, recent);
        }
        ask.report(&window, ReportTitle, QString::fromStdString(read.reason()));
        return false;
    }
    applying = true;
    apply(*read);
    applying = false;
    recovered = false;
    // The fingerprint comes from reading the file a second time, not from the bytes just parsed.
    opened(path, fingerprintOf(path));
    return true;
}

bool DesignFiles::save() {
    // With no file in play, Save works as Save As.
    return filePath ? saveTo(*filePath) : saveAs();
}

bool DesignFiles::saveAs() {
    QString path = ask.savePath(
        &window, {QStringLiteral("Save design"), DesignFilter, filePath.value_or(SuggestedName)});
    if (path.isEmpty()) {
        return false;
    }
    // Only a name with no suffix gets the design extension; "x.txt" is saved as given.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1StringView(crossover::DesignExtension);
    }
    return saveTo(path);
}

bool DesignFiles::saveTo(const QString& path) {
    // Another program (another Pellix, say) may have saved the file since it was opened here.
    if (changedOnDisk(path) &&
        !ask.confirm(&window,
                     QStringLiteral("%1 has changed on disk since Pellix opened or saved it. Save "
                                    "over it?")
                         .arg(nameOf(path)),
                     QStringLiteral("Save"), QStringLiteral("Cancel"))
             .value_or(false)) {
        // Reached on Cancel, or when the dialog gives no answer, which value_or(false) reads as
        // Cancel; nothing is written.
        return false;
    }
    // The text is serialized once, and the same bytes are written and fingerprinted, so the stored
    // fingerprint matches the file exactly.
    const std::string text = crossover::designText(document());
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    const auto saved = writeWholeFile(path, bytes);
    if (!saved) {
        ask.report(&window, ReportTitle, notSavedMessage(path, saved.failure()));
        return false;
    }
    // A save ends the recovered state; opened() then records the path, clears changed and lets
    // followRecovery remove the copy.
    recovered = false;
    opened(path, fingerprintOfBytes(bytes));
    return true;
}

// Whether the file in play, about to be saved over, holds something else than it held when it
// was opened or saved here. A file that has gone is no one's work.
bool DesignFiles::changedOnDisk(const QString& path) const {
    // Only the file in play is checked, by the absolute path opened() stores; a Save As to another
    // path never asks.
    if (!filePath || QFileInfo(path).absoluteFilePath() != *filePath) {
        return false;
    }
    const QByteArray now = fingerprintOf(path);
    // An empty fingerprint, for a file that is gone or unreadable, counts as unchanged, so the
    // save goes ahead.
    return !now.isEmpty() && now != fileFingerprint;
}

bool DesignFiles::unsaved() const {
    // With a file, only edits since the last open or save count; without one, a recovered design
    // or a model holding more than its boxes counts.
    if (filePath) {
        return changed;
    }
    return recovered || model.holdsMoreThanBoxes();
}

bool DesignFiles::maySetAside() {
    if (!unsaved()) {
        return true;
    }
    const QString question = filePath ? QStringLiteral("Save changes to %1?").arg(nameOf(*filePath))
                                      : QStringLiteral("Save the new design?");
    // Save returns what save() returns, so a cancelled dialog or a failed write keeps the design;
    // Discard lets it go; any other answer keeps it.
    switch (ask.askToSave(&window, question)) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// The recovery copy follows the design: written a moment after the last change while the design
// is unsaved, gone once it is saved or let go.
void DesignFiles::followRecovery() {
    // Each call while the design is unsaved restarts the single-shot timer, so the write moves
    // back.
    if (unsaved()) {
        recoveryTimer->start();
    } else {
        recoveryTimer->stop();
        recovery.remove();
    }
}

void DesignFiles::writeRecovery() {
    // The design may have been saved or let go during the delay; then the copy is removed instead
    // of written.
    if (!unsaved()) {
        recovery.remove();
        return;
    }
    const std::string text = crossover::designText(document());
    if (const auto kept =
            recovery.keep(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        !kept) {
        // A failed recovery write is only logged; the user is not told.
        qWarning("The recovery copy was not written: %s.", kept.failure().reason.c_str());
    }
}

void DesignFiles::keepRecoveryNow() {
    // The pending timeout is stopped so that the copy is not written a second time later.
    recoveryTimer->stop();
    writeRecovery();
}

// The close path calls this once maySetAside has agreed, so the copy goes whether the user saved
// or discarded.
void DesignFiles::endCleanly() {
    recoveryTimer->stop();
    recovery.remove();
}

void DesignFiles::offerRecovery() {
    // leftBehind yields a copy an earlier run left, with its path and saved time, or nothing.
    const auto copy = recovery.leftBehind();
    if (!copy) {
        return;
    }
    const QString question =
        QStringLiteral("Pellix ended on %1 with a design that was not saved. Open it?")
            .arg(QLocale::system().toString(copy->saved, QLocale::ShortFormat));
    const auto open =
        ask.confirm(&window, question, QStringLiteral("Open"), QStringLiteral("Discard"));
    if (!open) {
        return; // no answer: the program is ending, and the copy stays for the next start
    }
    // Discard, a refused maySetAside or a failed read all skip putting the design in, yet still
    // reach forget below.
    if (*open && maySetAside()) {
        if (const auto read = readDesignFile(copy->path); !read) {
            ask.report(&window, ReportTitle, QString::fromStdString(read.reason()));
        } else {
            // It goes in as new and recovered, so it counts as unsaved until it is saved
            // somewhere.
            putInAsNew(*read, /*fromRecovery=*/true);
            // The design is this program's to keep now, before the old copy goes.
            keepRecoveryNow();
        }
    }
    // The earlier run's copy is forgotten on every answered path, whether the design was opened or
    // not.
    RecoveryCopy::forget(*copy);
}

QStringList DesignFiles::recentDesigns() const {
    return settings().value(RecentKey).toStringList();
}

// This is the one place a file comes into play: the absolute path is kept for changedOnDisk and
// the recent list, changed is cleared, and the title and the recovery copy follow.
void DesignFiles::opened(const QString& path, QByteArray content) {
    filePath = QFileInfo(path).absoluteFilePath();
    fileFingerprint = std::move(content);
    remember(*filePath);
    changed = false;
    showTitle();
    followRecovery();
}

// Moves the path to the front without duplicates and keeps at most MostRecent entries; reopening b
// in [a, b, c] gives [b, a, c].
void DesignFiles::remember(const QString& path) {
    QStringList recent = recentDesigns();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > MostRecent) {
        recent.removeLast();
    }
    settings().setValue(RecentKey, recent);
}

void DesignFiles::setChanged(bool now) {
    if (now != changed) {
        changed = now;
        showTitle();
    }
}

// Qt shows the modified mark at [*], and only while a file is in play and changed, giving "name[*]
// - title"; with no file the window's own title is shown alone.
void DesignFiles::showTitle() {
    const auto show = [this](QWidget& shown, const QString& own) {
        shown.setWindowTitle(filePath ? nameOf(*filePath) + QStringLiteral("[*] - ") + own : own);
        shown.setWindowModified(filePath && changed);
    };
    show(window, programTitle);
    // Windows deleted since they were added drop out, their QPointer having gone null.
    titled.removeIf([](const TitledWindow& other) { return other.window.isNull(); });
    for (const TitledWindow& other : titled) {
        show(*other.window, other.title);
    }
}

void DesignFiles::addTitledWindow(QWidget& other) {
    // The title the window has now is kept as its own, so later titles are built from it and not
    // from one already prefixed.
    titled.append({&other, other.windowTitle()});
    showTitle();
}

void DesignFiles::addEntries(QMenu& menu) {
    menu.addAction(QStringLiteral("New design"), this, &DesignFiles::newDesign)
        ->setShortcut(NewKey);
    menu.addAction(QStringLiteral("Open design\u2026"), this, &DesignFiles::openDesign)
        ->setShortcut(OpenKey);
    menu.addAction(QStringLiteral("Save design"), this, &DesignFiles::save)->setShortcut(SaveKey);
    menu.addAction(QStringLiteral("Save design as\u2026"), this, &DesignFiles::saveAs)
        ->setShortcut(SaveAsKey);
    QMenu* recent = menu.addMenu(QStringLiteral("Open recent"));
    recent->setObjectName(QStringLiteral("recentMenu"));
    // The submenu is rebuilt from settings each time it is about to show, so it reflects opens
    // made from any window.
    const auto fill = [this, recent] {
        recent->clear();
        for (const QString& path : recentDesigns()) {
            recent->addAction(QDir::toNativeSeparators(path), this,
                              [this, path] { openPath(path); });
        }
        recent->setEnabled(!recent->isEmpty());
    };
    fill();
    connect(recent, &QMenu::aboutToShow, this, fill);
}

void DesignFiles::addKeys(QWidget& target) {
    const auto key = [this, &target](const QKeySequence& sequence, auto command) {
        // Each shortcut is parented to the target and lives with it; its command runs on this
        // object.
        auto* shortcut = new QShortcut(sequence, &target);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    key(NewKey, &DesignFiles::newDesign);
    key(OpenKey, &DesignFiles::openDesign);
    key(SaveKey, &DesignFiles::save);
    key(SaveAsKey, &DesignFiles::saveAs);
}

} // namespace pellix
