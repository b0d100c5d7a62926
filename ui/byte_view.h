// The bytes of a QByteArray as a std::string_view, for the calculation, which takes no Qt types.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <string_view>

namespace pellix {

[[nodiscard]] inline std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace pellix
