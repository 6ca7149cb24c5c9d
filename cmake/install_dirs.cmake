# The installed folders, from GNUInstallDirs, and the header that tells the code the version and
# where the installed renderer library lies. Included before the targets.

include(GNUInstallDirs)

# The program's private library folder (the renderer library) and its data folder (the examples).
# On a multiarch system the library goes to lib/<triplet> whatever the prefix, as a Debian package
# has it (GNUInstallDirs gives that only for the prefix /usr, plain "lib" for the others).
set(VESK_LIBDIR ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(VESK_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(VESK_INSTALL_LIBRARY_DIR ${VESK_LIBDIR}/veskvol)
set(VESK_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/veskvol)
# The library folder seen from the program's folder, so that an installed tree found anywhere (an
# unpacked package, another prefix) finds its own library.
file(RELATIVE_PATH VESK_LIBRARY_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${VESK_INSTALL_LIBRARY_DIR})
set(VESK_LIBRARY_FOLDER ${CMAKE_INSTALL_PREFIX}/${VESK_INSTALL_LIBRARY_DIR})

# The Debian revision of the package; the changelog's newest entry must name this version.
set(VESK_DEBIAN_REVISION 1)
set(VESK_PACKAGE_VERSION ${PROJECT_VERSION}-${VESK_DEBIAN_REVISION})
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog VESK_CHANGELOG_TOP LIMIT_COUNT 1)
string(REGEX MATCH "^veskvol \\(([^)]+)\\)" VESK_CHANGELOG_MATCH "${VESK_CHANGELOG_TOP}")
if(NOT CMAKE_MATCH_1 STREQUAL VESK_PACKAGE_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is for ${CMAKE_MATCH_1}, the package is "
                      "${VESK_PACKAGE_VERSION}: add an entry for it at the top of the changelog.")
endif()
# The release date of that entry (its " -- name <mail>  Day, DD Mon YYYY ..." line), for the
# AppStream release list.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog VESK_CHANGELOG_TRAILER
     REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ " LIMIT_COUNT 1)
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) " VESK_CHANGELOG_MATCH
       "${VESK_CHANGELOG_TRAILER}")
set(VESK_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND VESK_MONTHS "${CMAKE_MATCH_2}" VESK_MONTH)
math(EXPR VESK_MONTH "${VESK_MONTH} + 1")
set(VESK_RELEASE_DATE ${CMAKE_MATCH_3}-0${VESK_MONTH}-0${CMAKE_MATCH_1})
string(REGEX REPLACE "-0*([0-9][0-9])" "-\\1" VESK_RELEASE_DATE "${VESK_RELEASE_DATE}")

configure_file(${PROJECT_SOURCE_DIR}/cmake/veskvol_build.h.in
               ${PROJECT_BINARY_DIR}/generated/veskvol_build.h @ONLY)
