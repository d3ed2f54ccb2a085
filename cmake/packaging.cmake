# What `cmake --install` puts beside the program, laid out as Debian lays out
# a package, so that an install into a prefix and the Debian package hold the
# same files. The package's own description (name, section, dependencies,
# long description, maintainer) is debian/control, its changelog
# debian/changelog (made from CHANGELOG.md), its copyright debian/copyright:
# `dpkg-buildpackage` builds it for this machine or, with `-a`, for arm64 and
# armhf from the same files.
include(GNUInstallDirs)

# The manual page and the bash completion are made with the program, from
# the option table (cmake/option_docs.cmake, target option_docs); the web
# build, which has no command line, has neither.

# The changelog is compressed with gzip -9n (no name or time stamp, so the
# bytes depend only on the text), as dh_compress does.
find_program(GZIP gzip REQUIRED)
function(gzip_file input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP} -9nc ${input} > ${output}
    DEPENDS ${input}
    COMMENT "Compressing ${output}")
endfunction()
# The package is native: its changelog is debian/changelog.
gzip_file(${PROJECT_SOURCE_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(compressed_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
# Built with the program, so that whatever builds it alone (scripts/run.sh,
# `--target shuntcalc`) leaves a folder that `cmake --install` can install.
if(TARGET shuntcalc)
  add_dependencies(shuntcalc compressed_docs option_docs)
endif()

if(TARGET option_docs)
  install(FILES ${CMAKE_BINARY_DIR}/doc/shuntcalc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # Completion of the command line's options and values, where
  # bash-completion looks for it (it loads the file when shuntcalc is first
  # completed); the package recommends bash-completion, without which
  # nothing reads it.
  install(FILES ${CMAKE_BINARY_DIR}/completions/shuntcalc DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz ${PROJECT_SOURCE_DIR}/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
