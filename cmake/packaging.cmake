# What is installed, and the packages made of it: `cpack -G DEB` in a Linux build folder configured
# with -DLUMVANE_STATIC=OFF makes lumvane_VERSION-RELEASE_ARCH.deb, and `cpack -G ZIP` in the Windows
# cross build's folder makes lumvane-VERSION-win64.zip.

include(GNUInstallDirs)

# A Windows zip is one folder holding everything; elsewhere the usual tree under the prefix.
if(WIN32)
  set(LUMVANE_INSTALL_BIN .)
  set(LUMVANE_INSTALL_GLYPHS glyphs)
  set(LUMVANE_INSTALL_DOC .)
else()
  set(LUMVANE_INSTALL_BIN ${CMAKE_INSTALL_BINDIR})
  set(LUMVANE_INSTALL_GLYPHS ${CMAKE_INSTALL_DATADIR}/lumvane/glyphs)
  set(LUMVANE_INSTALL_DOC ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS lumvane lumvane_tokenize lumvane_glyphs RUNTIME DESTINATION ${LUMVANE_INSTALL_BIN})
if(NOT WIN32)
  # Where bash-completion looks for a command's completion when the command is first completed.
  install(FILES ${PROJECT_SOURCE_DIR}/completions/lumvane DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

# The glyph set: drawn by this build or, in a cross build, which cannot run the drawer, a native
# build's (the set is the same files on every host).
set(LUMVANE_NATIVE_GLYPH_DIR "" CACHE PATH "A native build's glyphs/ folder, for a cross build to install")
if(TARGET lumvane_glyph_set)
  install(DIRECTORY ${LUMVANE_GLYPH_DIR}/ DESTINATION ${LUMVANE_INSTALL_GLYPHS})
elseif(LUMVANE_NATIVE_GLYPH_DIR)
  install(DIRECTORY ${LUMVANE_NATIVE_GLYPH_DIR}/ DESTINATION ${LUMVANE_INSTALL_GLYPHS})
else()
  message(STATUS "No glyph set to install: a cross build takes a native build's, "
                 "-DLUMVANE_NATIVE_GLYPH_DIR=/path/to/build/glyphs")
endif()

# The README's further reading, beside it where it is installed, so that its links lead somewhere.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${LUMVANE_INSTALL_DOC}/docs)

# Text that is read where it is installed: compressed as Debian keeps it, or, for Windows, with
# CR LF line ends that every editor there shows.
find_program(LUMVANE_GZIP gzip)
set(LUMVANE_PACKED_FILES "")
function(lumvane_install_packed source name destination)
  if(LUMVANE_GZIP)
    set(packed ${PROJECT_BINARY_DIR}/packed/${name}.gz)
    add_custom_command(OUTPUT ${packed}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${PROJECT_BINARY_DIR}/packed/${name}
      COMMAND ${LUMVANE_GZIP} -9nf ${PROJECT_BINARY_DIR}/packed/${name}
      DEPENDS ${source}
      VERBATIM)
    set(LUMVANE_PACKED_FILES ${LUMVANE_PACKED_FILES} ${packed} PARENT_SCOPE)
    install(FILES ${packed} DESTINATION ${destination})
  else()
    install(FILES ${source} DESTINATION ${destination} RENAME ${name})
  endif()
endfunction()

if(WIN32)
  configure_file(${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/packed/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packed/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/packed/README.txt ${PROJECT_BINARY_DIR}/packed/LICENSE.txt
          DESTINATION ${LUMVANE_INSTALL_DOC})
else()
  foreach(program lumvane lumvane_tokenize lumvane_glyphs)
    lumvane_install_packed(${PROJECT_SOURCE_DIR}/man/${program}.1 ${program}.1 ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  lumvane_install_packed(${PROJECT_SOURCE_DIR}/README.md README.md ${LUMVANE_INSTALL_DOC})
  # The licence, in the form that Debian reads (the MIT licence, which Debian calls Expat).
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${LUMVANE_INSTALL_DOC})
  install(FILES
    ${PROJECT_SOURCE_DIR}/examples/hello.bas ${PROJECT_SOURCE_DIR}/examples/hello.prg
    ${PROJECT_SOURCE_DIR}/examples/hello.txt
    ${PROJECT_SOURCE_DIR}/examples/colours.bas ${PROJECT_SOURCE_DIR}/examples/colours.prg
    ${PROJECT_SOURCE_DIR}/examples/colours.txt
    ${PROJECT_SOURCE_DIR}/examples/graphics.bas ${PROJECT_SOURCE_DIR}/examples/graphics.prg
    ${PROJECT_SOURCE_DIR}/examples/graphics.txt
    ${PROJECT_SOURCE_DIR}/examples/expander.bas ${PROJECT_SOURCE_DIR}/examples/expander.prg
    ${PROJECT_SOURCE_DIR}/examples/expander.txt
    ${PROJECT_SOURCE_DIR}/examples/longline.bas ${PROJECT_SOURCE_DIR}/examples/longline.prg
    ${PROJECT_SOURCE_DIR}/examples/longline.txt
    DESTINATION ${LUMVANE_INSTALL_DOC}/examples)
  # The Debian changelog belongs to the Debian package alone, which cmake/cpack_debian_files.cmake
  # adds it to.
  if(LUMVANE_GZIP)
    set(changelog ${PROJECT_BINARY_DIR}/packed/changelog.Debian.gz)
    add_custom_command(OUTPUT ${changelog}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
              ${PROJECT_BINARY_DIR}/packed/changelog.Debian
      COMMAND ${LUMVANE_GZIP} -9nf ${PROJECT_BINARY_DIR}/packed/changelog.Debian
      DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
      VERBATIM)
    list(APPEND LUMVANE_PACKED_FILES ${changelog})
    set(CPACK_LUMVANE_CHANGELOG_GZ ${changelog})
  endif()
endif()
add_custom_target(lumvane_packed_files ALL DEPENDS ${LUMVANE_PACKED_FILES})

set(CPACK_PACKAGE_NAME lumvane)
set(CPACK_PACKAGE_VENDOR "the lumvane project")
set(CPACK_PACKAGE_CONTACT "the lumvane project <lumvane@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list tokenised VIC-20 BASIC programs in colour, as text and as web pages")
set(CPACK_PACKAGE_DESCRIPTION "lumvane turns a VIC-20 BASIC program file (.prg) into a readable listing:
on the terminal in colour, in a text file and in an HTML page, whose
graphics characters can be shown with the bitmaps that come with it.
lumvane_tokenize turns BASIC source text into a program file;
lumvane_glyphs writes the bitmaps into a folder.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME lumvane-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The programs' library dependencies are worked out by dpkg-shlibdeps, from dpkg-dev.
find_program(LUMVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LUMVANE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# Read by the two scripts below when cpack runs.
if(LUMVANE_STATIC AND NOT LUMVANE_SANITIZE)
  set(CPACK_LUMVANE_STATIC ON)
else()
  set(CPACK_LUMVANE_STATIC OFF)
endif()
set(CPACK_LUMVANE_SHLIBDEPS ${LUMVANE_DPKG_SHLIBDEPS})
set(CPACK_LUMVANE_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
set(CPACK_LUMVANE_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
set(CPACK_INSTALL_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_debian_files.cmake)
include(CPack)
