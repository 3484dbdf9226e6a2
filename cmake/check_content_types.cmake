# Fails when docs/content-types.md is not what `quarn-content types` prints.
#   cmake -DTOOL=quarn-content -DREFERENCE=docs/content-types.md -P check_content_types.cmake
execute_process(COMMAND ${TOOL} types OUTPUT_VARIABLE printed RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "quarn-content types failed: ${failed}")
endif()
file(READ ${REFERENCE} kept)
if(NOT printed STREQUAL kept)
  message(FATAL_ERROR "${REFERENCE} is out of date. Write it again with\n"
                      "  ${TOOL} types > ${REFERENCE}")
endif()
