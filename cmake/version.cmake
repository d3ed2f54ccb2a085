# The version is written in one place, the newest release heading of
# CHANGELOG.md ("## [1.1.0] - 2026-12-24"): project() takes it from there, the
# program prints it, the manual page carries it, and debian/changelog is made
# from the same file (tools/debian_changelog.pl, checked by a test).
# Sets SHUNTCALC_RELEASE_VERSION and SHUNTCALC_RELEASE_DATE.
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} release_headings REGEX "^## \\[[0-9]+\\.[0-9]+\\.[0-9]+\\] - [0-9-]+$" ENCODING UTF-8)
if(NOT release_headings)
  message(FATAL_ERROR "CHANGELOG.md has no release heading such as '## [1.0.0] - 2026-12-22'")
endif()
list(GET release_headings 0 newest)
string(REGEX MATCH "^## \\[([0-9.]+)\\] - ([0-9-]+)$" _ "${newest}")
set(SHUNTCALC_RELEASE_VERSION ${CMAKE_MATCH_1})
set(SHUNTCALC_RELEASE_DATE ${CMAKE_MATCH_2})
unset(changelog)
unset(release_headings)
unset(newest)
