# Installing the game in the Linux layout (GNUInstallDirs): the program under
# bin/, its pictures, sounds and shipped sets under share/quarz/, and what a
# desktop needs to offer it: a menu entry, icons, AppStream metadata and a
# manual page. Their sources are in packaging/. `cpack -G DEB` packs the same
# install as a Debian package.

install(TARGETS quarz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Only what the build made for the game: a developer's own sets in the run
# directory's level/ stay out of the install.
install(DIRECTORY ${QUARZ_RUN_DIR}/grafik/bmp/ DESTINATION ${QUARZ_INSTALL_DATADIR}/grafik/bmp
        FILES_MATCHING PATTERN "*.bmp")
install(DIRECTORY ${QUARZ_RUN_DIR}/sound/ DESTINATION ${QUARZ_INSTALL_DATADIR}/sound
        FILES_MATCHING PATTERN "*.mp3" PATTERN "*.it")
install(FILES ${QUARZ_SHIPPED_LEVEL_SETS} DESTINATION ${QUARZ_INSTALL_DATADIR}/level)

# The desktop's view of the game.
set(QUARZ_APPSTREAM_ID io.github.quarzgame.quarz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quarz.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUARZ_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${QUARZ_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page names the data folder, which is known for sure only when
# the install runs (cpack installs under /usr whatever the build's prefix).
# Its date is the build's, or SOURCE_DATE_EPOCH's for a reproducible package.
string(TIMESTAMP QUARZ_MAN_DATE "%Y-%m-%d")
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(QUARZ_MAN_DATE \"${QUARZ_MAN_DATE}\")
  set(QUARZ_INSTALL_FULL_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${QUARZ_INSTALL_DATADIR}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/quarz.6.in\" \"${CMAKE_BINARY_DIR}/packaging/quarz.6\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/packaging/quarz.6\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6\")
")

# The Debian package: everything above under /usr, with the libraries the
# program loads named by their Debian packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "laser-mirror puzzle game with a level editor")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Single-screen puzzle game: push and turn mirrors until the laser beams destroy every cannon.\n The game's texts are German; a level editor makes new level sets.")
set(CPACK_PACKAGE_CONTACT "Quarz developers <quarz@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps (dpkg-dev) names them from the program itself, with the
# versions it needs; without it, the list as it stands.
find_program(QUARZ_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUARZ_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libgcc-s1, libstdc++6, libsdl2-2.0-0, libsdl2-mixer-2.0-0, libopenmpt0, libx11-6")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
