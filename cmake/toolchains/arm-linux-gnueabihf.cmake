# Cross build for 32-bit ARM with hardware floating point (Debian armhf) with Debian's cross compiler,
# package g++-arm-linux-gnueabihf (it brings gcc-arm-linux-gnueabihf along, which
# GoogleTest's own project needs). The target's C and C++ runtime live under
# /usr/arm-linux-gnueabihf; libraries and headers are looked up there only,
# never on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# The target's multiarch libraries (libtinfo) live under /usr/lib/<triplet> of
# the build machine itself, which the root "/" reaches; the architecture
# subfolder keeps the build machine's own libraries out.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
