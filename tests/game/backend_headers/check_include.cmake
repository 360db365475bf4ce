# cmake -DCOMPILER=... -DFLAGS_FILE=... -DWORK_DIR=... -DHEADERS=a.h|b.h -DEXPECT=blocked|compiles
#   -P check_include.cmake
# Compiles a source that includes HEADERS with the flags listed in FLAGS_FILE (one a line).
#   blocked: the compile must fail, and on the first header (not on some other error).
#   compiles: the compile must succeed.
foreach(var COMPILER FLAGS_FILE WORK_DIR HEADERS EXPECT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_include.cmake needs -D${var}=...")
  endif()
endforeach()

file(STRINGS ${FLAGS_FILE} flags)
list(FILTER flags EXCLUDE REGEX "^[ \t]*$")
string(REPLACE "|" ";" headers "${HEADERS}")
list(GET headers 0 first)
string(MAKE_C_IDENTIFIER "${first}_${EXPECT}" probe_name)
set(probe ${WORK_DIR}/${probe_name}.cpp)
set(text "")
foreach(header ${headers})
  string(APPEND text "#include <${header}>\n")
endforeach()
file(WRITE ${probe} "${text}")

execute_process(COMMAND ${COMPILER} ${flags} -fsyntax-only ${probe} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)

if(EXPECT STREQUAL "compiles")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "with the game's flags these headers should compile:\n${text}\n${output}")
  endif()
elseif(EXPECT STREQUAL "blocked")
  if(result EQUAL 0)
    message(FATAL_ERROR "game code can include <${first}>")
  endif()
  # GCC, clang, and the blocking header's own message.
  set(stopped_here FALSE)
  foreach(reason "${first}: No such file" "'${first}' file not found" "<${first}> is a back-end")
    string(FIND "${output}" "${reason}" at)
    if(NOT at EQUAL -1)
      set(stopped_here TRUE)
    endif()
  endforeach()
  if(NOT stopped_here)
    message(FATAL_ERROR "the compile failed, but not on <${first}>:\n${output}")
  endif()
  message(STATUS "<${first}> is out of the game's reach:\n${output}")
else()
  message(FATAL_ERROR "EXPECT must be blocked or compiles, not '${EXPECT}'")
endif()
