#include "allocation_budget.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front of it, so that delete knows what it
// gives back; 16 bytes keep the block as aligned as malloc made it.
constexpr std::size_t kHeader = 16;

std::atomic<std::size_t> in_use{0};
// The most that may be in use; none while no budget is set.
std::atomic<std::size_t> limit{static_cast<std::size_t>(-1)};
std::atomic<std::size_t> refused{0};

void* allocate(std::size_t size) noexcept {
  if (size > static_cast<std::size_t>(-1) / 2) return nullptr;  // no machine has that
  if (in_use.fetch_add(size) + size > limit.load()) {
    in_use.fetch_sub(size);
    refused.fetch_add(1);
    return nullptr;
  }
  void* block = std::malloc(size + kHeader);
  if (!block) {
    in_use.fetch_sub(size);
    return nullptr;
  }
  *static_cast<std::size_t*>(block) = size;
  return static_cast<char*>(block) + kHeader;
}

void release(void* p) noexcept {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  in_use.fetch_sub(*static_cast<std::size_t*>(block));
  std::free(block);
}

void* allocate_or_throw(std::size_t size) {
  if (void* p = allocate(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace allocation_budget {

Budget::Budget(std::size_t bytes) { limit.store(in_use.load() + bytes); }
Budget::~Budget() { limit.store(static_cast<std::size_t>(-1)); }

std::size_t refusals() { return refused.load(); }

}  // namespace allocation_budget

// The aligned forms are left to the library: they come in pairs of their own.
void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size ? size : 1); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
