#include "ui/look/appearance.h"

#include "assets/resources.h"
#include "pellix/version.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

namespace pellix {
namespace {

// Liberation Sans has Arial's metrics and is narrow enough for the bold captions that were
// laid out for "MS Sans Serif"; DejaVu Sans, the usual fallback, is too wide for several.
const QStringList Substitutes{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                              QStringLiteral("Nimbus Sans"), QStringLiteral("FreeSans")};

// The families to ask for when family is wanted: family itself where it is installed, else those
// of its substitutes that are. With neither, family, and Qt's own matching.
QStringList installedFamilies(const QString& family) {
    static const QStringList installed = QFontDatabase::families();
    if (installed.contains(family, Qt::CaseInsensitive)) {
        return {family};
    }
    QStringList families;
    for (const QString& substitute : Substitutes) {
        if (installed.contains(substitute, Qt::CaseInsensitive)) {
            families << substitute;
        }
    }
    return families.isEmpty() ? QStringList{family} : families;
}

} // namespace

QFont fonts::make(const QString& family, qreal pointSize, unsigned style) {
    QFont font;
    font.setFamilies(installedFamilies(family));
    font.setPointSizeF(pointSize);
    font.setBold((style & Bold) != 0);
    font.setItalic((style & Italic) != 0);
    font.setUnderline((style & Underline) != 0);
    if ((style & OwnText) != 0) {
        font.setStyleStrategy(QFont::NoFontMerging);
    }
    return font;
}

void installFontSubstitutes() {
    QFont::insertSubstitutions(fonts::SansSerif, Substitutes);
    QFont::insertSubstitutions(fonts::Arial, Substitutes);
}

ApplicationFontLoan::ApplicationFontLoan(const QFont& font) : desktopFont(QGuiApplication::font()) {
    QGuiApplication::setFont(font);
}

ApplicationFontLoan::~ApplicationFontLoan() {
    QGuiApplication::setFont(desktopFont);
}

void followDesktopFont() {
    QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void setUpWindow(QWidget& window, const QString& name, const QString& title, QPoint position,
                 QSize clientSize) {
    window.setObjectName(name);
    window.setWindowTitle(title);
    QPalette palette;
    palette.setColor(QPalette::Window, colours::Teal);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFixedSize(clientSize);
    window.move(position);
}

void configureApplication(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Pellix"));
    QApplication::setApplicationVersion(QString::fromLatin1(version::Text));
    QApplication::setDesktopFileName(QStringLiteral("pellix"));
    installFontSubstitutes();
    application.setWindowIcon(assets::titleBarIcon());
}

void offerEveryIconSize() {
    QApplication::setWindowIcon(assets::windowIcon());
}

} // namespace pellix
