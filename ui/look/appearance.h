// Colours and fonts the windows share, and the application-wide set-up that goes with them.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

class QApplication;
class QWidget;

namespace pellix {

namespace colours {
inline constexpr QColor Teal{0, 128, 128};      // both windows' background
inline constexpr QColor DarkTeal{0, 64, 64};    // headings, value labels, most boxes
inline constexpr QColor DarkGreen{0, 64, 0};    // the HighPass and Mid-LowPass boxes
inline constexpr QColor LightTeal{0, 192, 192}; // caption labels
inline constexpr QColor White{255, 255, 255};
} // namespace colours

// The fonts the controls are drawn in, by name. Where a name is missing, the substitutes that
// installFontSubstitutes() registers stand in for it.
namespace fonts {
inline const QString SansSerif = QStringLiteral("MS Sans Serif");
inline const QString Arial = QStringLiteral("Arial");

// OwnText marks a font that only ever draws the program's own captions, which are plain ASCII,
// in a face and style no other control uses: the named face covers every character, so Qt skips
// merging in fallback faces for other scripts, which costs a sort of every installed font at
// start-up. A font that shows what the user types or the locale's decimal separator keeps
// merging, and so does one that shares its face and style with such a font: the two then share
// one loaded face.
enum Style : unsigned { Plain = 0, Bold = 1, Italic = 2, Underline = 4, OwnText = 8 };

// The font named family, or where that face is not installed, the font of its installed
// substitutes, asked for directly: asking for a missing face first makes Qt sort every installed
// font in search of a fallback before it tries the substitutes. Needs the application.
[[nodiscard]] QFont make(const QString& family, qreal pointSize, unsigned style);
} // namespace fonts

// Registers close sans faces for "MS Sans Serif" and "Arial", which Linux desktops lack, so that
// every caption fits its control.
void installFontSubstitutes();

// Names a top-level window, gives it its title and the teal background, and fixes its client
// area at its place on the screen.
void setUpWindow(QWidget& window, const QString& name, const QString& title, QPoint position,
                 QSize clientSize);

// Lends the application a font until destroyed, then gives it the one it had. A line box lays out
// its empty text in the application's font before it takes its own, so a window that lends its
// own font while it makes its boxes spares loading the desktop's font, which none of its controls
// shows. While lent, the font is the base of every control made; it must be made from the
// application's font (fonts::make does), so that what it leaves unset is the desktop's anyway.
class ApplicationFontLoan {
  public:
    explicit ApplicationFontLoan(const QFont& font);
    ~ApplicationFontLoan();
    Q_DISABLE_COPY_MOVE(ApplicationFontLoan)

  private:
    QFont desktopFont;
};

// Takes the desktop's font again. Once the application's font has been set, even to the
// desktop's, Qt no longer re-reads it when the desktop's theme changes: call this then.
void followDesktopFont();

// Everything the application sets once before its first window: name, icon, font substitutes.
// The icon it starts with has the two sizes title bars use: the window system is handed every
// size of a window's icon as the window is created, and all six make that request much longer.
void configureApplication(QApplication& application);

// Gives the application its icon with every drawn size, for task switchers and docks: call it
// once the first window has been painted.
void offerEveryIconSize();

} // namespace pellix
