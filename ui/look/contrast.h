// How readable one colour is on another, by the relative-luminance contrast ratio of WCAG 2, and
// the caption labels that keep the desktop's text colour only while it stays readable.
#pragma once

#include <QColor>

class QWidget;

namespace pellix {

// Text this far from its background reads well at any size (WCAG 2, level AA for normal text).
inline constexpr double ReadableTextContrast = 4.5;
// A focus indicator or a control's outline must stand this far from what is next to it.
inline constexpr double VisibleOutlineContrast = 3.0;

// The relative luminance of an sRGB colour: 0 for black, 1 for white.
[[nodiscard]] double relativeLuminance(const QColor& colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white. Symmetric.
[[nodiscard]] double contrastRatio(const QColor& first, const QColor& second);

// The desktop's text colour while it reads well on the background, otherwise black.
[[nodiscard]] QColor readableText(const QColor& desktopText, const QColor& background);

// Makes the window's caption labels (its direct QLabel children that take their text colour from
// the desktop) fall back to black text in every colour group where the desktop's colour would be
// unreadable on their background, and follow the desktop again when its palette changes back.
// Call once, after the labels exist.
void keepCaptionsReadable(QWidget& window);

} // namespace pellix
