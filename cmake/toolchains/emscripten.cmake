# The browser build with Debian's Emscripten (package emscripten): its own
# CMake platform file, plus what this program needs on top of it.
if(DEFINED ENV{EMSCRIPTEN} AND NOT "$ENV{EMSCRIPTEN}" STREQUAL "")
  set(SHUNTCALC_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN}")
else()
  set(SHUNTCALC_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()

# Tests run under node. emcmake's default runner passes a flag node 20
# rejects, and node 20's fetch cannot load a .wasm from a file: without it
# the module reads the file itself.
find_program(SHUNTCALC_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SHUNTCALC_NODE};--no-experimental-fetch" CACHE STRING "Runs the test programs")

include(${SHUNTCALC_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# The program ends its dialogs and reports its faults with C++ exceptions,
# which Emscripten leaves out unless asked for at compile and at link time.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# Smallest code: the page is loaded over the network.
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Oz -DNDEBUG")
