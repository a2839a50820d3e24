# Layer link checks: each layer's objects linked whole (every one of them, used or not) with only
# the layers under it, so that a declaration of something a higher layer defines, written by hand
# to get round the include checks, fails to link. They build with everything else; a link check
# that fails stops the build and names the symbol and the object that wants it.

# tess_layer_link_check(LAYER [WHOLE libraries...] [OBJECTS files...] [LINK libraries...]): the
# check of one layer, whose objects are libraries linked whole or object files, with the layers
# under it linked as usual.
function(tess_layer_link_check layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "WHOLE;OBJECTS;LINK")
  set(target layer_link_${layer})
  add_executable(${target} EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/layers/link_main.cpp ${arg_OBJECTS})
  foreach(library IN LISTS arg_WHOLE)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
  target_link_libraries(${target} PRIVATE ${arg_LINK})
  add_dependencies(tess_layer_link_checks ${target})
endfunction()
add_custom_target(tess_layer_link_checks ALL)

tess_layer_link_check(engine WHOLE tess_engine)
tess_layer_link_check(game WHOLE tess_game)
# The scenes and the backend factory are compiled into tess_app; their objects are taken from it.
tess_layer_link_check(scenes
  OBJECTS "$<FILTER:$<TARGET_OBJECTS:tess_app>,INCLUDE,/src/scenes/>" LINK tess_game)
add_dependencies(layer_link_scenes tess_app)
set(factory_objects "$<FILTER:$<TARGET_OBJECTS:tess_app>,INCLUDE,/src/backends/[^/]+\\.o$>")
# Each backend folder built (CMakeLists.txt finds them) with the engine only; the factory with
# every backend.
set(backend_libraries)
foreach(backend IN LISTS TESS_BACKENDS)
  tess_layer_link_check(${backend} WHOLE ${TESS_BACKEND_TARGET_${backend}})
  list(APPEND backend_libraries ${TESS_BACKEND_TARGET_${backend}})
endforeach()
tess_layer_link_check(backends OBJECTS "${factory_objects}" LINK tess_engine ${backend_libraries})
add_dependencies(layer_link_backends tess_app)

if(TESSARINE_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # The include directions of this very build, from its dependency files, and every way round
  # the checks planted one at a time in a copy of src/ (compiled and linked with this build's
  # commands), each of which must be caught.
  add_test(NAME LayerChecks.IncludesFromDependencyFiles
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/layers/check_layers.py --build ${CMAKE_BINARY_DIR})
  add_test(NAME LayerChecks.PlantedFaultsAreCaught
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/layers/planted_faults.py --build ${CMAKE_BINARY_DIR})
  set_tests_properties(LayerChecks.IncludesFromDependencyFiles LayerChecks.PlantedFaultsAreCaught
    PROPERTIES LABELS layers)
endif()
