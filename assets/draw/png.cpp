/*
 * Assembles a PNG byte stream in memory: the signature, then IHDR, PLTE, a tRNS chunk only when
 * some palette entry is not opaque, pHYs, one IDAT holding every row unfiltered, and IEND.
 * appendChunk frames each chunk as length, type, data and the CRC from crc32. Nothing depends on
 * time or chance, so equal images give equal bytes.
 */
#include "png.h"

#include <QtEndian>
#include <array>
#include <cstdint>

namespace pellix::draw {

namespace {

// The CRC-32 that every PNG chunk ends with (ISO 3309, reflected, polynomial 0xEDB88320).
std::uint32_t crc32(const QByteArray& bytes) {
    // Built once, on the first call, and shared by every later call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFFU] ^ (c >> 8U);
    }
    return c ^ 0xFFFFFFFFU;
}

// PNG stores every multi-byte integer big-endian.
void appendBigEndian(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// The length counts only data, while the CRC covers the type and data but not the length; type
// must point at four characters.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    QByteArray typed(type, 4);
    typed.append(data);
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

} // namespace

QByteArray encodePalettePng(const QImage& image) {
    Q_ASSERT(image.format() == QImage::Format_Indexed8);
    const QList<QRgb> palette = image.colorTable();

    QByteArray png("\x89PNG\r\n\x1a\n", 8);

    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(image.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(image.height()));
    header.append(char{8}); // bit depth
    header.append(char{3}); // colour type: palette
    header.append(char{0}); // deflate
    header.append(char{0}); // adaptive filtering, every row unfiltered here
    header.append(char{0}); // no interlace
    appendChunk(png, "IHDR", header);

    QByteArray colours;
    // tRNS may stop short of the palette, the missing entries being opaque, so it ends at the last
    // non-opaque entry: the icon's palette, with only index 0 transparent, gets a single byte, and
    // an all-opaque palette gets no tRNS chunk.
    qsizetype lastTranslucent = -1;
    for (qsizetype i = 0; i < palette.size(); ++i) {
        const QRgb colour = palette.at(i);
        // PLTE holds only red, green and blue; alpha goes to tRNS.
        colours.append(static_cast<char>(qRed(colour)));
        colours.append(static_cast<char>(qGreen(colour)));
        colours.append(static_cast<char>(qBlue(colour)));
        if (qAlpha(colour) != 255) {
            lastTranslucent = i;
        }
    }
    appendChunk(png, "PLTE", colours);
    if (lastTranslucent >= 0) {
        QByteArray alphas;
        for (qsizetype i = 0; i <= lastTranslucent; ++i) {
            alphas.append(static_cast<char>(qAlpha(palette.at(i))));
        }
        appendChunk(png, "tRNS", alphas);
    }

    QByteArray density;
    appendBigEndian(density, static_cast<std::uint32_t>(image.dotsPerMeterX()));
    appendBigEndian(density, static_cast<std::uint32_t>(image.dotsPerMeterY()));
    density.append(char{1}); // the unit is the metre
    appendChunk(png, "pHYs", density);

    QByteArray rows;
    // Each row is one filter byte plus one byte per pixel.
    rows.reserve(static_cast<qsizetype>(image.width() + 1) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        rows.append(char{0}); // filter: none
        // Only width bytes are taken, so any scan-line padding stays out of the file.
        rows.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width());
    }
    // qCompress gives a zlib stream, as IDAT wants, behind four bytes of length.
    appendChunk(png, "IDAT", qCompress(rows, 9).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace pellix::draw
