# Installing the editor like a desktop program, and the Debian package made from that. The folders
# come from GNUInstallDirs (cmake/install_dirs.cmake).
# Debian names the documentation folder after the package.
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/veskvol)

# The screenshot the AppStream metainfo shows (scripts/make_screenshot.sh); built only on demand.
add_executable(veskvol_screenshot EXCLUDE_FROM_ALL packaging/screenshot.cpp)
target_link_libraries(veskvol_screenshot PRIVATE veskvol_ui)
# The user guide's picture of the Packages panel (scripts/make_library_screenshot.sh).
add_executable(veskvol_library_screenshot EXCLUDE_FROM_ALL packaging/library_screenshot.cpp)
target_link_libraries(veskvol_library_screenshot PRIVATE veskvol_ui)

install(TARGETS veskvol veskvol-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The renderer library goes to the program's own library folder, where the programs look for it
# when it is not beside them; it is loaded at run time, never linked, so it has no version.
if(TARGET VeskVolBmp)
  install(TARGETS VeskVolBmp LIBRARY DESTINATION ${VESK_INSTALL_LIBRARY_DIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
install(FILES packaging/veskvol.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The mission file type (*.vol); the system's mime and desktop databases take it up by their
# package triggers.
install(FILES packaging/veskvol-mission.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME veskvol.xml)
install(FILES packaging/veskvol.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/icons/application-x-veskvol-mission.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
# The PNG sizes, made by scripts/make_icons.sh.
install(DIRECTORY packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "*.png")

# The AppStream description of the program, with this version's release.
set(VESK_APPSTREAM_ID io.github.veskvol.veskvol)
configure_file(packaging/veskvol.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${VESK_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${VESK_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES packaging/bash-completion/veskvol-tool
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The examples are the program's data: a package may not rely on its documentation folder.
install(FILES examples/README.md examples/mission.vol examples/make_examples.py
        DESTINATION ${VESK_INSTALL_DATA_DIR}/examples)
install(DIRECTORY examples/game DESTINATION ${VESK_INSTALL_DATA_DIR}/examples)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The user guide, where the README's links find it.
install(DIRECTORY docs/manual DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The licence in Debian's machine-readable form.
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/lintian/veskvol DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

# The man pages and the Debian changelog, compressed as Debian wants them (best compression, no
# name or time stamp in the gzip header, so that the package is reproducible).
find_program(VESK_GZIP gzip REQUIRED)
set(VESK_COMPRESSED)
foreach(source packaging/man/veskvol.1 packaging/man/veskvol-tool.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  if(name STREQUAL "changelog")
    set(name changelog.Debian)
  endif()
  set(output ${PROJECT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${VESK_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${output}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND VESK_COMPRESSED ${output})
endforeach()
add_custom_target(veskvol_compressed_docs ALL DEPENDS ${VESK_COMPRESSED})
install(FILES ${PROJECT_BINARY_DIR}/packaging/veskvol.1.gz ${PROJECT_BINARY_DIR}/packaging/veskvol-tool.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veskvol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VESK_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR "The VeskVOL developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the mission files of an old game")
# Debian wants the description's lines no longer than 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Opens a mission (.vol), shows every tile picture on a scrollable map with an\n"
  "editable tile table, exports TILE lines, extracts objects into packages,\n"
  "composes packages over a map picture and generates their mission code, and\n"
  "builds new objects in an oblique projection. veskvol-tool does the mission\n"
  "operations on the command line.")
set(CPACK_PACKAGE_CONTACT "The VeskVOL developers <veskvol-devel@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The Qt libraries the binaries link are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, shared-mime-info, desktop-file-utils")
# Stripped binaries in the package; their debug symbols in veskvol-dbgsym (a .ddeb beside it), for
# which the binaries are built with -g (RelWithDebInfo, or the distribution's flags as
# scripts/package.sh gives them). CPack's own dbgsym package lists its files by their build paths.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debug_symbols.cmake)
set(CPACK_VESK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_VESK_PACKAGE_VERSION ${VESK_PACKAGE_VERSION})
include(CPack)
