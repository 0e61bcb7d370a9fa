// The device-option table: records, item lists, default selections and the authentication
// filter; counts the file cannot hold are refused.
#include "device_option_table.h"
#include "device_settings.h"
#include "model_fixture.h"
#include "model_info.h"
#include "option_item.h"

#include <gtest/gtest.h>

#include <win/memory.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using modeltest::ModelFile;

// Record layout put in front of the model descriptions below: 28 bytes, the narrow name at 0 and
// the wide display text at 8. A row may leave out either field.
const char* const kOptionSchema = R"(
schema devoption 28
  name text  0
  text wtext 8
end
)";

// Frees the table also when a failed ASSERT leaves the test early. A null table is fine, as the
// last call of RefusedTables shows.
struct TableHolder {
  DeviceOptionRecord* table;
  ~TableHolder() { Opt_FreeDeviceOptionTable(table); }
};

// Walks the items in steps of kDeviceOptionItemSize up to the one with an empty key, and on the
// way expects the value of an item to equal its position: the third key must have the value 2.
std::vector<std::string> Keys(const BYTE* items) {
  std::vector<std::string> keys;
  for (const BYTE* item = items; item[option_field::kKey]; item += kDeviceOptionItemSize) {
    keys.push_back(Opt_ItemKey(item));
    EXPECT_EQ(static_cast<LONG>(keys.size() - 1), Opt_ItemValue(item));
  }
  return keys;
}

TEST(DeviceOptionTable, RecordsItemsAndDefaults) {
  ModelFile f(std::string(kOptionSchema) + R"(
section DeviceOption
  records devoption
  row name=Finisher text="Finisher unit"
  row name=Memory text="Memory"
end
section Finisher
  title finisher_b
  string Finisher_None "Not installed"
  string Finisher_A "Finisher A"
  string Finisher_B "Finisher B"
end
section Memory
  title Memory_512
  string Memory_256
end
)");
  // The fill of 0xEE makes a slot that was never written stand out: slot 63 belongs to no option
  // here and must still read 0.
  std::vector<BYTE> settings(kDeviceSettingsSize, 0xEE);
  TableHolder t{Opt_BuildDeviceOptionTable(f.get(), nullptr, settings.data())};
  ASSERT_NE(nullptr, t.table);
  EXPECT_EQ(148u, t.table[0].size);
  EXPECT_STREQ("Finisher", t.table[0].name);
  EXPECT_EQ(u"Finisher unit", std::u16string(t.table[0].displayName));
  EXPECT_EQ(1u, t.table[1].index);
  // The closing record has its size filled in like a real one; it is told apart by its empty name
  // and null item list.
  EXPECT_EQ(148u, t.table[2].size);
  EXPECT_EQ(0, t.table[2].name[0]);
  EXPECT_EQ(nullptr, t.table[2].items);
  EXPECT_EQ((std::vector<std::string>{"Finisher_None", "Finisher_A", "Finisher_B"}), Keys(t.table[0].items));
  EXPECT_EQ(0x7F03, Opt_GetU16(t.table[0].items, option_field::kKind));
  // Three items of 144 bytes put the closing item at byte 432, and it carries its size too.
  EXPECT_EQ(144u, Opt_ItemSize(t.table[0].items + 3 * 144));  // terminator
  EXPECT_EQ(2u, Pdm_Get(settings.data(), dset::kOptionSlotCount));
  EXPECT_EQ(2u, Pdm_Get(settings.data(), Dev_OptionSlot(0)));  // "finisher_b" selects Finisher_B
  EXPECT_EQ(0u, Pdm_Get(settings.data(), Dev_OptionSlot(1)));  // no matching key: the first item
  EXPECT_EQ(0u, Pdm_Get(settings.data(), Dev_OptionSlot(63)));
}

TEST(DeviceOptionTable, SeventyOptionsGiveSixtyFourSlots) {
  std::string d = std::string(kOptionSchema) + "section DeviceOption\n  records devoption\n";
  std::string sections;
  // The title B selects the second item of an option, so its default is 1. Options 64 to 69 have
  // that default as well but no slot to hold it; as the settings start zeroed, a write beyond the
  // slots would show up as a 1.
  for (int i = 0; i < 70; ++i) {
    d += "  row name=Opt" + std::to_string(i) + "\n";
    sections += "section Opt" + std::to_string(i) + "\n  title B\n  string A\n  string B\nend\n";
  }
  ModelFile f(d + "end\n" + sections);
  std::vector<BYTE> settings(kDeviceSettingsSize, 0);
  TableHolder t{Opt_BuildDeviceOptionTable(f.get(), nullptr, settings.data())};
  ASSERT_NE(nullptr, t.table);
  EXPECT_STREQ("Opt69", t.table[69].name);
  EXPECT_EQ(0, t.table[70].name[0]);
  EXPECT_EQ(64u, Pdm_Get(settings.data(), dset::kOptionSlotCount));
  EXPECT_EQ(1u, Pdm_Get(settings.data(), Dev_OptionSlot(63)));
  EXPECT_EQ(0u, Pdm_Get(settings.data(), dset::kEmfSpool));  // nothing written past the slots
}

