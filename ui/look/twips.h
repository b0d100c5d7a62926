// Positions and sizes of the windows are laid out in twips: 1440 to the inch, 15 to a pixel at
// 96 dots per inch.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace pellix {

inline constexpr int TwipsPerPixel = 15;

[[nodiscard]] constexpr int twipsToPixels(int twips) {
    return twips / TwipsPerPixel;
}

struct TwipsRect {
    int x;
    int y;
    int width;
    int height;

    [[nodiscard]] constexpr QRect toPixels() const {
        return {twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height)};
    }
};

[[nodiscard]] constexpr QPoint twipsToPixels(int x, int y) {
    return {twipsToPixels(x), twipsToPixels(y)};
}

[[nodiscard]] constexpr QSize twipsSizeToPixels(int width, int height) {
    return {twipsToPixels(width), twipsToPixels(height)};
}

} // namespace pellix
