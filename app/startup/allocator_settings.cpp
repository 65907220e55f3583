#include "app/startup/allocator_settings.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brevane {

void applyAllocatorSettings()
{
#if defined(__GLIBC__)
    if (std::getenv("MALLOC_MMAP_THRESHOLD_"))
        return;
    if (const char *tunables = std::getenv("GLIBC_TUNABLES");
        tunables && std::strstr(tunables, "mmap_threshold"))
        return;
    // glibc's own starting value; setting it turns its raising off.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace brevane
