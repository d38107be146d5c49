# The browser build: build/web/ozla.html with its .js, .wasm and .data (the asset folder, preloaded).
# The generators run on the host, so the assets are the native build's asset folder.
set(OZLA_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/release/bin/assets" CACHE PATH "Asset folder packed into ozla.data")
add_custom_target(ozla_assets COMMAND ${CMAKE_COMMAND} -DASSETS=${OZLA_WEB_ASSETS} -P ${CMAKE_SOURCE_DIR}/cmake/web_check_assets.cmake)

# SDL's audio calls these JavaScript helpers; named in a file, since a '$' on the link line meets the shell.
file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# Saves and statistics go to /save, which the page keeps in IndexedDB.
set(OZLA_WEB_LINK
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString]
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json
  -sMINIFY_HTML=0
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  --preload-file ${OZLA_WEB_ASSETS}@/assets)

# Every program with the renderer in it (the game, the node tools) links the WebGL 2 side of the GL library.
target_link_options(engine_render INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

if(TARGET ozla)
  set_target_properties(ozla PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html")
  target_link_options(ozla PRIVATE ${OZLA_WEB_LINK})
  # The package follows the asset folder: relink when the stamp of the native build changes.
  if(EXISTS "${CMAKE_SOURCE_DIR}/build/release/assets.stamp")
    set_property(TARGET ozla APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/build/release/assets.stamp")
  endif()
endif()

# The crypto and float-text tests, run under node: the web's own crypto and text code against the same vectors.
option(OZLA_WEB_TESTS "Build the unit tests that run under node" ON)
if(OZLA_WEB_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_executable(web_unit_tests
    ${CMAKE_SOURCE_DIR}/tests/engine/crypto/crypto_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/engine/core/float_text_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/web_test_main.cpp)
  target_link_libraries(web_unit_tests PRIVATE engine_crypto engine_core gtest)
  target_link_options(web_unit_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1)
  enable_testing()
  add_test(NAME web_unit_tests COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:web_unit_tests>)
endif()
