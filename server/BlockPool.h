#pragma once
// Small blocks of memory kept for reuse, one free list per size class: what ENet allocates and
// frees for every message (a packet, its bytes, a command) by the tens of thousands a second
// on a busy server. A block freed is the next one of its class handed out, still warm in the
// cache; the C allocator keeps only a few of a size at hand and goes to its slower bins for
// a round's worth.
//
// Larger blocks go to the C allocator directly, and the blocks kept are bounded in bytes (a
// block freed beyond the bound goes back too), so the pool holds at most that much idle.
// One thread's: the server serves its host on one.

#include <array>
#include <cstddef>

namespace Brawler::Server {

class BlockPool {
 public:
  static constexpr std::size_t Granule = 64;         // classes are this many bytes apart
  static constexpr std::size_t LargestBlock = 2048;  // with the pool's header
  static constexpr std::size_t HeaderBytes = 16;     // keeps the 16-byte alignment of malloc

  explicit BlockPool(std::size_t keptLimit = 8 * 1024 * 1024) : keptLimit_(keptLimit) {}
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // Null when the C allocator has nothing left.
  void* Allocate(std::size_t bytes);
  // Takes a block from Allocate (or null).
  void Free(void* block);
  // The bytes of the blocks waiting for reuse.
  std::size_t KeptBytes() const { return kept_; }

  // The pool ENet's allocations go to (set up by the server executable), for the callbacks,
  // which have no other way to find it.
  static void* EnetMalloc(std::size_t bytes);
  static void EnetFree(void* block);
  static void Attach(BlockPool* pool);

 private:
  static constexpr std::size_t Classes = LargestBlock / Granule + 1;
  static constexpr std::size_t Large = 0;  // the class of a block the C allocator keeps
  struct FreeBlock {
    FreeBlock* next;
  };
  std::array<FreeBlock*, Classes> free_{};
  std::size_t kept_ = 0;
  std::size_t keptLimit_;
};

}  // namespace Brawler::Server
