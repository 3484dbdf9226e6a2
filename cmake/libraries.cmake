# The general libraries that Quarn stands on, all from packages.txt.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(benchmark REQUIRED)
find_package(CLI11 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(nlohmann_json REQUIRED)

# Only the engine links these; the core reaches them through it.
pkg_check_modules(PLATFORM REQUIRED IMPORTED_TARGET
  sdl2 SDL2_image SDL2_ttf glesv2 openal libcurl libcrypto libzip zlib polyclipping)
# The publisher's worker reads an SVG file strictly, then draws it.
pkg_check_modules(DRAWING REQUIRED IMPORTED_TARGET sdl2 SDL2_image expat)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# The typeface of all labels.
find_file(QUARN_FONT_FILE wqy-microhei.ttc PATH_SUFFIXES share/fonts/truetype/wqy REQUIRED)
