# The web build's settings (included from CMakeLists.txt when the compiler is Emscripten): the
# game's page files and the headless tests compiled for node.

# The assets as the page ships them, packed into tessarine.data and mounted at /assets.
set(TESS_WEB_ASSETS ${CMAKE_BINARY_DIR}/assets)
file(GLOB_RECURSE TESS_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/assets.stamp
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/assets.py ${CMAKE_SOURCE_DIR}/assets ${TESS_WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/assets.stamp
  DEPENDS ${TESS_ASSET_FILES} ${CMAKE_SOURCE_DIR}/web/assets.py
  COMMENT "Assets for the web page")
add_custom_target(tess_web_assets DEPENDS ${CMAKE_BINARY_DIR}/assets.stamp)
add_dependencies(tessarine tess_web_assets)

set(TESS_WEB_EXPORTS
  _main _tess_query _tess_control_point _tess_tray_point _tess_drop_point _tess_ready _tess_frames _tess_back
  _tess_hidden _tess_store_changed _malloc _free)
list(JOIN TESS_WEB_EXPORTS "," TESS_WEB_EXPORTS)
target_link_options(tessarine PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sTOTAL_STACK=1048576
  # WebGL's extensions are switched on as the renderer asks for them, not all at start-up
  # (that took a twentieth of the start-up; the renderer needs none of them).
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # SDL's sound needs these from the toolchain's JavaScript library (a file, since the shell
  # would eat their dollar signs).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
  "-sEXPORTED_FUNCTIONS=[${TESS_WEB_EXPORTS}]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,UTF8ToString,FS,addRunDependency,removeRunDependency]"
  --preload-file ${TESS_WEB_ASSETS}@/assets
  # (SHELL: keeps the second --pre-js, which CMake would fold into the first)
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/store.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
set_property(TARGET tessarine APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/store.js ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_BINARY_DIR}/assets.stamp)
target_compile_definitions(tessarine PRIVATE TESSARINE_WEB_ASSETS="/assets")
# The page calls written inline (EM_ASM) name their arguments $0, $1.
target_compile_options(tessarine PRIVATE -Wno-dollar-in-identifier-extension)

if(TESSARINE_TESTS)
  # The headless tests, all in one executable, run under node on the real file system (the
  # tests read the source assets and write temporary folders).
  enable_testing()
  find_package(GTest REQUIRED)
  file(GLOB_RECURSE TESS_WEB_TEST_SOURCES CONFIGURE_DEPENDS tests/engine/*.cpp tests/game/*.cpp tests/scenarios/*.cpp)
  # Tests that start the game as a child process need processes, which a page has not.
  foreach(f ${TESS_WEB_TEST_SOURCES})
    file(STRINGS ${f} child REGEX "ChildGame.h")
    if(child)
      list(REMOVE_ITEM TESS_WEB_TEST_SOURCES ${f})
    endif()
  endforeach()
  # The paths the tests need come from a source written here, as for the native tests
  # (tests/TestPaths.h), so that the compiler cache serves every checkout.
  set(paths ${CMAKE_BINARY_DIR}/web_tests_paths.cpp)
  file(GENERATE OUTPUT ${paths} CONTENT "// Written by CMake: the paths of tests/TestPaths.h.
const char* tessTestAssetDir() { return R\"tess(${CMAKE_SOURCE_DIR}/assets)tess\"; }
const char* tessTestExe() { return \"\"; }
const char* tessTestShotDir() { return R\"tess(${CMAKE_BINARY_DIR}/screenshots)tess\"; }
")
  add_executable(web_tests EXCLUDE_FROM_ALL ${TESS_WEB_TEST_SOURCES} ${paths})
  target_compile_options(web_tests PRIVATE ${TESS_WARNINGS} -include TestPaths.h)
  target_include_directories(web_tests PRIVATE tests)
  target_link_libraries(web_tests PRIVATE tess_app GTest::gtest GTest::gtest_main)
  # The tests' own code is built and linked without optimisation (the game's code they test is
  # the game's, optimised); the common headers are parsed once.
  target_compile_options(web_tests PRIVATE -O0)
  target_precompile_headers(web_tests PRIVATE <gtest/gtest.h> <algorithm> <filesystem> <functional> <memory> <sstream>
    <string> <vector> <engine/Engine.h> <engine/backend/HeadlessBackend.h> <game/flow/GameManagerSingleton.h>)
  target_link_options(web_tests PRIVATE -O0 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=4194304 -sEXIT_RUNTIME=1
    --pre-js ${CMAKE_SOURCE_DIR}/web/node-env.js)
  set_property(TARGET web_tests APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node-env.js)
  # The toolchain's file system has no file locks, so two copies of the game on one data folder
  # cannot tell of each other there (a page has IndexedDB to itself); those tests run natively.
  # In four parts, so that the cores share them (a few long scenarios make halves uneven).
  foreach(shard 0 1 2 3)
    add_test(NAME web_tests_${shard} COMMAND web_tests
      --gtest_filter=-DesktopServices.ASecondRunOnTheFolderReadsTheRecordButNeverWritesIt:DesktopServices.OnlyTheFoldersOwnerRemovesTemporaryFilesLeftByAKilledRun:GameScenario.ASecondCopyOnTheFolderPlaysSaysSoAndLeavesTheRecordToTheFirst)
    set_tests_properties(web_tests_${shard} PROPERTIES LABELS wasm TIMEOUT 900
      ENVIRONMENT "TESSARINE_ASSETS=${CMAKE_SOURCE_DIR}/assets;GTEST_TOTAL_SHARDS=4;GTEST_SHARD_INDEX=${shard}")
  endforeach()
endif()

# The command-line game under node (not built by default): its built-in player's lines can be set
# beside the native build's, apart from the page:
#   TESSARINE_ASSETS=assets node build-web/tessarine_node.js --headless --autoplay --seed 3 --data-dir DIR
add_executable(tessarine_node EXCLUDE_FROM_ALL src/app/main.cpp)
target_link_libraries(tessarine_node PRIVATE tess_app)
target_link_options(tessarine_node PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=4194304 -sEXIT_RUNTIME=1
  --pre-js ${CMAKE_SOURCE_DIR}/web/node-env.js)

# The painted pictures are made at start-up on the page's one thread, so their code is built for
# speed: painting is 3-4 times faster, and the code no bigger. (emcc turns -Oz into clang's -Oz
# plus -fno-inline-functions, which a later -O2 alone leaves in force.)
set_source_files_properties(src/scenes/GameArt.cpp src/engine/render/ArtImage.cpp PROPERTIES
  COMPILE_OPTIONS "-O2;-finline-functions")
