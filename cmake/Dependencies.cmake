# Every third-party library comes from Debian packages (tools/debian-packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# glTF models: Debian ships tinygltf as a shared library (no TINYGLTF_IMPLEMENTATION here).
find_package(TinyGLTF CONFIG REQUIRED)

# Debian's Bullet CMake config is broken; its pkg-config file is fine (single precision).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)

# Recast/Detour ship neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(inkforge_recast INTERFACE)
target_include_directories(inkforge_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(inkforge_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

find_path(VORO_INCLUDE_DIR voro++.hh PATH_SUFFIXES voro++ REQUIRED)
find_library(VORO_LIB voro++ REQUIRED)
add_library(inkforge_voro INTERFACE)
target_include_directories(inkforge_voro SYSTEM INTERFACE ${VORO_INCLUDE_DIR})
target_link_libraries(inkforge_voro INTERFACE ${VORO_LIB})

if(INKFORGE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(INKFORGE_BENCH)
  find_package(benchmark REQUIRED)
endif()
