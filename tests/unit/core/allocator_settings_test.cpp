#include "app/startup/allocator_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brevane {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

// A block the size of a picture, written so that it is really allocated.
char *allocated(std::size_t size)
{
    auto *block = static_cast<char *>(std::malloc(size));
    if (block)
        std::memset(block, 1, size);
    return block;
}

TEST(AllocatorSettings, PictureSizedBlocksStayInMappingsOfTheirOwnAfterALargerOneWasFreed)
{
    applyAllocatorSettings();
    // A window-sized picture freed: glibc's own policy would now serve every smaller block from
    // the heap, which keeps what is freed.
    std::free(allocated(8 << 20));
    for (const std::size_t size : {std::size_t(256) << 10, std::size_t(1) << 20,
                                   std::size_t(4) << 20}) {
        const std::size_t before = mallinfo2().hblkhd;
        char *block = allocated(size);
        ASSERT_NE(block, nullptr);
        const std::size_t held = mallinfo2().hblkhd;
        EXPECT_GE(held, before + size) << size << " bytes were taken from the heap";
        std::free(block);
        EXPECT_LE(mallinfo2().hblkhd + size, held) << size << " bytes were not given back";
    }
}

#endif

} // namespace
} // namespace brevane
