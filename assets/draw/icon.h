// The program's icon: a grey-framed screen showing a green grid with a white wave across it,
// drawn as pixel art at 16 and 32 pixels on a table of 16 colours.
#pragma once

#include <QImage>

namespace pellix::draw {

// The pixel art at one of its two drawn sizes, 16 or 32: an 8-bit image on the 16-colour table.
QImage iconArt(int size);

// The icon at any size that is a whole multiple of 16 or 32: the largest drawn size that
// divides it, each pixel repeated as a square block. Returns a null image for other sizes.
QImage iconAt(int size);

} // namespace pellix::draw
