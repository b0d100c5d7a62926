// The schematic of the crossover filter that the schematic window shows.
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

namespace pellix::draw {

// The picture's size at 1x.
inline constexpr QSize schematicSize{400, 494};

// Draws the schematic at the given whole scale (1 for the picture, 2 for its @2x twin) and
// returns it as an 8-bit image whose palette holds the 256 greys, entry n being (n, n, n).
// Captions that would touch another mark or leave the picture are described in crowding.
QImage drawSchematic(int scale, QStringList& crowding);

// Turns a picture drawn in greys into an 8-bit image on the palette of 256 greys: each pixel
// takes the entry of its luminance. Colour does not occur in the schematic; if it did, it
// would be reduced to its grey.
QImage toGreyPalette(const QImage& picture);

} // namespace pellix::draw
