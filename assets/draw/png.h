// Writing 8-bit palette images as palette PNG files.
//
// Qt's own PNG writer stores an image whose palette holds only greys as a grey-level PNG, which
// reads back as a grey-level image rather than one with a palette; this writer always keeps the
// palette, and writes the same bytes for the same image.
#pragma once

#include <QByteArray>
#include <QImage>

namespace pellix::draw {

// The PNG file of an 8-bit palette image (QImage::Format_Indexed8): colour type 3, bit depth 8,
// the image's whole colour table as the palette, its transparency where any entry has some,
// and its density in dots per metre.
QByteArray encodePalettePng(const QImage& image);

} // namespace pellix::draw
