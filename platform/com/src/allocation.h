// Raw blocks behind BSTRs and task memory, with the size bound and the test's failure injection.
#pragma once

#include <win/types.h>

namespace com_impl {
// Largest block the COM stand-in hands out.
constexpr uint32_t kMaxBlock = 0x7FFF0000u;

void* AllocateBlock(size_t bytes);
void* ReallocateBlock(void* block, size_t bytes);
void FreeBlock(void* block);
}  // namespace com_impl
