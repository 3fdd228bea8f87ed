# Install rules and the Debian package of the Linux build:
# cmake --install build --prefix DIR; (cd build && cpack). Included last by
# CMakeLists.txt: it installs the programs defined there.
include(GNUInstallDirs)
set(VORNC_INSTALLED_FILES)

# Each manual page, with its program for the commands of section 1. The pages
# carry the release and its date (filled in here) and are installed compressed,
# as Debian wants them.
foreach(page vornc.1 vorndump.1 vornc-lsp.1 vorn.7)
  string(REGEX REPLACE "\\.([0-9])$" "" program ${page})
  string(REGEX REPLACE "^.*\\." "" section ${page})
  if(section EQUAL 1)
    if(NOT TARGET ${program})
      continue()
    endif()
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND VORNC_INSTALLED_FILES ${CMAKE_INSTALL_BINDIR}/${program})
  endif()
  configure_file(man/${page} man/${page} @ONLY)
  add_custom_command(OUTPUT man/${page}.gz
                     COMMAND gzip -9nc man/${page} > man/${page}.gz
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  list(APPEND VORNC_MAN_TEXTS ${CMAKE_CURRENT_BINARY_DIR}/man/${page})
  list(APPEND VORNC_MAN_PAGES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
  list(APPEND VORNC_INSTALLED_FILES ${CMAKE_INSTALL_MANDIR}/man${section}/${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${VORNC_MAN_PAGES})

# The language reference, and the message page the language server links each diagnostic code to.
install(FILES docs/language.md docs/messages.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
list(APPEND VORNC_INSTALLED_FILES ${CMAKE_INSTALL_DOCDIR}/language.md ${CMAKE_INSTALL_DOCDIR}/messages.md)
file(GLOB VORNC_EXAMPLES CONFIGURE_DEPENDS examples/*.hll)
install(FILES ${VORNC_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
foreach(example ${VORNC_EXAMPLES})
  get_filename_component(example_name ${example} NAME)
  list(APPEND VORNC_INSTALLED_FILES ${CMAKE_INSTALL_DOCDIR}/examples/${example_name})
endforeach()

# The static programs draw a lintian warning meant for shared libraries: the
# override says why they are static.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME vornc)
list(APPEND VORNC_INSTALLED_FILES ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides/vornc)

set(VORNC_PACKAGE_MAINTAINER "vornc maintainers <vornc@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

# The package's copyright file (the license of LICENSE in Debian's format) and
# changelog (one entry: this release).
file(READ LICENSE license)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license "${license}")  # the text after the title and copyright
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " VORNC_LICENSE_TEXT " ${license}")
configure_file(packaging/copyright.in packaging/copyright @ONLY)
execute_process(COMMAND date -u -R -d ${VORNC_RELEASE_DATE} OUTPUT_VARIABLE VORNC_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(packaging/changelog.in packaging/changelog @ONLY)
add_custom_command(OUTPUT packaging/changelog.gz
                   COMMAND gzip -9nc packaging/changelog > packaging/changelog.gz
                   DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
list(APPEND VORNC_INSTALLED_FILES ${CMAKE_INSTALL_DOCDIR}/copyright ${CMAKE_INSTALL_DOCDIR}/changelog.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compiler for VORN, the motion language of the Zr6 controllers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "vornc compiles a VORN program, with its include files, defines and library
macros, into the download file that the Zr6 multi-axis motion controllers
load, and writes a listing, a log and status files beside it. The package
also holds vorndump, which checks a download file and prints it readably,
and vornc-lsp, a language server for editors.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORNC_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
find_program(VORNC_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORNC_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
endif()
include(CPack)

if(BUILD_TESTING)
  # Installs into a scratch prefix and checks every file is there and the installed vornc runs and shows the release.
  set(install_check_prefix ${CMAKE_CURRENT_BINARY_DIR}/install-check)
  list(TRANSFORM VORNC_INSTALLED_FILES PREPEND "test -f ${install_check_prefix}/" OUTPUT_VARIABLE file_checks)
  list(JOIN file_checks " && " file_checks)
  add_test(NAME install_layout COMMAND sh -c
           "rm -rf '${install_check_prefix}' && '${CMAKE_COMMAND}' --install '${CMAKE_CURRENT_BINARY_DIR}' --prefix '${install_check_prefix}' >/dev/null && ${file_checks} && '${install_check_prefix}/${CMAKE_INSTALL_BINDIR}/vornc' --version | grep -q '^vornc ${PROJECT_VERSION} '")
  # The manual pages as the package installs them, through mandoc's checks (tools/setup package installs mandoc).
  find_program(VORNC_MANDOC mandoc)
  if(VORNC_MANDOC)
    add_test(NAME man_pages_lint COMMAND ${VORNC_MANDOC} -Tlint -W warning ${VORNC_MAN_TEXTS})
  endif()
endif()
