# Stops the browser build early when the native asset folder it packs is missing.
if(NOT EXISTS "${ASSETS}/scenes/build.json")
  message(FATAL_ERROR "No assets at ${ASSETS}: build the release preset first (scripts/web does).")
endif()
