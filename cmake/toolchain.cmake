# The compiler, its flags and where the results land.

include(${CMAKE_CURRENT_LIST_DIR}/clang.cmake)
quarn_require_clang("Use ./run, ./test or `cmake --preset release`.")

option(QUARN_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(QUARN_FUZZ "Build for libFuzzer, with the address sanitizer, and add the fuzz targets" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# `cmake --install` lays out the programs, libraries and headers for a game of its own.
include(GNUInstallDirs)
set(QUARN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quarn)
set(CMAKE_INSTALL_RPATH $ORIGIN/../${CMAKE_INSTALL_LIBDIR})

add_compile_options(-Wall -Wextra -Werror -Wno-missing-designated-field-initializers)
# FrameLoop::Shutdown takes things down in a known order; nothing is left to the order in which
# libraries and modules happen to be finalised.
add_compile_options(-fno-c++-static-destructors)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
add_link_options(-fuse-ld=lld)

if(QUARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QUARN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()

# Relative paths in the cache's keys let several checkouts share their objects.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()
