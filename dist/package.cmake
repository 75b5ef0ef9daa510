# The Debian package (cpack -G DEB): the install rules above under /usr, its dependencies
# found by dpkg-shlibdeps from the programs' libraries, plus the font the game draws its text
# with, which no library names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvim3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KVIM_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade shooting game: shoot the faces that rise out of the field")
set(CPACK_PACKAGE_DESCRIPTION
    "Faces rise out of the ground in three horizon bands (far, middle, near);
you aim a crosshair with the mouse and shoot them against a 90-second clock,
with music, shot and hit sounds, a menu, a result screen and a score file.
Each band has its own weapon and reaches only the faces standing in it;
a face is worth more the farther away it is.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian's games live in /usr/games, which root's PATH leaves out: the package has the
# launcher in both.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/games_link.cmake)
include(CPack)
