# What `cmake --install` puts on a user's system, and what the Debian package carries: the pellix
# executable, its desktop entry, its AppStream metadata and its icon in the hicolor theme.
include(GNUInstallDirs)

# AppStream wants a reverse-DNS component id; the metadata is installed under it.
set(PELLIX_APPSTREAM_ID invalid.pellix.pellix)

# The executable links only system libraries, so the installed copy needs no run-time search path
# (qt_standard_project_setup would give it $ORIGIN/../lib, which Debian packages should not carry).
set_property(TARGET pellix PROPERTY INSTALL_RPATH "")
install(TARGETS pellix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry keeps the name the program gives Qt as its desktop file name, so the task bar
# matches the running window to the menu entry.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/pellix.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/pellix.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    RENAME ${PELLIX_APPSTREAM_ID}.metainfo.xml)

# pellix-draw draws every size; the committed files are its output.
foreach(size IN LISTS PELLIX_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/pellix-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME pellix.png)
endforeach()
