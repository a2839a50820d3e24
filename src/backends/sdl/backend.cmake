# The SDL2 window backend's build, included by the backends' loop in CMakeLists.txt with
# BACKEND_DIR set to this folder: SDL2 with its font and sound libraries, and the stb headers for
# PNG files. Names its library in BACKEND_TARGET, left empty when this build goes without it.
set(BACKEND_TARGET "")
set(TESS_HAVE_SDL OFF)
if(TESSARINE_SDL)
  pkg_check_modules(SDL2 IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer)
  if(SDL2_FOUND)
    # PNG pictures are read and written by the stb headers compiled into the backend
    # (PngFile.cpp). They are plain C, so the web build takes the machine's copy too.
    find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH)
    if(NOT STB_INCLUDE_DIR OR NOT EXISTS ${STB_INCLUDE_DIR}/stb_image.h)
      message(FATAL_ERROR "stb_image.h and stb_image_write.h not found: install libstb-dev (tools/install-deps.sh)")
    endif()
    set(TESS_HAVE_SDL ON)
    file(GLOB_RECURSE SDL_SOURCES CONFIGURE_DEPENDS ${BACKEND_DIR}/*.cpp)
    if(SDL_SOURCES)
      add_library(tess_sdl STATIC ${SDL_SOURCES})
      target_compile_options(tess_sdl PRIVATE ${TESS_WARNINGS})
      target_link_libraries(tess_sdl PUBLIC tess_engine PkgConfig::SDL2)
      target_include_directories(tess_sdl SYSTEM PRIVATE ${STB_INCLUDE_DIR})
      set(BACKEND_TARGET tess_sdl)
    else()
      set(TESS_HAVE_SDL OFF)
    endif()
  else()
    message(WARNING "SDL2 development packages not found: building the headless game only")
  endif()
endif()
