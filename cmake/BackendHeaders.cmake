# Game code reaches the back-end libraries only through the engine. The engine modules take them as
# PRIVATE_DEPS, so their include folders never reach the game; what is left are the headers on the
# compiler's own search path: GL, GLES, EGL and KHR straight under /usr/include, and spellings
# through the parent folder such as <SDL2/SDL.h> or <bullet/btBulletDynamicsCommon.h>. For each of
# those a header of the same name that stops the build comes first on the game's include path.
# tests/game/backend_headers proves both halves.

set(INKFORGE_BLOCKED_HEADERS_DIR ${CMAKE_BINARY_DIR}/blocked_backend_headers)

# The back-end include folders, without the compiler's own folders that some of them also list.
find_path(INKFORGE_GL_INCLUDE_DIR GLES3/gl3.h REQUIRED)
get_target_property(sdl_include_dirs SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
get_target_property(sdl_mixer_include_dirs SDL2_mixer::SDL2_mixer INTERFACE_INCLUDE_DIRECTORIES)
set(backend_folders ${BULLET_INCLUDE_DIRS} ${sdl_include_dirs} ${sdl_mixer_include_dirs} ${RECAST_INCLUDE_DIR}
                    ${VORO_INCLUDE_DIR})
foreach(gl_folder GL GLES GLES2 GLES3 EGL KHR)
  if(IS_DIRECTORY ${INKFORGE_GL_INCLUDE_DIR}/${gl_folder})
    list(APPEND backend_folders ${INKFORGE_GL_INCLUDE_DIR}/${gl_folder})
  endif()
endforeach()
list(REMOVE_DUPLICATES backend_folders)
list(REMOVE_ITEM backend_folders ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})

foreach(folder ${backend_folders})
  get_filename_component(prefix ${folder} NAME)
  file(GLOB_RECURSE headers RELATIVE ${folder} ${folder}/*.h ${folder}/*.hh ${folder}/*.hpp)
  foreach(header ${headers})
    set(spelling ${prefix}/${header})
    file(CONFIGURE OUTPUT ${INKFORGE_BLOCKED_HEADERS_DIR}/${spelling}
         CONTENT "#error \"<${spelling}> is a back-end header: game code uses the engine's headers\"\n")
  endforeach()
endforeach()
unset(sdl_include_dirs)
unset(sdl_mixer_include_dirs)
unset(backend_folders)

# Puts the blocking headers first on `target`'s include path (the game library and the program).
function(inkforge_block_backend_headers target)
  target_include_directories(${target} BEFORE PRIVATE ${INKFORGE_BLOCKED_HEADERS_DIR})
endfunction()
