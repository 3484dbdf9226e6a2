# Quarn and every module are built with clang 19 or later. HOW says how to choose it.
macro(quarn_require_clang how)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR
      "Quarn needs clang 19 or later, not ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}: "
      "g++ 12 frees the temporaries of a co_await expression twice. ${how}")
  endif()
endmacro()
