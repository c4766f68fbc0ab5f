/*
 * Hands out memory from free lists, one for each step of 64 bytes, and turns to malloc when a list
 * is empty. Allocate writes a block's class into a header before the bytes it returns, and Free
 * reads it there to pick the list. ENet's two callbacks use the attached pool, so a block must be
 * freed under the attachment it was allocated under.
 */
#include "server/BlockPool.h"

#include <cstdlib>
#include <new>

namespace Brawler::Server {
namespace {

BlockPool* attached = nullptr;

// The header in front of every block: its class, so Free knows where it goes.
std::size_t& ClassOf(void* header) { return *static_cast<std::size_t*>(header); }

}  // namespace

BlockPool::~BlockPool() {
  for (FreeBlock*& head : free_) {
    while (head != nullptr) {
      FreeBlock* next = head->next;
      std::free(head);
      head = next;
    }
  }
  kept_ = 0;
}

void* BlockPool::Allocate(std::size_t bytes) {
  if (bytes > LargestBlock - HeaderBytes) {
    void* header = std::malloc(HeaderBytes + bytes);
    if (header == nullptr) return nullptr;
    ClassOf(header) = Large;
    return static_cast<char*>(header) + HeaderBytes;
  }
  // Rounds header and bytes up to whole granules: 48 bytes give class 1, 49 give class 2, and 2032
  // give class 32, the last.
  const std::size_t sizeClass = (HeaderBytes + bytes + Granule - 1) / Granule;
  void* header = free_[sizeClass];
  if (header != nullptr) {
    free_[sizeClass] = free_[sizeClass]->next;
    kept_ -= sizeClass * Granule;
  } else {
    header = std::malloc(sizeClass * Granule);
    if (header == nullptr) return nullptr;
  }
  // A waiting block's link lies over its class, so the class is written anew.
  ClassOf(header) = sizeClass;
  return static_cast<char*>(header) + HeaderBytes;
}

void BlockPool::Free(void* block) {
  if (block == nullptr) return;
  void* header = static_cast<char*>(block) - HeaderBytes;
  const std::size_t sizeClass = ClassOf(header);
  if (sizeClass == Large || sizeClass >= Classes || kept_ + sizeClass * Granule > keptLimit_) {
    std::free(header);
    return;
  }
  auto* freed = ::new (header) FreeBlock{free_[sizeClass]};
  free_[sizeClass] = freed;
  kept_ += sizeClass * Granule;
}

void* BlockPool::EnetMalloc(std::size_t bytes) {
  return attached != nullptr ? attached->Allocate(bytes) : std::malloc(bytes);
}

void BlockPool::EnetFree(void* block) {
  if (attached != nullptr)
    attached->Free(block);
  else
    std::free(block);
}

void BlockPool::Attach(BlockPool* pool) { attached = pool; }

}  // namespace Brawler::Server
