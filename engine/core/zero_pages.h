// Memory that reads as zero without being written: large tables live in
// pages of their own, which are handed back to the operating system to be
// cleared, so that clearing costs only for the pages that were used.
#pragma once

#include <cstddef>

namespace qv {

// `size` bytes of fresh zero pages, page-aligned, never freed. Throws
// std::bad_alloc when no memory is left.
void* allocate_zero_pages(std::size_t size);

// Sets `size` bytes at `data` to zero. Whole pages inside memory from
// allocate_zero_pages are given back and read as zero pages again; the rest
// is written over.
void zero_bytes(void* data, std::size_t size);

}  // namespace qv
