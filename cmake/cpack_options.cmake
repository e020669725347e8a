# Read by cpack for each kind of package: a Debian package is refused from a build that it would
# not pass Debian's checks from.

if(CPACK_GENERATOR STREQUAL "DEB")
  if(CPACK_LUMVANE_STATIC)
    message(FATAL_ERROR "This build links its programs statically, which a Debian package must not: "
                        "make the package from a build configured with -DLUMVANE_STATIC=OFF.")
  endif()
  if(NOT CPACK_LUMVANE_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps (from dpkg-dev) is needed to name the libraries that the "
                        "programs link with; install it and configure the build again.")
  endif()
  if(NOT CPACK_LUMVANE_CHANGELOG_GZ)
    message(FATAL_ERROR "gzip is needed for the package's changelog and manual pages.")
  endif()
  # The changelog's latest entry names the version being packaged.
  file(STRINGS ${CPACK_LUMVANE_CHANGELOG} latest LIMIT_COUNT 1)
  set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  if(NOT latest MATCHES "^lumvane \\(${version}\\) ")
    message(FATAL_ERROR "${CPACK_LUMVANE_CHANGELOG} begins with \"${latest}\": "
                        "give it an entry for ${version} first.")
  endif()
endif()
