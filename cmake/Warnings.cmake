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
