/*
 * Builds the program's icon as 8-bit indexed images from the character art below. Each character
 * is looked up in inks, and its position there is both the colour-table entry and the pixel value,
 * so colourTable and index must read the one array in one order. iconArt renders a drawn size
 * through fromArt; iconAt picks the larger drawn size that divides the request and repeats each
 * art pixel as a square block.
 */
#include "icon.h"

#include <QList>
#include <array>
#include <cstring>

namespace pellix::draw {

namespace {

// The 16 colours: the classic sixteen of a 4-bit display, with fuchsia giving its place to a
// transparent entry so that the icon can have a shape of its own.
struct Ink {
    char key;
    QRgb colour;
};

// Array order is palette order: entry i becomes colour-table entry i and pixel value i, so the
// transparent '.' is index 0.
constexpr auto inks = std::to_array<Ink>({
    {'.', qRgba(0, 0, 0, 0)},   // transparent
    {'k', qRgb(0, 0, 0)},       // black
    {'r', qRgb(128, 0, 0)},     // maroon
    {'g', qRgb(0, 128, 0)},     // green
    {'o', qRgb(128, 128, 0)},   // olive
    {'n', qRgb(0, 0, 128)},     // navy
    {'p', qRgb(128, 0, 128)},   // purple
    {'t', qRgb(0, 128, 128)},   // teal
    {'s', qRgb(192, 192, 192)}, // silver
    {'d', qRgb(128, 128, 128)}, // grey
    {'R', qRgb(255, 0, 0)},     // red
    {'G', qRgb(0, 255, 0)},     // lime
    {'Y', qRgb(255, 255, 0)},   // yellow
    {'B', qRgb(0, 0, 255)},     // blue
    {'A', qRgb(0, 255, 255)},   // aqua
    {'w', qRgb(255, 255, 255)}, // white
});

// One character a pixel, keyed as in inks.
// clang-format off
const char* const art16[] = {
    "................",
    ".kkkkkkkkkkkkkk.",
    "ksssssssssssssdk",
    "kskgkkkgkkkgksdk",
    "kskgwwkgkkkgksdk",
    "ksgwggwggggggsdk",
    "kskwkkwgkkkgksdk",
    "kswgkkkwkkkgwsdk",
    "kskgkkkgwkkwksdk",
    "ksggggggwggwgsdk",
    "kskgkkkgkwwgksdk",
    "kskgkkkgkkkgksdk",
    "ksssssssssssssdk",
    "kddddddddddddddk",
    ".kkkkkkkkkkkkkk.",
    "................",
};

// Each row must be exactly 32 characters, each a key of inks, or fromArt ends the program.
const char* const art32[] = {
    "................................",
    "................................",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kwssssssssssssssssssssssssssssdk",
    "kwsddddddddddddddddddddddddwssdk",
    "kwsdkkkgkkkgkkkgkkkgkkkgkkkwssdk",
    "kwsdgggggggggggggggggggggggwssdk",
    "kwsdkkkgkwwgkkkgkkkgkkkgkkkwssdk",
    "kwsdkkkgwkkwkkkgkkkgkkkgkkkwssdk",
    "kwsdkkkwkkkgwkkgkkkgkkkgkkkwssdk",
    "kwsdggwggggggwgggggggggggggwssdk",
    "kwsdkkwgkkkgkwkgkkkgkkkgkkkwssdk",
    "kwsdkwkgkkkgkkwgkkkgkkkgkkkwssdk",
    "kwsdkwkgkkkgkkwgkkkgkkkgkkkwssdk",
    "kwsdwggggggggggwggggggggggwwssdk",
    "kwsdkkkgkkkgkkkgwkkgkkkgkwkwssdk",
    "kwsdkkkgkkkgkkkgwkkgkkkgkwkwssdk",
    "kwsdkkkgkkkgkkkgkwkgkkkgwkkwssdk",
    "kwsdgggggggggggggwggggggwggwssdk",
    "kwsdkkkgkkkgkkkgkkwgkkkwkkkwssdk",
    "kwsdkkkgkkkgkkkgkkkwkkwgkkkwssdk",
    "kwsdkkkgkkkgkkkgkkkgwwkgkkkwssdk",
    "kwsdgggggggggggggggggggggggwssdk",
    "kwsdkkkgkkkgkkkgkkkgkkkgkkkwssdk",
    "kwsdwwwwwwwwwwwwwwwwwwwwwwwwssdk",
    "kwssssssssssssssssssssssssssssdk",
    "kwssssssssssssssssssssssGGssssdk",
    "kwssssssssssssssssssssssssssssdk",
    "kddddddddddddddddddddddddddddddk",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "................................",
};
// clang-format on

QList<QRgb> colourTable() {
    QList<QRgb> table;
    for (const Ink& ink : inks) {
        table.append(ink.colour);
    }
    return table;
}

// Linear search in which the first matching key wins; an unknown key ends the program through
// qFatal, which does not return.
uint index(char key) {
    for (std::size_t i = 0; i < inks.size(); ++i) {
        if (inks[i].key == key) {
            return static_cast<uint>(i);
        }
    }
    qFatal("icon art: no colour for the key '%c'", key);
}

// rows must hold at least size strings. A row of the wrong length aborts before any of its pixels
// are set, so nothing is read past its end.
QImage fromArt(const char* const* rows, int size) {
    QImage image(size, size, QImage::Format_Indexed8);
    image.setColorTable(colourTable());
    for (int y = 0; y < size; ++y) {
        const char* row = rows[y];
        if (std::strlen(row) != static_cast<std::size_t>(size)) {
            qFatal("icon art: row %d of the %d-pixel art is not %d pixels long", y, size, size);
        }
        for (int x = 0; x < size; ++x) {
            image.setPixel(x, y, index(row[x]));
        }
    }
    return image;
}

} // namespace

// Any other size gives a null image.
QImage iconArt(int size) {
    switch (size) {
    case 16:
        return fromArt(art16, 16);
    case 32:
        return fromArt(art32, 32);
    default:
        return {};
    }
}

QImage iconAt(int size) {
    // 32 is tried first: 64 uses the 32 art at factor 2, 48 (48 % 32 is 16) falls to the 16 art at
    // factor 3, and 40 gives 0. Zero and negative multiples also pass the modulo tests, hence the
    // size <= 0 check.
    const int drawn = size % 32 == 0 ? 32 : size % 16 == 0 ? 16 : 0;
    if (size <= 0 || drawn == 0) {
        return {};
    }
    const QImage art = iconArt(drawn);
    const int factor = size / drawn;
    QImage scaled(size, size, QImage::Format_Indexed8);
    scaled.setColorTable(art.colorTable());
    for (int y = 0; y < size; ++y) {
        // Nearest-neighbour scaling: with factor 3, output rows 0 to 2 all read art row 0, and
        // columns repeat the same way.
        const uchar* from = art.constScanLine(y / factor);
        uchar* to = scaled.scanLine(y);
        for (int x = 0; x < size; ++x) {
            to[x] = from[x / factor];
        }
    }
    return scaled;
}

} // namespace pellix::draw
