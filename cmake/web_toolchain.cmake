# The browser build: Debian's Emscripten, with the libraries scripts/install-web-deps compiled into its prefix.
set(OZLA_WEB_PREFIX "$ENV{OZLA_WEB_PREFIX}")
if(NOT OZLA_WEB_PREFIX)
  set(OZLA_WEB_PREFIX "$ENV{HOME}/.cache/ozla-web/prefix")
endif()
if(NOT EXISTS "${OZLA_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "The web libraries are missing from ${OZLA_WEB_PREFIX}: run scripts/install-web-deps first.")
endif()
get_filename_component(OZLA_WEB_PREFIX "${OZLA_WEB_PREFIX}" REALPATH)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Ours before Emscripten's sysroot, whose SDL2 package would pull the SDL port (a download) in.
list(PREPEND CMAKE_FIND_ROOT_PATH "${OZLA_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${OZLA_WEB_PREFIX}")
set(SDL2_DIR "${OZLA_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built for the web" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${OZLA_WEB_PREFIX}/lib/pkgconfig:${OZLA_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Wasm exceptions: game logic runs far faster than with exceptions emulated in JavaScript.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
# Its libc++ 13 has the coroutine library only as std::experimental, which clang 14 warns about.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
