# Fails the build when a source includes a header from a layer above its own.
file(GLOB_RECURSE OZLA_LAYERED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.hpp ${CMAKE_SOURCE_DIR}/src/*.cpp)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layer_check.stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/layer_check_run.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layer_check.stamp
  DEPENDS ${OZLA_LAYERED_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/layer_check_run.cmake
  COMMENT "Checking include directions between layers")
add_custom_target(layer_check ALL DEPENDS ${CMAKE_BINARY_DIR}/layer_check.stamp)
add_dependencies(engine_core layer_check)
