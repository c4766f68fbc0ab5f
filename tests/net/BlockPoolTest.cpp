/*
 * Checks the block pool through its public calls alone: 16-byte alignment, blocks that do not
 * overlap, reuse of freed blocks and the cap on bytes held for reuse. Each test builds its own
 * pool, so what KeptBytes reports comes from that test's frees, and hands back every block it
 * took.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "server/BlockPool.h"

namespace Brawler::Server {
namespace {

bool Aligned(const void* block) { return reinterpret_cast<std::uintptr_t>(block) % 16 == 0; }

TEST(BlockPoolTest, BlocksOfEverySizeAreAlignedAndHoldTheirBytes) {
  BlockPool pool;
  std::vector<std::pair<std::uint8_t*, std::size_t>> blocks;
  // The sizes step by one byte around 48 and go up to and past LargestBlock. A request for zero
  // bytes must still give a non-null, aligned block.
  for (std::size_t bytes :
       {std::size_t{0}, std::size_t{1}, std::size_t{47}, std::size_t{48}, std::size_t{49}, std::size_t{300},
        BlockPool::LargestBlock - BlockPool::HeaderBytes, BlockPool::LargestBlock, std::size_t{70000}}) {
    auto* block = static_cast<std::uint8_t*>(pool.Allocate(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_TRUE(Aligned(block)) << bytes;
    // The fill is the low byte of the size, so 300 writes 44 everywhere, and an overlapping write
    // of another value shows up below.
    std::memset(block, static_cast<int>(bytes & 0xFF), bytes);
    blocks.emplace_back(block, bytes);
  }
  // Filling one block touched no other.
  for (const auto& [block, bytes] : blocks) {
    for (std::size_t i = 0; i < bytes; ++i) ASSERT_EQ(block[i], static_cast<std::uint8_t>(bytes & 0xFF)) << bytes;
  }
  for (const auto& [block, bytes] : blocks) pool.Free(block);
  pool.Free(nullptr);
}

TEST(BlockPoolTest, AFreedBlockIsTheNextOneOfItsClassAndLargeOnesAreNotKept) {
  BlockPool pool;
  void* a = pool.Allocate(200);
  pool.Free(a);
  EXPECT_GT(pool.KeptBytes(), 0u);
  EXPECT_EQ(pool.Allocate(190), a);  // the same class
  EXPECT_EQ(pool.KeptBytes(), 0u);
  void* large = pool.Allocate(BlockPool::LargestBlock);
  pool.Free(large);
  EXPECT_EQ(pool.KeptBytes(), 0u);
  pool.Free(a);
}

TEST(BlockPoolTest, WhatItKeepsStaysUnderItsLimit) {
  BlockPool pool(4096);
  std::vector<void*> blocks;
  // 100 blocks of 500 bytes are 50000 bytes, so the pool cannot keep them all within 4096.
  for (int i = 0; i < 100; ++i) blocks.push_back(pool.Allocate(500));
  for (void* block : blocks) pool.Free(block);
  EXPECT_LE(pool.KeptBytes(), 4096u);
  EXPECT_GT(pool.KeptBytes(), 0u);
  // What it kept comes back out before anything new is asked of the C allocator.
  std::vector<void*> again;
  while (pool.KeptBytes() > 0) again.push_back(pool.Allocate(500));
  // Only addresses are compared; the old pointers are not read through after their free.
  for (void* block : again) EXPECT_NE(std::find(blocks.begin(), blocks.end(), block), blocks.end());
  for (void* block : again) pool.Free(block);
}

}  // namespace
}  // namespace Brawler::Server
