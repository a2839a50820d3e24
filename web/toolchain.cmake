# The web build's toolchain: Debian's Emscripten, with the libraries that tools/web.sh built
# from Debian's sources (TESSARINE_WEB_PREFIX) found before the toolchain's own sysroot.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT TESSARINE_WEB_PREFIX)
  set(TESSARINE_WEB_PREFIX "$ENV{TESSARINE_WEB_PREFIX}")
endif()
if(NOT TESSARINE_WEB_PREFIX)
  message(FATAL_ERROR "TESSARINE_WEB_PREFIX must name the web libraries' folder (tools/web.sh sets it)")
endif()
set(TESSARINE_WEB_PREFIX "${TESSARINE_WEB_PREFIX}" CACHE PATH "Libraries built for the web")
list(PREPEND CMAKE_FIND_ROOT_PATH "${TESSARINE_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${TESSARINE_WEB_PREFIX}")
# pkg-config looks only at these libraries, never at the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} "${TESSARINE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Tests run under node. Node 20 refuses the thread flag that emcmake would add.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "Runs wasm executables" FORCE)
# The smallest code: a phone downloads it. -Oz is what the link's optimiser gets too.
# (Set as the cache's value: CMake would append its own -Os to an initial value.)
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "Flags of the web build's MinSizeRel")
