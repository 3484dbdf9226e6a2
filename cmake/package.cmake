# What `cmake --install` adds for find_package(Quarn): the exported targets, their configuration
# and version, and quarn_add_module.

include(CMakePackageConfigHelpers)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Quarn)

install(EXPORT QuarnTargets NAMESPACE Quarn:: DESTINATION ${package_dir})
# A game that asks for a version gets that one alone.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuarnConfigVersion.cmake
  COMPATIBILITY ExactVersion)
install(FILES
  ${CMAKE_CURRENT_LIST_DIR}/QuarnConfig.cmake
  ${CMAKE_CURRENT_LIST_DIR}/clang.cmake
  ${CMAKE_CURRENT_LIST_DIR}/modules.cmake
  ${PROJECT_BINARY_DIR}/QuarnConfigVersion.cmake
  DESTINATION ${package_dir})
