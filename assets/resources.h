// The pictures that pellix_assets compiles into the resource system.
#pragma once

#include <QIcon>

namespace pellix::assets {

// The icon's two drawn sizes, 16 and 32 pixels.
inline constexpr char icon16[] = ":/pellix/icons/pellix-16.png";
inline constexpr char icon32[] = ":/pellix/icons/pellix-32.png";

// The schematic as pellix-draw draws it at 1x; schematic@2x.png beside it is the same drawing at
// twice the density, which QPixmap and QImageReader pick by name on a high-density screen. The
// schematic window draws its own picture for its screen; these are what it must match there.
inline constexpr char schematic[] = ":/pellix/schematic/schematic.png";

// The window icon with both drawn sizes, so that neither is scaled where the other fits.
QIcon windowIcon();

} // namespace pellix::assets
