# The build's asset folder sits next to the executables: bin/assets.
# Hand-written assets are mirrored from the source tree; generators write into it too.
set(OZLA_BUILD_ASSETS ${CMAKE_BINARY_DIR}/bin/assets)
file(GLOB_RECURSE OZLA_SOURCE_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
find_file(OZLA_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/assets.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${OZLA_BUILD_ASSETS}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${OZLA_BUILD_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OZLA_FONT_FILE} ${OZLA_BUILD_ASSETS}/fonts/DejaVuSans.ttf
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/assets.stamp
  DEPENDS ${OZLA_SOURCE_ASSETS}
  COMMENT "Copying assets into the build")
add_custom_target(ozla_assets ALL DEPENDS ${CMAKE_BINARY_DIR}/assets.stamp)
foreach(generated ozla_art ozla_audio_assets)
  if(TARGET ${generated})
    add_dependencies(ozla_assets ${generated})
  endif()
endforeach()
