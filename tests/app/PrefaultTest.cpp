#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backends/sdl/Prefault.h"

namespace {

// Fresh anonymous memory, unmapped at the end.
class FreshMemory {
 public:
  explicit FreshMemory(std::size_t pages)
      : _page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
        _size(pages * _page),
        _data(static_cast<std::uint8_t*>(
            mmap(nullptr, _size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {}
  ~FreshMemory() { munmap(_data, _size); }
  FreshMemory(const FreshMemory&) = delete;
  FreshMemory& operator=(const FreshMemory&) = delete;

  std::uint8_t* data() const { return _data; }
  std::size_t size() const { return _size; }
  std::size_t page() const { return _page; }
  // Which pages are in memory, one flag each.
  std::vector<bool> Resident() const {
    std::vector<unsigned char> flags(_size / _page);
    if (mincore(_data, _size, flags.data()) != 0) ADD_FAILURE() << "mincore failed";
    std::vector<bool> resident;
    for (const unsigned char flag : flags) resident.push_back((flag & 1) != 0);
    return resident;
  }

 private:
  std::size_t _page;
  std::size_t _size;
  std::uint8_t* _data;
};

bool KernelPrefaults() {
#if defined(MADV_POPULATE_WRITE)
  FreshMemory probe(1);
  return madvise(probe.data(), probe.size(), MADV_POPULATE_WRITE) == 0;
#else
  return false;
#endif
}

// More pages than one chunk holds, so that the helper and the caller both take some; the range
// starts and ends inside a page, as a window's pixels may.
TEST(Prefault, MakesEveryPageOfTheRangeResidentAndLeavesTheContents) {
  if (!KernelPrefaults()) GTEST_SKIP() << "this kernel cannot fault pages in ahead (Linux 5.14 or later can)";
  constexpr std::size_t PAGES = 100;
  FreshMemory memory(PAGES);
  const std::size_t page = memory.page();
  // A page written before, whose contents must stay; the last page stays outside the range.
  memory.data()[3 * page + 7] = 42;
  Engine::Prefault prefault;
  prefault.Start(memory.data() + 100, (PAGES - 2) * page);
  prefault.Finish();

  const std::vector<bool> resident = memory.Resident();
  for (std::size_t i = 0; i + 1 < PAGES; ++i) EXPECT_TRUE(resident[i]) << "page " << i;
  EXPECT_FALSE(resident[PAGES - 1]);
  std::size_t nonZero = 0;
  for (std::size_t i = 0; i < memory.size(); ++i) nonZero += memory.data()[i] != 0;
  EXPECT_EQ(nonZero, 1u);
  EXPECT_EQ(memory.data()[3 * page + 7], 42);
}

// Finishing what was not started, finishing twice, starting again before finishing, and nothing to
// do at all: each returns, and a new start covers its own range.
TEST(Prefault, StartsAndFinishesInAnyOrder) {
  Engine::Prefault idle;
  idle.Finish();
  idle.Start(nullptr, 4096);
  idle.Finish();
  idle.Finish();

  FreshMemory first(40), second(40);
  {
    Engine::Prefault prefault;
    prefault.Start(first.data(), first.size());
    prefault.Start(second.data(), second.size());
    // Destroyed without Finish: it waits for its helper.
  }
  if (!KernelPrefaults()) GTEST_SKIP() << "this kernel cannot fault pages in ahead (Linux 5.14 or later can)";
  for (const FreshMemory* memory : {&first, &second})
    for (const bool resident : memory->Resident()) EXPECT_TRUE(resident);
}

}  // namespace
