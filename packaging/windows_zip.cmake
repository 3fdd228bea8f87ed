# The release zip of the Windows build: cmake --build --preset windows --target package
# writes package/vornc-VERSION-win64.zip in the build folder. The zip is staged
# in package/ too, apart from the folder the programs are built in. Included
# last by CMakeLists.txt: it installs the programs defined there.
# tools/check_windows_package lists what the zip must hold.

foreach(program vornc vorncw vorndump vornc-lsp)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endif()
endforeach()

# The manual pages as HTML, for a system without man, with the release and its
# date filled in as the Debian package has them.
find_program(VORNC_MANDOC mandoc REQUIRED)
foreach(page vornc.1 vorndump.1 vornc-lsp.1 vorn.7)
  configure_file(man/${page} man/${page} @ONLY)
  add_custom_command(OUTPUT man/${page}.html
                     COMMAND ${VORNC_MANDOC} -Thtml man/${page} > man/${page}.html
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page})
  list(APPEND VORNC_MAN_HTML ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.html)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${VORNC_MAN_HTML})
install(FILES ${VORNC_MAN_HTML} DESTINATION man)

install(FILES docs/language.md docs/messages.md README.md DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vornc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME vornc-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
include(CPack)
