# Run by CPack on the staged package: /usr/games/kvim3 leads to the launcher in /usr/bin.
file(MAKE_DIRECTORY ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games)
file(CREATE_LINK ../bin/kvim3 ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/kvim3 SYMBOLIC)
