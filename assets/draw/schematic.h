// The schematic of the crossover filter that the schematic window shows.
#pragma once

#include "sheet.h"

#include <QImage>
#include <QSize>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace pellix::draw {

// The picture's size at 1x, in pixels; at any scale it covers this many device-independent pixels.
inline constexpr QSize schematicSize{400, 494};

// One drawing of the schematic.
struct Schematic {
    // Black on white in greys, ready to paint: toGreyPalette turns it into the 8-bit image that
    // the picture files hold, pixel for pixel the same greys.
    QImage picture;
    // Every component mark of the filter's cells, in 1x pixels; several share a name.
    std::vector<PartArea> parts;
    // Captions that would touch another mark or leave the picture; empty when the layout is clean.
    QStringList crowding;
};

// The picture's size in pixels at the given scale: schematicSize times the scale, rounded up so
// that it covers schematicSize.
QSize schematicPixels(qreal scale);

// Draws the schematic at the given scale: 1 for the picture, 2 for its @2x twin, or a screen's
// device pixel ratio, fractional or not. One-pixel lines fall on pixel centres at 1x, so they stay
// sharp at whole scales; the parts' areas do not depend on the scale.
Schematic drawSchematic(qreal scale);

// Turns a picture drawn in greys into an 8-bit image on the palette of 256 greys: each pixel
// takes the entry of its luminance. Colour does not occur in the schematic; if it did, it
// would be reduced to its grey.
QImage toGreyPalette(const QImage& picture);

} // namespace pellix::draw
