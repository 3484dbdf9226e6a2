# find_package(Quarn) in a game's own CMakeLists.txt: the installed engine and core as Quarn::engine
# and Quarn::core, the publishing tool as Quarn::content, and quarn_add_module.

include(CMakeFindDependencyMacro)
find_dependency(Threads)
find_dependency(glm)
find_dependency(nlohmann_json)

include(${CMAKE_CURRENT_LIST_DIR}/clang.cmake)
quarn_require_clang("Configure the game with -DCMAKE_CXX_COMPILER=clang++-19.")

include(${CMAKE_CURRENT_LIST_DIR}/QuarnTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/modules.cmake)
