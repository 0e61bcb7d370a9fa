// The memory layer's address map against std::unordered_map under long random runs of inserts,
// look-ups and erasures over a small key range (so that probe runs collide, wrap around the end
// of the array and are shifted back by erasures).
#include "address_map.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace {

TEST(AddressMap, AgreesWithAStandardMapThroughInsertsAndErasures) {
  for (uintptr_t range : {uintptr_t{40}, uintptr_t{300}, uintptr_t{5000}}) {
    plat_detail::AddressMap<int> map;
    std::unordered_map<uintptr_t, int> model;
    std::mt19937 random(static_cast<unsigned>(range));
    for (int step = 0; step < 40000; ++step) {
      // Keys look like addresses: aligned, some far apart.
      const uintptr_t key = (1 + random() % range) * 8 + (random() % 4 == 0 ? 0x40000000u : 0);
      switch (random() % 3) {
        case 0:
          map[key] = step;
          model[key] = step;
          break;
        case 1: {
          const bool erased = model.erase(key) == 1;
          EXPECT_EQ(map.Erase(key), erased) << key;
          break;
        }
        default: {
          const int* found = map.Find(key);
          auto it = model.find(key);
          ASSERT_EQ(found != nullptr, it != model.end()) << key;
          if (found) {
            EXPECT_EQ(*found, it->second);
          }
        }
      }
      ASSERT_EQ(map.Size(), model.size());
    }
    size_t visited = 0;
    map.ForEach([&](uintptr_t key, int value) {
      ++visited;
      EXPECT_EQ(model.at(key), value);
    });
    EXPECT_EQ(visited, model.size());
  }
}

TEST(AddressMap, ZeroIsNeverAKey) {
  plat_detail::AddressMap<int> map;
  EXPECT_EQ(map.Find(0), nullptr);
  EXPECT_FALSE(map.Erase(0));
  map[8] = 1;
  EXPECT_EQ(map.Find(0), nullptr);
  EXPECT_FALSE(map.Erase(0));
}

}  // namespace
