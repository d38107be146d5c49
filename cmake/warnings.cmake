function(ozla_apply_warnings target)
  # Designated initialisers leave the rest of a struct at its defaults on purpose.
  target_compile_options(${target} INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false -Wrestrict hits inside std::string at -O3 (GCC bug 105329).
    target_compile_options(${target} INTERFACE -Wno-restrict)
  endif()
  if(OZLA_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
endfunction()
