# The packages, made by CPack from the installed tree (packaging/install.cmake);
# packaging/release.sh builds them all. Linux builds make the Debian package
# (DEB) and the tarball (TGZ), Windows builds the zip (ZIP); every file name
# carries KORVAN_VERSION.

set(KORVAN_PACKAGE_CONTACT "The Korvan developers <korvan@invalid>" CACHE STRING
    "Maintainer of the Debian package: name <address>")

set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VERSION ${KORVAN_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korvan developers")
set(CPACK_PACKAGE_CONTACT ${KORVAN_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-pass cross-assembler for the Zilog Z80")
# The long description as the Debian control file shows it, one line each.
set(CPACK_PACKAGE_DESCRIPTION "\
Korvan assembles Z80 sources into raw binary images, listings, export and
symbol files, and the files that the ZX Spectrum, Amstrad CPC and MSX and
their tools load (tapes, snapshots, disc files), Intel HEX and S-records.
The language is a classic one for Z80 cross-development: the documented and
undocumented instructions, expressions with 13 precedence levels, local and
temporary labels, modules, macros, repetition, conditional assembly and
structures.")
if(TARGET korvan-lsp)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "\nIt comes with korvan-lsp, a language server for editors.")
endif()
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR "DEB;TGZ")
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME korvan-${KORVAN_VERSION}-${CPACK_SYSTEM_NAME})

# The Debian package: korvan_VERSION_ARCH.deb, installed under /usr.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Depends: from the shared libraries the programs load (dpkg-shlibdeps of
# dpkg-dev, which packaging/release.sh asks for); a fully static build loads
# none.
if(KORVAN_STATIC_LINK)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
