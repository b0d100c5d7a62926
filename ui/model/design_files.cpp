#include "ui/model/design_files.h"

#include "calc/file_bytes.h"
#include "ui/model/design_model.h"
#include "ui/platform/byte_view.h"
#include "ui/platform/file_names.h"
#include "ui/platform/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>
#include <QShortcut>
#include <QWidget>

namespace pellix {
namespace {

const QKeySequence OpenKey{Qt::CTRL | Qt::Key_O};
const QKeySequence SaveKey{Qt::CTRL | Qt::Key_S};
const QKeySequence SaveAsKey{Qt::CTRL | Qt::SHIFT | Qt::Key_S};

const QString RecentKey = QStringLiteral("recentDesigns");
const QString DesignFilter = QStringLiteral("Pellix designs (*.pellix);;All files (*)");
const QString SuggestedName = QStringLiteral("design.pellix");
// A refused design or a failed save is told under the program's name.
const QString ReportTitle = QStringLiteral("Pellix");

// The settings file that keeps the recent designs: ~/.config/Pellix/pellix.conf.
QSettings settings() {
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pellix"),
            QStringLiteral("pellix")};
}

QString nameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

crossover::Result<crossover::DesignDocument> readDesignFile(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    const auto refused = [&name](const QString& why) {
        return crossover::Failure{(name + QLatin1Char(' ') + why).toStdString()};
    };
    // One byte past the largest design is enough to refuse a larger file without reading it all.
    const auto bytes =
        crossover::readFileBytes(systemPath(path), crossover::LargestDesignBytes + 1);
    if (!bytes) {
        if (bytes.reason() == crossover::FolderReason) {
            return refused(QStringLiteral("is a folder, not a Pellix design."));
        }
        return refused(
            QStringLiteral("cannot be opened: %1.").arg(QString::fromStdString(bytes.reason())));
    }
    return crossover::readDesign(view(name.toUtf8()), *bytes);
}

DesignFiles::DesignFiles(DesignModel& designModel, QWidget& mainWindow, Apply applyDesign)
    : QObject(&mainWindow), model(designModel), window(mainWindow), apply(std::move(applyDesign)),
      ask(desktopDialogs()), programTitle(mainWindow.windowTitle()) {
    const auto edited = [this] {
        if (!applying) {
            setChanged(true);
        }
    };
    connect(&model, &DesignModel::sectionChanged, this, edited);
    connect(&model, &DesignModel::orderChanged, this, edited);
    connect(&model, &DesignModel::waysChanged, this, edited);
}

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

void DesignFiles::openDesign() {
    if (!maySetAside()) {
        return;
    }
    const QString path = ask.openPath(&window, {QStringLiteral("Open design"), DesignFilter});
    if (!path.isEmpty()) {
        openPath(path);
    }
}

bool DesignFiles::openPath(const QString& path) {
    if (!maySetAside()) {
        return false;
    }
    const auto read = readDesignFile(path);
    if (!read) {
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
    opened(path);
    return true;
}

bool DesignFiles::save() {
    return filePath ? saveTo(*filePath) : saveAs();
}

bool DesignFiles::saveAs() {
    QString path = ask.savePath(
        &window, {QStringLiteral("Save design"), DesignFilter, filePath.value_or(SuggestedName)});
    if (path.isEmpty()) {
        return false;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1StringView(crossover::DesignExtension);
    }
    return saveTo(path);
}

bool DesignFiles::saveTo(const QString& path) {
    const std::string text = crossover::designText(document());
    const auto saved =
        writeWholeFile(path, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!saved) {
        ask.report(&window, ReportTitle, notSavedMessage(path, saved.failure()));
        return false;
    }
    opened(path);
    return true;
}

bool DesignFiles::maySetAside() {
    if (!filePath || !changed) {
        return true;
    }
    switch (ask.askToSave(&window, QStringLiteral("Save changes to %1?").arg(nameOf(*filePath)))) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

QStringList DesignFiles::recentDesigns() const {
    return settings().value(RecentKey).toStringList();
}

void DesignFiles::opened(const QString& path) {
    filePath = QFileInfo(path).absoluteFilePath();
    remember(*filePath);
    changed = false;
    showTitle();
}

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

void DesignFiles::showTitle() {
    if (!filePath) {
        return;
    }
    window.setWindowTitle(nameOf(*filePath) + QStringLiteral("[*] - ") + programTitle);
    window.setWindowModified(changed);
}

void DesignFiles::addEntries(QMenu& menu) {
    menu.addAction(QStringLiteral("Open design\u2026"), this, &DesignFiles::openDesign)
        ->setShortcut(OpenKey);
    menu.addAction(QStringLiteral("Save design"), this, &DesignFiles::save)->setShortcut(SaveKey);
    menu.addAction(QStringLiteral("Save design as\u2026"), this, &DesignFiles::saveAs)
        ->setShortcut(SaveAsKey);
    QMenu* recent = menu.addMenu(QStringLiteral("Open recent"));
    recent->setObjectName(QStringLiteral("recentMenu"));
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
        auto* shortcut = new QShortcut(sequence, &target);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    key(OpenKey, &DesignFiles::openDesign);
    key(SaveKey, &DesignFiles::save);
    key(SaveAsKey, &DesignFiles::saveAs);
}

} // namespace pellix
