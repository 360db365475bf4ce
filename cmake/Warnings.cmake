# Project-wide compile flags: warnings everywhere, sanitizers on request.
add_library(inkforge_flags INTERFACE)
target_compile_options(inkforge_flags INTERFACE -Wall -Wextra -Wshadow)
if(INKFORGE_WERROR)
  target_compile_options(inkforge_flags INTERFACE -Werror)
endif()
if(INKFORGE_SANITIZE)
  target_compile_options(inkforge_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
  target_link_options(inkforge_flags INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(inkforge_flags INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# inkforge_module(NAME SOURCES_DIR DEPS...): a static library of every .cpp below the folder.
function(inkforge_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    # A facility still being written: headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE inkforge_flags ${ARG_DEPS})
    return()
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC inkforge_flags ${ARG_DEPS})
endfunction()
