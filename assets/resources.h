// The pictures the windows show: the icon, drawn by the same code that wrote the icon files,
// and the schematic that pellix_assets compiles into the resource system.
#pragma once

#include <QIcon>
#include <QString>
#include <array>

namespace pellix::assets {

// Every size the icon is drawn at, in pixels, smallest first (the build's PELLIX_ICON_SIZES).
inline constexpr std::array IconSizes{PELLIX_ICON_SIZES};

// The schematic as pellix-draw draws it at 1x; schematic@2x.png beside it is the same drawing at
// twice the density, which QPixmap and QImageReader pick by name on a high-density screen. The
// schematic window draws its own picture for its screen; these are what it must match there.
inline constexpr char schematic[] = ":/pellix/schematic/schematic.png";

// The window icon with every drawn size, so that none is scaled where another fits. Its pictures
// come from the drawing code that wrote the icon files, pixel for pixel.
QIcon windowIcon();

// The icon with the two sizes a title bar and task bar use most, 16 and 32 pixels: cheap to
// hand to the window system while a window first shows, before windowIcon()'s every size.
QIcon titleBarIcon();

} // namespace pellix::assets
