# What is installed, and the Debian package that `cpack -G DEB` in the build folder makes of it.

include(GNUInstallDirs)
install(TARGETS lumvane lumvane_tokenize lumvane_glyphs RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where bash-completion looks for a command's completion when the command is first completed.
install(FILES ${PROJECT_SOURCE_DIR}/completions/lumvane DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(TARGET lumvane_glyph_set)
  install(DIRECTORY ${LUMVANE_GLYPH_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumvane/glyphs)
endif()

# Manual pages are installed compressed, as Debian keeps them.
find_program(LUMVANE_GZIP gzip)
set(LUMVANE_MAN_PAGES ${PROJECT_SOURCE_DIR}/man/lumvane.1 ${PROJECT_SOURCE_DIR}/man/lumvane_tokenize.1
  ${PROJECT_SOURCE_DIR}/man/lumvane_glyphs.1)
foreach(page ${LUMVANE_MAN_PAGES})
  get_filename_component(pageName ${page} NAME)
  if(LUMVANE_GZIP)
    set(packed ${PROJECT_BINARY_DIR}/man/${pageName}.gz)
    add_custom_command(OUTPUT ${packed}
      COMMAND ${CMAKE_COMMAND} -E copy ${page} ${PROJECT_BINARY_DIR}/man/${pageName}
      COMMAND ${LUMVANE_GZIP} -9nf ${PROJECT_BINARY_DIR}/man/${pageName}
      DEPENDS ${page}
      VERBATIM)
    list(APPEND LUMVANE_PACKED_MAN_PAGES ${packed})
    install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
add_custom_target(lumvane_man_pages ALL DEPENDS ${LUMVANE_PACKED_MAN_PAGES})

# `cpack -G DEB` in the build folder makes lumvane_VERSION_ARCH.deb of everything installed above.
set(CPACK_PACKAGE_NAME lumvane)
set(CPACK_PACKAGE_VENDOR "the lumvane project")
set(CPACK_PACKAGE_CONTACT "the lumvane project <lumvane@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list tokenised VIC-20 BASIC programs in colour, as text and as web pages")
set(CPACK_PACKAGE_DESCRIPTION "lumvane turns a VIC-20 BASIC program file (.prg) into a readable listing:
on the terminal in colour, in a text file and in an HTML page, whose
graphics characters can be shown with the bitmaps that come with it.
lumvane_tokenize turns BASIC source text into a program file;
lumvane_glyphs writes the bitmaps into a folder.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The tools' library dependencies are worked out by dpkg-shlibdeps, from dpkg-dev, where it is installed.
find_program(LUMVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LUMVANE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)