TEST(DeviceOptionTable, AuthenticationItemsFollowTheModel) {
  ModelFile f(std::string(kOptionSchema) + R"(
section DeviceOption
  records devoption
  row name=DevUserAuthentication
end
section DevUserAuthentication
  string DevUserAuthentic_Dis
  string DevUserAuthentic_InterSV
  string DevUserAuthentic_EngineandISV
end
)");
  ModelInfo model{};
  // The first key stays in all three rows. The interim setting lets both others through, while the
  // engine setting alone admits only the last. Keys() also checks the values, so items left after
  // filtering are numbered afresh: in row {0, 1} the last key has the value 1, not 2.
  struct Row {
    DWORD interim, engine;
    std::vector<std::string> keys;
  } rows[] = {
      {0, 0, {"DevUserAuthentic_Dis"}},
      {0, 1, {"DevUserAuthentic_Dis", "DevUserAuthentic_EngineandISV"}},
      {1, 0, {"DevUserAuthentic_Dis", "DevUserAuthentic_InterSV", "DevUserAuthentic_EngineandISV"}},
  };
  for (const Row& row : rows) {
    model.InterimAuthenticSetting = row.interim;
    model.AuthUseEngine = row.engine;
    // Null settings are allowed: the table is built and no default selection is stored.
    TableHolder t{Opt_BuildDeviceOptionTable(f.get(), &model, nullptr)};
    ASSERT_NE(nullptr, t.table);
    EXPECT_EQ(row.keys, Keys(t.table[0].items)) << row.interim << row.engine;
  }
}

TEST(DeviceOptionTable, RefusedTables) {
  // In the second row the items of A can be built before Missing turns out to have no section, so
  // a refusal has to undo finished work. The item count 0x40000000 times 144 bytes would wrap to 0
  // in 32 bits, so the count itself must be held against the file.
  struct Row {
    const char* name;
    std::string sections;
  } rows[] = {
      {"no DeviceOption", "section Other\nend\n"},
      {"an option without its section",
       "section DeviceOption\n  records devoption\n  row name=A\n  row name=Missing\nend\nsection A\n  string A1\nend\n"},
      {"a count the file cannot hold",
       "section DeviceOption\n  count 0xFFFFFFFF\n  records devoption\n  row name=A\nend\nsection A\n  string A1\nend\n"},
      {"an item count the file cannot hold",
       "section DeviceOption\n  records devoption\n  row name=A\nend\nsection A\n  count 0x40000000\n  string A1\nend\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ModelFile f(std::string(kOptionSchema) + row.sections);
    // Counted after the model file is open, so that only blocks of the build make a difference.
    size_t before = win::LiveBlockCount();
    std::vector<BYTE> settings(kDeviceSettingsSize, 0);
    // A stale count of 9 must be reset even when the build is refused; otherwise the settings
    // would speak of options that have no table.
    Pdm_Set(settings.data(), dset::kOptionSlotCount, 9);
    EXPECT_EQ(nullptr, Opt_BuildDeviceOptionTable(f.get(), nullptr, settings.data()));
    EXPECT_EQ(0u, Pdm_Get(settings.data(), dset::kOptionSlotCount));
    EXPECT_EQ(before, win::LiveBlockCount());  // whatever was built is released
  }
  Opt_FreeDeviceOptionTable(nullptr);
}

}  // namespace

namespace {

// A record whose name the file leaves empty sits in the middle of the table: releasing the table
// still frees the item lists of every record, the ones behind it included.
TEST(DeviceOptionTable, RecordWithoutNameStillReleasesEveryList) {
  ModelFile f(std::string(kOptionSchema) + R"(
section DeviceOption
  records devoption
  row name=Finisher
  row text="no name"
  row name=Memory
end
section ""
  string Nameless
end
section Finisher
  string Finisher_None
end
section Memory
  string Memory_256
end
)");
  const size_t before = win::LiveBlockCount();
  DeviceOptionRecord* table = Opt_BuildDeviceOptionTable(f.get(), nullptr, nullptr);
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(0, table[1].name[0]);
  EXPECT_STREQ("Memory", table[2].name);
  // Record 1 has an empty name just like the closing record, so the release cannot take the first
  // empty name for the end; the list of Memory would stay allocated and the block count would not
  // return to its start.
  Opt_FreeDeviceOptionTable(table);
  EXPECT_EQ(before, win::LiveBlockCount());
}

}  // namespace
