#include "ui/look/contrast.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace pellix {
namespace {

// The sRGB transfer curve undone, per channel (IEC 61966-2-1, as WCAG 2 gives it).
double linearChannel(double encoded) {
    constexpr double LinearLimit = 0.04045;
    constexpr double LinearSlope = 12.92;
    constexpr double Offset = 0.055;
    constexpr double Exponent = 2.4;
    return encoded <= LinearLimit ? encoded / LinearSlope
                                  : std::pow((encoded + Offset) / (1.0 + Offset), Exponent);
}

constexpr double Flare = 0.05;

const QColor FallbackText{Qt::black};

constexpr std::array<QPalette::ColorGroup, 3> ColourGroups{QPalette::Active, QPalette::Inactive,
                                                           QPalette::Disabled};

// Watches the window and its captions for the desktop's palette changes (the application's, or
// the one it gives labels in particular) and sets each caption's text colour group by group:
// unset where the colour it would inherit reads well, black where it does not.
class CaptionGuard : public QObject {
  public:
    // The window hears of every change of the desktop's palette, the application's and the
    // labels' own alike (ApplicationPaletteChange reaches every widget), and of its own.
    CaptionGuard(QWidget& watchedWindow, QList<QPointer<QLabel>> readableCaptions)
        : QObject(&watchedWindow), window(watchedWindow), captions(std::move(readableCaptions)) {
        window.installEventFilter(this);
        update();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange ||
            event->type() == QEvent::ApplicationPaletteChange) {
            update();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void update() {
        // A caption's new palette reaches the window's filter again as a change of its own.
        if (updating) {
            return;
        }
        updating = true;
        for (const QPointer<QLabel>& caption : std::as_const(captions)) {
            if (!caption.isNull()) {
                update(*caption, window.palette());
            }
        }
        updating = false;
    }

    // The text colour a caption shows when it sets none: the window's, where the window sets
    // one, otherwise what the desktop gives labels.
    static QColor inheritedText(const QLabel& caption, const QPalette& window,
                                QPalette::ColorGroup group) {
        return window.isBrushSet(group, QPalette::WindowText)
                   ? window.color(group, QPalette::WindowText)
                   : QApplication::palette(&caption).color(group, QPalette::WindowText);
    }

    static void update(QLabel& caption, const QPalette& window) {
        const QPalette current = caption.palette();
        std::array<bool, ColourGroups.size()> fallBack{};
        bool unchanged = true;
        for (std::size_t i = 0; i < ColourGroups.size(); ++i) {
            const auto group = ColourGroups[i];
            const QColor desktop = inheritedText(caption, window, group);
            fallBack[i] = readableText(desktop, current.color(group, QPalette::Window)) != desktop;
            const bool set = current.isBrushSet(group, QPalette::WindowText);
            unchanged = unchanged && set == fallBack[i] &&
                        (!set || current.color(group, QPalette::WindowText) == FallbackText);
        }
        if (unchanged) {
            return;
        }
        // A palette cannot forget one role, so the caption gets a fresh one with every other
        // role it had set, and the text colour only where the desktop's is unreadable.
        QPalette rebuilt;
        for (const auto group : ColourGroups) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto colourRole = static_cast<QPalette::ColorRole>(role);
                if (colourRole != QPalette::WindowText && current.isBrushSet(group, colourRole)) {
                    rebuilt.setBrush(group, colourRole, current.brush(group, colourRole));
                }
            }
        }
        for (std::size_t i = 0; i < ColourGroups.size(); ++i) {
            if (fallBack[i]) {
                rebuilt.setColor(ColourGroups[i], QPalette::WindowText, FallbackText);
            }
        }
        caption.setPalette(rebuilt);
    }

    QWidget& window;
    QList<QPointer<QLabel>> captions;
    bool updating = false;
};

} // namespace

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    constexpr double Red = 0.2126;
    constexpr double Green = 0.7152;
    constexpr double Blue = 0.0722;
    return Red * linearChannel(static_cast<double>(rgb.redF())) +
           Green * linearChannel(static_cast<double>(rgb.greenF())) +
           Blue * linearChannel(static_cast<double>(rgb.blueF()));
}

double contrastRatio(const QColor& first, const QColor& second) {
    // std::minmax of two temporaries would hand back references to them; the list form copies.
    const auto [darker, lighter] =
        std::minmax({relativeLuminance(first), relativeLuminance(second)});
    return (lighter + Flare) / (darker + Flare);
}

QColor readableText(const QColor& desktopText, const QColor& background) {
    return contrastRatio(desktopText, background) >= ReadableTextContrast ? desktopText
                                                                          : FallbackText;
}

void keepCaptionsReadable(QWidget& window) {
    QList<QPointer<QLabel>> captions;
    for (auto* label : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->palette().isBrushSet(QPalette::Active, QPalette::WindowText)) {
            captions << label;
        }
    }
    new CaptionGuard(window, std::move(captions));
}

} // namespace pellix
