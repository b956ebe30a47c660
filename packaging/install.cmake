# The installed tree, which cmake --install and every package hold.
#
# On Linux and the like: the programs in bin, the man pages (with the
# version of CMakeLists.txt in them) in share/man/man1, the README, the
# pages it links to, the copyright and the examples in share/doc/korvan.
# For Windows (a zip unpacked anywhere): the programs, README.txt and
# COPYRIGHT.txt with CR LF line ends, the pages the README links to, and
# examples/, all at the top.
#
# KORVAN_MAN_GZIP installs the man pages compressed as Debian keeps them
# (gzip -9n: no name or time stamp inside, so a build is reproducible).

option(KORVAN_MAN_GZIP "Install the man pages gzipped, as Debian does" OFF)
if(WIN32)
  set(KORVAN_INSTALL_BINDIR .)
  set(KORVAN_INSTALL_DOCDIR .)
else()
  set(KORVAN_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(KORVAN_INSTALL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
endif()
if(KORVAN_MAN_GZIP AND NOT WIN32)
  find_program(KORVAN_GZIP gzip)
  if(NOT KORVAN_GZIP)
    message(FATAL_ERROR "Korvan: -DKORVAN_MAN_GZIP=ON needs gzip")
  endif()
endif()

# korvan_install_man(PAGE): the man page PAGE (relative to the current
# source directory) with @KORVAN_VERSION@ filled in, installed in man1.
# Windows builds install no man pages.
function(korvan_install_man page)
  if(WIN32)
    return()
  endif()
  get_filename_component(name ${page} NAME)
  set(out ${PROJECT_BINARY_DIR}/man/${name})
  configure_file(${page} ${out} @ONLY)
  if(KORVAN_MAN_GZIP)
    add_custom_command(OUTPUT ${out}.gz
      COMMAND ${KORVAN_GZIP} -9nkf ${name}
      DEPENDS ${out}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/man
      COMMENT "Compressing the man page ${name}"
      VERBATIM)
    add_custom_target(man-${name} ALL DEPENDS ${out}.gz)
    set(out ${out}.gz)
  endif()
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# korvan_install_text(FILE NAME): FILE installed in the doc directory as
# NAME with CR LF line ends, as Windows editors show a text file.
function(korvan_install_text file name)
  set(out ${PROJECT_BINARY_DIR}/text/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${file} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/packaging/crlf.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${file} ${PROJECT_SOURCE_DIR}/packaging/crlf.cmake
    COMMENT "Writing ${name} with CR LF line ends"
    VERBATIM)
  add_custom_target(text-${name} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${KORVAN_INSTALL_DOCDIR})
endfunction()

install(TARGETS korvan RUNTIME DESTINATION ${KORVAN_INSTALL_BINDIR})
korvan_install_man(korvan.1)
install(DIRECTORY examples/ DESTINATION ${KORVAN_INSTALL_DOCDIR}/examples FILES_MATCHING PATTERN "*.asm")
if(WIN32)
  korvan_install_text(README.md README.txt)
  korvan_install_text(packaging/copyright COPYRIGHT.txt)
else()
  # The language reference, where the man page points (PREFIX/share/doc/korvan).
  install(FILES README.md packaging/copyright DESTINATION ${KORVAN_INSTALL_DOCDIR})
endif()
# What the README links to.
install(FILES tests/README.md DESTINATION ${KORVAN_INSTALL_DOCDIR}/tests)
install(FILES bench/README.md DESTINATION ${KORVAN_INSTALL_DOCDIR}/bench)
