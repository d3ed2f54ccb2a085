# Cross build for 64-bit ARM (Debian arm64) with Debian's cross compiler,
# package g++-aarch64-linux-gnu (it brings gcc-aarch64-linux-gnu along, which
# GoogleTest's own project needs). The target's C and C++ runtime live under
# /usr/aarch64-linux-gnu; libraries and headers are looked up there only,
# never on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The target's multiarch libraries (libtinfo) live under /usr/lib/<triplet> of
# the build machine itself, which the root "/" reaches; the architecture
# subfolder keeps the build machine's own libraries out.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
