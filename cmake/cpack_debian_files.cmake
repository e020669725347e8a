# Run by cpack while it gathers the files of a package: the Debian package alone gets the Debian
# changelog and lintian's notes on it. file(INSTALL) puts DESTDIR, the package's staging folder, in
# front of each destination.

if(CPACK_GENERATOR STREQUAL "DEB")
  file(INSTALL ${CPACK_LUMVANE_CHANGELOG_GZ}
       DESTINATION "${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME}")
  file(INSTALL ${CPACK_LUMVANE_LINTIAN_OVERRIDES}
       DESTINATION "${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides"
       RENAME ${CPACK_PACKAGE_NAME})
endif()
