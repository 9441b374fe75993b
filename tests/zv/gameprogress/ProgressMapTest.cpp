/*
 * Checks a map that lists its keys in the order they were first stored and also counts buckets and
 * changes as a .NET dictionary does. The first test mirrors the map in a plain vector through
 * inserts, overwrites and erasures at several sizes. The other two fill small maps and look at the
 * counters hashSize and version rather than at the values.
 */
#include <gtest/gtest.h>

#include "zv/gameprogress/ProgressMap.h"

namespace {

using ZV::Progress::ProgressMap;

std::vector<std::string> Keys(const ProgressMap<int>& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

TEST(ProgressMap, KeepsTheOrderKeysWereFirstStoredIn) {
  // Small maps are searched in order and large ones through an index that grows with them, or is
  // made at once for the count a reader reserves (here half-way through the first entries); all
  // must agree.
  const struct {
    int earlier;
    std::size_t reserved;
  } cases[] = {{0, 0}, {40, 0}, {1000, 0}, {8, 100}, {40, 5000}};
  for (const auto& [earlier, reserved] : cases) {
    ProgressMap<int> map;
    std::vector<std::string> expected;
    for (int i = 0; i < earlier; ++i) {
      // For {8, 100} this runs at i == 4, so four keys are already stored and must still be found
      // after the reservation.
      if (i == earlier / 2 && reserved > 0) map.Reserve(reserved);
      map.Set("earlier" + std::to_string(i), i);
      expected.push_back("earlier" + std::to_string(i));
    }
    // The key exists and the value is the same, so a true result here would mean a lookup missed
    // it and stored it a second time.
    for (int i = 0; i < earlier; ++i) EXPECT_FALSE(map.Set("earlier" + std::to_string(i), i)) << i << " is found";
    EXPECT_TRUE(map.Set("c", 1));
    EXPECT_TRUE(map.Set("a", 2));
    EXPECT_TRUE(map.Set("b", 3));
    EXPECT_FALSE(map.Set("c", 4)) << "overwriting keeps the place";
    expected.insert(expected.end(), {"c", "a", "b"});
    EXPECT_EQ(Keys(map), expected);

    EXPECT_TRUE(map.Erase("a"));
    EXPECT_FALSE(map.Erase("a"));
    std::erase(expected, "a");
    EXPECT_EQ(Keys(map), expected);
    ASSERT_NE(map.Find("b"), nullptr) << earlier;
    EXPECT_EQ(*map.Find("b"), 3) << "the entries after an erased one are still found";
    EXPECT_EQ(*map.Find("c"), 4);
    EXPECT_EQ(map.Find("a"), nullptr);
    if (earlier > 0) {
      // Erasing the oldest key moves every other one a place forward in the order, so each is
      // looked up again.
      EXPECT_TRUE(map.Erase("earlier0"));
      for (int i = 1; i < earlier; ++i) {
        const int* found = map.Find("earlier" + std::to_string(i));
        ASSERT_NE(found, nullptr) << i << " of " << earlier;
        EXPECT_EQ(*found, i);
      }
      EXPECT_FALSE(map.Set("earlier" + std::to_string(earlier - 1), 0)) << "a stored key is found again";
    }
  }
}

TEST(ProgressMap, BucketCountGrowsAsTheRuntimeDictionaryDoes) {
  const struct {
    int entries;
    std::int32_t hashSize;
  } cases[] = {{0, 0}, {1, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 17}, {18, 37}, {38, 89}, {90, 197}, {198, 431}};
  for (const auto& [entries, hashSize] : cases) {
    ProgressMap<int> map;
    for (int i = 0; i < entries; ++i) map.Set("key" + std::to_string(i), i);
    EXPECT_EQ(map.hashSize(), hashSize) << entries << " entries";
    EXPECT_EQ(map.version(), entries);
  }
}

TEST(ProgressMap, RemovedSlotsAreReusedBeforeTheBucketsGrow) {
  ProgressMap<int> map;
  for (const char* key : {"a", "b", "c"}) map.Set(key, 0);
  map.Erase("b");
  map.Set("d", 0);
  EXPECT_EQ(map.hashSize(), 3) << "the slot of b was free";
  map.Set("e", 0);
  EXPECT_EQ(map.hashSize(), 7);
  map.Clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.hashSize(), 7) << "clearing keeps the buckets";
  // Three stores, one erasure, two more stores and the clearing make 7 changes.
  EXPECT_EQ(map.version(), 7);
}

}  // namespace
