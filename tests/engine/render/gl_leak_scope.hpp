#pragma once
// Mesa's JIT-compiled shader code allocates memory that it never frees and whose stacks cannot
// be named once the code is gone (the driver is unloaded first). Allocations made on this thread
// while a GL test runs are therefore left out of leak checking; every other test keeps it.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
inline void BeginGlLeakScope() {
  __lsan_disable();
}
inline void EndGlLeakScope() {
  __lsan_enable();
}
#else
inline void BeginGlLeakScope() {}
inline void EndGlLeakScope() {}
#endif
