# GoogleTest for a build whose target Debian has no GoogleTest library for
# (the arm cross builds, the browser build's tests): compiled from the
# sources Debian's libgtest-dev ships, linked into the tests only, never
# installed or packaged.
set(SHUNTCALC_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources built for the target")
if(NOT EXISTS ${SHUNTCALC_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${SHUNTCALC_GTEST_SOURCE_DIR} (Debian package libgtest-dev)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "GoogleMock is not used by the tests")
set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is not part of the installed program")
add_subdirectory(${SHUNTCALC_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
