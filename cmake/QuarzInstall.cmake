# Installing the game in the Linux layout (GNUInstallDirs): the program under
# bin/, its pictures, sounds and shipped sets under share/quarz/, and what a
# desktop needs to offer it: a menu entry, icons, AppStream metadata and a
# manual page. The sources of these files are in packaging/.

install(TARGETS quarz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Only what the build made for the game: a developer's own sets in the run
# directory's level/ stay out of the install.
install(DIRECTORY ${QUARZ_RUN_DIR}/grafik/bmp/ DESTINATION ${QUARZ_INSTALL_DATADIR}/grafik/bmp
        FILES_MATCHING PATTERN "*.bmp")
install(DIRECTORY ${QUARZ_RUN_DIR}/sound/ DESTINATION ${QUARZ_INSTALL_DATADIR}/sound
        FILES_MATCHING PATTERN "*.mp3" PATTERN "*.it")
install(FILES ${QUARZ_SHIPPED_LEVEL_SETS} DESTINATION ${QUARZ_INSTALL_DATADIR}/level)
