// The pictures that pellix_assets compiles into the resource system.
#pragma once

#include <QIcon>
#include <QString>
#include <array>

namespace pellix::assets {

// Every size the icon is drawn at, in pixels, smallest first (the build's PELLIX_ICON_SIZES).
inline constexpr std::array IconSizes{PELLIX_ICON_SIZES};

// The icon drawn at one of IconSizes.
[[nodiscard]] QString iconPath(int size);

// The two sizes a window's title bar and task bar use most.
inline constexpr char icon16[] = ":/pellix/icons/pellix-16.png";
inline constexpr char icon32[] = ":/pellix/icons/pellix-32.png";

// The schematic as pellix-draw draws it at 1x; schematic@2x.png beside it is the same drawing at
// twice the density, which QPixmap and QImageReader pick by name on a high-density screen. The
// schematic window draws its own picture for its screen; these are what it must match there.
inline constexpr char schematic[] = ":/pellix/schematic/schematic.png";

// The window icon with every drawn size, so that none is scaled where another fits.
QIcon windowIcon();

// The icon with the two sizes a title bar and task bar use most, icon16 and icon32: cheap to
// hand to the window system while a window first shows, before windowIcon()'s every size.
QIcon titleBarIcon();

} // namespace pellix::assets
