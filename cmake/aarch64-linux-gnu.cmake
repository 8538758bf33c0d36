# Cross build for arm64 Linux with Debian's g++-aarch64-linux-gnu and the arm64 libraries that
# multiarch installs into /usr/lib/aarch64-linux-gnu (scripts/install-deps.sh installs both).
#
#   cmake -S . -B build/arm64 --toolchain cmake/aarch64-linux-gnu.cmake -DDAYLOOP_DESKTOP=OFF -DDAYLOOP_JVM=OFF
#
# The programs run here under qemu-aarch64 (scripts/test-arm64.sh): CMAKE_CROSSCOMPILING_EMULATOR
# lets CTest and GoogleTest's test discovery start them through it, and the runner tests start
# the runner through it too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The C library and the C++ runtime of the cross compiler live under /usr/aarch64-linux-gnu; the
# multiarch libraries under /usr/lib/aarch64-linux-gnu with the shared headers in /usr/include.
# Searches look in the arm64 folders (CMAKE_LIBRARY_ARCHITECTURE), and pkg-config reads only the
# arm64 package files, never the machine's own x86-64 ones.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(pkg_config_dirs /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# Debian's libsimdjson-dev cannot be installed for two architectures at once; the arm64 shared
# library (libsimdjson14:arm64) can, and its header is the native package's, the same for both.
# A pkg-config file made in the build folder points at that library. (This file is read again
# for each compiler check, in folders of their own: the first reading's folder is kept.)
if(NOT EXISTS /usr/lib/aarch64-linux-gnu/pkgconfig/simdjson.pc)
  if(NOT DEFINED ENV{DAYLOOP_ARM64_PKG_CONFIG})
    set(ENV{DAYLOOP_ARM64_PKG_CONFIG} "${CMAKE_BINARY_DIR}/arm64-pkgconfig")
  endif()
  file(GLOB simdjson_libraries /usr/lib/aarch64-linux-gnu/libsimdjson.so.*)
  if(simdjson_libraries AND EXISTS /usr/include/simdjson.h)
    list(GET simdjson_libraries 0 simdjson_library)
    get_filename_component(simdjson_file "${simdjson_library}" NAME)
    file(WRITE "$ENV{DAYLOOP_ARM64_PKG_CONFIG}/simdjson.pc"
         "Name: simdjson\nDescription: the arm64 shared library with the native header\nVersion: 3\n"
         "Libs: -L/usr/lib/aarch64-linux-gnu -l:${simdjson_file}\nCflags:\n")
    set(pkg_config_dirs "$ENV{DAYLOOP_ARM64_PKG_CONFIG}:${pkg_config_dirs}")
  endif()
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# They run on Debian's arm64 C and C++ runtime (libc6:arm64, libstdc++6:arm64 through multiarch),
# the one an arm64 Debian system has: `-L /` keeps the emulator on /lib/ld-linux-aarch64.so.1.
# The cross compiler's own copy under /usr/aarch64-linux-gnu (-L /usr/aarch64-linux-gnu) is an
# older build of the C library whose pthread_create never returns under qemu-user 7.2 here.
find_program(DAYLOOP_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(DAYLOOP_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DAYLOOP_QEMU_AARCH64} -L /)
endif()
