# What `cmake --install` puts on a user's system, and what the Debian package carries: the pellix
# executable, its desktop entry, its AppStream metadata, its icon in the hicolor theme, its manual
# page, and its copyright file and changelog.
include(GNUInstallDirs)

# Who answers for the package: the changelog, the copyright file, the manual page and the Debian
# package's Maintainer field name them. An address under .invalid until the project has a home.
set(PELLIX_MAINTAINER "Pellix developers <maintainers@pellix.invalid>")

# When this version was released, in seconds since 1970 (here 2026-12-13): the changelog, the
# manual page and the AppStream metadata give it in their own forms. Written out from this one
# value, the files come out the same on every build.
set(PELLIX_RELEASE_EPOCH 1797120000)
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${PELLIX_RELEASE_EPOCH})
string(TIMESTAMP PELLIX_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP PELLIX_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

# The copyright file quotes the licence and its holders from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${licence}")
set(PELLIX_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]+\n\n" "" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " PELLIX_LICENCE_TEXT " ${licence}")

set(packaging ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${packaging}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/pellix.metainfo.xml
    ${packaging}/pellix.metainfo.xml @ONLY)

# The manual page and the changelog go compressed, without a time stamp in the gzip header.
find_program(PELLIX_GZIP gzip REQUIRED)
set(compressed)
foreach(document IN ITEMS changelog pellix.1)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/${document}.in ${packaging}/${document} @ONLY)
    add_custom_command(OUTPUT ${packaging}/${document}.gz
        COMMAND ${PELLIX_GZIP} -n -9 -c ${document} > ${document}.gz
        DEPENDS ${packaging}/${document}
        WORKING_DIRECTORY ${packaging}
        COMMENT "Compressing ${document}")
    list(APPEND compressed ${packaging}/${document}.gz)
endforeach()
add_custom_target(pellix-documents ALL DEPENDS ${compressed})

# AppStream wants a reverse-DNS component id; the metadata is installed under it.
set(PELLIX_APPSTREAM_ID invalid.pellix.pellix)

# The executable links only system libraries, so the installed copy needs no run-time search path
# (qt_standard_project_setup would give it $ORIGIN/../lib, which Debian packages should not carry).
set_property(TARGET pellix PROPERTY INSTALL_RPATH "")
install(TARGETS pellix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compilers' identification strings in .comment serve nobody on a user's system; a Debian
# package's binaries go without them.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pellix\"
    COMMAND_ERROR_IS_FATAL ANY)")

# The desktop entry keeps the name the program gives Qt as its desktop file name, so the task bar
# matches the running window to the menu entry.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/pellix.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The design files' type, so that the desktop opens a .pellix file with the program.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/pellix-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME pellix.xml)
install(FILES ${packaging}/pellix.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    RENAME ${PELLIX_APPSTREAM_ID}.metainfo.xml)

# pellix-draw draws every size; the committed files are its output.
foreach(size IN LISTS PELLIX_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/pellix-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME pellix.png)
endforeach()

install(FILES ${packaging}/pellix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# A native package's changelog is changelog.gz; the copyright file is machine-readable.
set(PELLIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pellix)
install(FILES ${packaging}/changelog.gz ${packaging}/copyright DESTINATION ${PELLIX_DOC_DIR})
