// Finding a window's control by the name the layout tables give it.
#pragma once

#include "ui/platform/byte_view.h"

#include <QString>
#include <QWidget>
#include <string_view>

namespace pellix {

[[nodiscard]] inline QString qName(std::string_view name) {
    return fromView(name);
}

// The window's control of that name and type, or null.
template <typename Control>
[[nodiscard]] Control* childNamed(const QWidget& window, std::string_view name) {
    return window.findChild<Control*>(qName(name));
}

} // namespace pellix
