// Between the calculation's texts, which take no Qt types, and Qt's: the bytes of a QByteArray as
// a std::string_view, and a UTF-8 std::string_view as a QString.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string_view>

namespace pellix {

[[nodiscard]] inline std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

[[nodiscard]] inline QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace pellix
