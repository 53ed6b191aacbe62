# Installation (cmake --install) and the Debian package (cpack): the executable, its
# content, the desktop entry, the icons made from the game's own art, the AppStream
# metainfo and the man page, in the places GNUInstallDirs names. The installed game finds
# its content at ../share/marimbo/content from the executable.

include(GNUInstallDirs)

set(MARIMBO_APP_ID org.marimbo.Marimbo)
set(MARIMBO_RELEASE_DATE 2026-12-25)
set(MARIMBO_HOMEPAGE "https://marimbo.org/" CACHE STRING "The game's web site (AppStream)")
set(MARIMBO_CONTACT "The Marimbo developers <games@marimbo.org>"
    CACHE STRING "The package maintainer's name and address (Debian control file)")
set(MARIMBO_ICON_SIZES 16 24 32 48 64 128 256 512)
set(MARIMBO_ICON_ART_NAME art/ape.svg)
set(MARIMBO_ICON_ART ${CMAKE_SOURCE_DIR}/content/${MARIMBO_ICON_ART_NAME})
set(MARIMBO_ICON_SPRITE ape_run_1)
# The window's icon is drawn from the same sprite at start.
target_compile_definitions(marimbo PRIVATE MARIMBO_ICON_ART="${MARIMBO_ICON_ART_NAME}"
                                           MARIMBO_ICON_SPRITE="${MARIMBO_ICON_SPRITE}")
set(MARIMBO_INSTALLED_CONTENT ${CMAKE_INSTALL_FULL_DATADIR}/marimbo/content)

# Icons: the scalable SVG and every fixed size, drawn by the game's rasteriser.
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_outputs ${icon_dir}/hicolor/scalable/apps/${MARIMBO_APP_ID}.svg)
set(icon_sizes_arg "")
foreach(size ${MARIMBO_ICON_SIZES})
  list(APPEND icon_outputs ${icon_dir}/hicolor/${size}x${size}/apps/${MARIMBO_APP_ID}.png)
  string(APPEND icon_sizes_arg ",${size}")
endforeach()
string(SUBSTRING "${icon_sizes_arg}" 1 -1 icon_sizes_arg)
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND icon_render --art ${MARIMBO_ICON_ART} --sprite ${MARIMBO_ICON_SPRITE}
          --name ${MARIMBO_APP_ID} --out ${icon_dir} --sizes ${icon_sizes_arg}
  DEPENDS icon_render ${MARIMBO_ICON_ART}
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_outputs})

# The metainfo and the man page carry the version; the man page is compressed as Debian
# keeps man pages.
configure_file(${CMAKE_SOURCE_DIR}/packaging/${MARIMBO_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${MARIMBO_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/marimbo.6
               ${CMAKE_BINARY_DIR}/packaging/marimbo.6 @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/marimbo.6.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/packaging/marimbo.6
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/marimbo.6
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/marimbo.6.gz)

install(TARGETS marimbo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/marimbo/content
        PATTERN "art/source" EXCLUDE
        PATTERN "__pycache__" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${MARIMBO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MARIMBO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/packaging/marimbo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: the libraries' packages come from dpkg-shlibdeps; the interface's
# font is a file the game opens by name, so its package is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marimbo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Marimbo developers")
set(CPACK_PACKAGE_CONTACT ${MARIMBO_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling endless runner")
set(CPACK_PACKAGE_DESCRIPTION
    "An ape runs through a generated jungle, treetop, cave, underwater and beach world, \
chased by a rolling wave of bananas: jump, glide, dive and power-dash, ride animals, \
and play missions, achievements and a shop of hats and power-ups.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MARIMBO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
