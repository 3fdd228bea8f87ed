#include "platform/memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if __has_include(<malloc.h>) && __has_include(<sys/mman.h>)
#include <malloc.h>
#include <sys/mman.h>
#endif

// AddressSanitizer brings its own allocation functions and its own heap, which
// the tuning below must leave alone.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VORN_ADDRESS_SANITIZER)
#define VORN_OWN_HEAP 0
#else
#define VORN_OWN_HEAP 1
#endif

namespace vorn::platform {
namespace {

// What the heap of a run of a program of some ten thousand lines grows to, with room to spare.
constexpr std::size_t start_heap = std::size_t{8} << 20;
// A run holds the source, the passes' texts, the download file and what pass 1
// keeps for pass 2: about ten times the source at its peak.
constexpr std::size_t heap_per_source_byte = 12;
constexpr std::size_t largest_heap = std::size_t{4} << 30;
constexpr std::uintptr_t large_page = std::uintptr_t{2} << 20;

// Unused where the heap is not tuned (sanitizers, systems without large pages).
[[maybe_unused]] std::uintptr_t round_up_to_large_page(std::uintptr_t address) {
    return (address + large_page - 1) & ~(large_page - 1);
}
[[maybe_unused]] std::uintptr_t round_down_to_large_page(std::uintptr_t address) {
    return address & ~(large_page - 1);
}

}  // namespace

void keep_freed_memory_for_reuse() {
#if defined(M_MMAP_MAX) && defined(M_TRIM_THRESHOLD)
    mallopt(M_MMAP_MAX, 0);              // large blocks come from the heap too
    mallopt(M_TRIM_THRESHOLD, 1 << 30);  // and stay there when freed
#endif
}

namespace {
// Read on every delete, from any thread: set once by the program's main.
std::atomic<bool> pages_of_freed_blocks_kept{false};
}  // namespace

void keep_pages_of_freed_blocks() { pages_of_freed_blocks_kept.store(true, std::memory_order_relaxed); }

void start_heap_on_large_pages() {
#if VORN_OWN_HEAP && defined(M_MMAP_MAX) && defined(MADV_HUGEPAGE)
    // A block taken from the heap's free top shows where that top begins.
    void* probe = std::malloc(large_page + start_heap);
    if (!probe) return;
    const auto top = reinterpret_cast<std::uintptr_t>(probe);
    const std::uintptr_t boundary = round_up_to_large_page(top);
    madvise(reinterpret_cast<void*>(boundary), start_heap, MADV_HUGEPAGE);
    std::free(probe);
    // The pages below the boundary are small ones, and some are touched already:
    // a block that is never used takes them, so that the buffers of the run are
    // carved from the large pages above it. It is given back with the process.
    if (boundary > top) {
        void* volatile below_boundary = std::malloc(boundary - top);
        (void)below_boundary;
    }
#endif
}

void prepare_heap_for_source(std::size_t source_size) {
#if VORN_OWN_HEAP && defined(M_MMAP_MAX) && defined(MADV_HUGEPAGE)
    if (source_size > largest_heap / heap_per_source_byte || heap_per_source_byte * source_size <= start_heap) return;
    // Freed at once, the block stays the heap's free top, which later buffers are
    // carved from; only its first page has been touched.
    const std::size_t size = heap_per_source_byte * source_size;
    void* block = std::malloc(size);
    if (!block) return;
    const std::uintptr_t begin = round_up_to_large_page(reinterpret_cast<std::uintptr_t>(block));
    const std::uintptr_t end = round_down_to_large_page(reinterpret_cast<std::uintptr_t>(block) + size);
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(block);
#else
    (void)source_size;
#endif
}

}  // namespace vorn::platform

// Every delete of the program frees through here (the array forms forward to
// these). Kept out of line: where it was inlined, the compiler would see memory
// from operator new handed to free.
#if VORN_OWN_HEAP && defined(MADV_DONTNEED)
namespace vorn::platform {
namespace {

// A freed block at least this large gives its whole large pages back.
constexpr std::size_t large_block = std::size_t{4} << 20;

void release_pages_of_large_block(void* block) {
    if (pages_of_freed_blocks_kept.load(std::memory_order_relaxed)) return;
    const std::size_t size = malloc_usable_size(block);
    if (size < large_block) return;
    const std::uintptr_t begin = round_up_to_large_page(reinterpret_cast<std::uintptr_t>(block));
    const std::uintptr_t end = round_down_to_large_page(reinterpret_cast<std::uintptr_t>(block) + size);
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace
}  // namespace vorn::platform

[[gnu::noinline]] void operator delete(void* block) noexcept {
    if (!block) return;
    vorn::platform::release_pages_of_large_block(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
#endif
