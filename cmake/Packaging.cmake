# Installation beyond the binaries (the manual pages, the README and the pages of docs/) and the
# packages: a Debian
# package of the installed files and a source tarball. Packages are written to
# <build folder>/packages, never into the source tree.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/man/fdpreserve.1 ${PROJECT_SOURCE_DIR}/man/fdpreserve-explain.1
              ${PROJECT_SOURCE_DIR}/man/fdpreserve-normalize.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README links to docs/, and the manual pages name the pages there.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# Values reach the generated CPack configuration exactly as written here (regexes included).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME fdpreserve)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "fdpreserve maintainers")
set(CPACK_PACKAGE_CONTACT "fdpreserve maintainers <maintainers@fdpreserve.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "fdpreserve reads a decomposition of a relation scheme and a set of functional dependencies "
    "from a problem file, decides whether the decomposition preserves the dependencies, and "
    "writes a transcript of its input and the verdict word to a result file. "
    "fdpreserve-explain says why: for every dependency, its derivation through the schemes, or "
    "what the schemes reach, what is missing and which scheme would mend it, as text or JSON.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binary really links, with their versions, when the Debian tools are
# there; otherwise what a build with g++ 12 on glibc 2.34 or newer needs.
find_program(FDPRESERVE_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(FDPRESERVE_DPKG_SHLIBDEPS)
if(FDPRESERVE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1, libstdc++6 (>= 12)")
endif()

# The source tarball holds the source tree without build output, version control or editor
# leftovers, nor the result.txt that the README's quick start writes into it.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" fdpreserve_source_pattern "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
    "^${fdpreserve_source_pattern}/build/"
    "^${fdpreserve_source_pattern}/\\.git/"
    "^${fdpreserve_source_pattern}/\\.cache/"
    "^${fdpreserve_source_pattern}/result\\.txt$"
    "/__pycache__/"
    "~$"
    "\\.swp$")

include(CPack)
