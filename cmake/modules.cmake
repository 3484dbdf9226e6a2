# quarn_add_module(<target> IMAGE <file> SOURCES <source>...)
#
# Builds the sources as a hot-update module and packs it as <file> in the current build folder,
# ready for `quarn-content publish --module`. The code itself is the target <target>-code. The
# same in Quarn's own tree and in a game's, after find_package(Quarn).
function(quarn_add_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" IMAGE SOURCES)
  set(image ${CMAKE_CURRENT_BINARY_DIR}/${arg_IMAGE})

  add_library(${target}-code MODULE ${arg_SOURCES})
  target_link_libraries(${target}-code PRIVATE Quarn::core)
  # As in the core: nothing is left to the order in which static objects would be finalised.
  target_compile_options(${target}-code PRIVATE -fno-c++-static-destructors)
  # It finds the engine and the core in the player that loads it, and shares nothing with another
  # copy of itself.
  set_target_properties(${target}-code PROPERTIES CXX_VISIBILITY_PRESET hidden SKIP_BUILD_RPATH ON)

  # The image takes the stamp of the headers that this quarn-content was built from.
  add_custom_command(OUTPUT ${image}
    COMMAND Quarn::content pack $<TARGET_FILE:${target}-code> --out ${image}
    DEPENDS ${target}-code Quarn::content
    COMMENT "Packing ${arg_IMAGE}")
  add_custom_target(${target} ALL DEPENDS ${image})
  set_target_properties(${target} PROPERTIES IMAGE ${image})
endfunction()
