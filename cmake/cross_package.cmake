# Read by cpack while it packs a cross build (CPACK_PROJECT_CONFIG_FILE).
# dpkg-shlibdeps finds the target's libraries, and the Debian packages and
# symbols files they come from, in the multiarch directories /lib/<triplet>
# and /usr/lib/<triplet> (libc6:arm64 and the like) only when it knows that
# the package is built for another architecture than the build machine's.
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
endif()
