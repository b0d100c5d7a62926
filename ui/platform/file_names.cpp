/*
 * Converts file names between system bytes and QString without losing bytes that are not UTF-8.
 * fileNameFromSystem keeps runs of well-formed UTF-8 and turns each stray byte into U+DC00 plus
 * the byte. systemFileName reverses this: each lone escape unit becomes its byte again, and
 * everything else is encoded as UTF-8. Bytes below 0x80 are always well-formed, so only bytes 0x80
 * to 0xFF are escaped, which is why the range starts at U+DC80.
 */
#include "ui/platform/file_names.h"

#include <cstddef>

namespace pellix {
namespace {

// Where a byte stands for itself: U+DC00 plus the byte.
constexpr char16_t EscapeBase = 0xdc00;
constexpr char16_t FirstEscape = 0xdc80;
constexpr char16_t LastEscape = 0xdcff;

// The length of the well-formed UTF-8 sequence starting at bytes[i], or 0 when there is none:
// no overlong form, no surrogate, nothing past U+10FFFF.
std::size_t sequenceAt(QByteArrayView bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[i + k]); };
    const auto continues = [&](qsizetype k, unsigned char low, unsigned char high) {
        // The bounds check makes a sequence cut short by the end of the bytes count as ill-formed.
        return i + k < bytes.size() && at(k) >= low && at(k) <= high;
    };
    constexpr unsigned char Low = 0x80;
    constexpr unsigned char High = 0xbf;
    const unsigned char lead = at(0);
    // An ASCII byte is a sequence by itself.
    if (lead < Low) {
        return 1;
    }
    // Leads 0xC0 and 0xC1 are left out because they could only encode overlong forms.
    if (lead >= 0xc2 && lead <= 0xdf) {
        return continues(1, Low, High) ? 2 : 0;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        // After 0xE0, a second byte below 0xA0 would be overlong; after 0xED, one above 0x9F would
        // encode a surrogate.
        const unsigned char low = lead == 0xe0 ? 0xa0 : Low;
        const unsigned char high = lead == 0xed ? 0x9f : High;
        return continues(1, low, high) && continues(2, Low, High) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        // After 0xF0, a second byte below 0x90 would be overlong; after 0xF4, one above 0x8F would
        // pass U+10FFFF.
        const unsigned char low = lead == 0xf0 ? 0x90 : Low;
        const unsigned char high = lead == 0xf4 ? 0x8f : High;
        return continues(1, low, high) && continues(2, Low, High) && continues(3, Low, High) ? 4
                                                                                             : 0;
    }
    return 0;
}

} // namespace

QString fileNameFromSystem(QByteArrayView bytes) {
    QString name;
    qsizetype run = 0; // where the well-formed bytes not yet added start
    qsizetype i = 0;
    while (i < bytes.size()) {
        const std::size_t length = sequenceAt(bytes, i);
        if (length > 0) {
            i += static_cast<qsizetype>(length);
            continue;
        }
        // The pending well-formed run is flushed before the escape, so "a\xffb" becomes "a",
        // U+DCFF, "b".
        name += QString::fromUtf8(bytes.sliced(run, i - run));
        name += QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(bytes[i])));
        run = ++i;
    }
    return name + QString::fromUtf8(bytes.sliced(run));
}

QByteArray systemFileName(const QString& name) {
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // An escape-range unit right after a high surrogate is half of a real character, not an
        // escaped byte.
        const bool lone =
            unit >= FirstEscape && unit <= LastEscape && (i == 0 || !name[i - 1].isHighSurrogate());
        if (lone) {
            bytes += QStringView(name).sliced(run, i - run).toUtf8();
            bytes += static_cast<char>(unit - EscapeBase);
            run = i + 1;
        }
    }
    return bytes + QStringView(name).sliced(run).toUtf8();
}

} // namespace pellix
