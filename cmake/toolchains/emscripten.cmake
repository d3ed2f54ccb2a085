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

# Debian's emcc finds its own JavaScript modules (acorn, for the optimised
# link) only through NODE_PATH when node is not Debian's; set for every link,
# so that a plain `ninja -C build/web` works as well as the preset.
if(IS_DIRECTORY /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endif()

# The program ends its dialogs and reports its faults with C++ exceptions,
# which Emscripten leaves out unless asked for at compile and at link time.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# Smallest code: the page is loaded over the network. A cache entry, since
# CMake's compiler defaults would put their -Os after anything given as _INIT.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "Flags of the browser build")
