# Installing the editor like a desktop program, and the Debian package made from that.
include(GNUInstallDirs)
# Debian names the documentation folder after the package.
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/veskvol)

install(TARGETS veskvol veskvol-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The renderer library goes beside the program, where the snapshot looks for it first.
if(TARGET VeskVolBmp)
  install(TARGETS VeskVolBmp LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES packaging/veskvol.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The mission file type (*.vol); the system's mime and desktop databases take it up by their
# package triggers.
install(FILES packaging/veskvol-mission.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME veskvol.xml)
install(FILES packaging/veskvol.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES examples/README.md examples/mission.vol examples/make_examples.py
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(DIRECTORY examples/game DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veskvol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VeskVOL developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the mission files of an old game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Opens a mission (.vol), shows every tile picture on a scrollable map with an editable tile "
  "table, exports TILE lines, extracts objects into packages, composes packages over a map "
  "picture and generates their mission code, and builds new objects in an oblique projection.")
set(CPACK_PACKAGE_CONTACT "VeskVOL developers <veskvol@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The Qt libraries the binaries link are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, shared-mime-info, desktop-file-utils")
include(CPack)
