# Debian's hardening flags for C++, as `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags`
# gives them on Debian 12: fortified libc calls, stack protection, read-only relocations bound at
# start-up, and position-independent executables. They apply to every target of the build, as
# dpkg-buildflags' flags would, so the libraries the program links are hardened alike.
# _FORTIFY_SOURCE needs optimisation: the release presets turn this on, the debug ones do not.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_definitions(_FORTIFY_SOURCE=2)
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
