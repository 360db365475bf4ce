# inkforge_module(NAME [DEPS libs...] [PRIVATE_DEPS libs...]): a static library of every .cpp below
# the calling folder.
#   DEPS: what the module's own headers include; users of the module get them too.
#   PRIVATE_DEPS: what only its sources use, above all the back-end library it wraps (Bullet,
#   Recast/Detour, voro++, SDL, GL ES). Their include folders stop at the module, so code built on
#   it cannot include their headers; their libraries are still linked into the programs.
function(inkforge_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "inkforge_module(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "inkforge_module(${name}): no .cpp files below ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC inkforge_flags ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
