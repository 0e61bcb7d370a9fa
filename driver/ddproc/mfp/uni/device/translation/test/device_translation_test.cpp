// Translation of device records: the rules over a device's bits, WLAN entries, the MAC text and
// the media names of a tray.
#include "snmp/enterprise.h"
#include "translation/device_translation.h"
#include "translation/translation_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The offset is not checked here, so the caller keeps at + 4 within the vector; memcpy makes an
// unaligned offset harmless.
void Set32(Bytes& r, size_t at, DWORD v) { std::memcpy(r.data() + at, &v, 4); }
void Set16(Bytes& r, size_t at, WORD v) { std::memcpy(r.data() + at, &v, 2); }
void SetText(Bytes& r, size_t at, const std::string& t) { std::memcpy(r.data() + at, t.data(), t.size()); }

// The list borrows the vector's storage, so the vector must outlive it and must not be resized
// meanwhile. The count is a plain division: 144 bytes of 72-byte records give 2.
BdcList List(Bytes& records, DWORD bytes) { return {records.data(), static_cast<DWORD>(records.size() / bytes)}; }

// The identifier is an array of 16-bit arcs at byte 324. The rest of the record stays 0, and that
// 0 ends the identifier: {84, 2, 1} makes 15 arcs in bytes 324 to 353, with zeros after them.
Bytes NameRecord(std::vector<WORD> tail) {
  Bytes r(836);
  std::vector<WORD> arcs = {1, 3, 6, 1, 4, 1, static_cast<WORD>(kSnmpEnterprise), 1, 2, 1, 2, 1};
  arcs.insert(arcs.end(), tail.begin(), tail.end());
  std::memcpy(r.data() + 324, arcs.data(), arcs.size() * 2);
  return r;
}

// Rows of 72 bytes hold the type at 4 and the text at 8. The vector starts zeroed, so a text
// shorter than 64 bytes is terminated without further work.
Bytes Options(std::vector<std::pair<DWORD, std::string>> rows) {
  Bytes r(72 * rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    Set32(r, i * 72 + 4, rows[i].first);
    SetText(r, i * 72 + 8, rows[i].second);
  }
  return r;
}

// A null result becomes a marker text, because a std::string must not be built from a null
// pointer.
std::string Value(const char* option, const DeviceBits& bits) {
  const char* v = Tr_OptionValue(option, bits);
  return v ? v : "<none>";
}

TEST(Translation, TheCombinedExample) {
  Bytes name = NameRecord({84, 2, 1});
  Bytes options = Options({{3, "Tray3"}, {6, "punch kit1"}});
  Bytes finisher(140);
  Set32(finisher, 136, 0x56);
  DeviceBits bits{Tr_ModelBits(name.data()), Tr_OptionBits(List(options, 72)), Tr_FinisherBits(List(finisher, 140)), 0,
                  0};
  EXPECT_EQ(bits.model, 0x2u);
  EXPECT_EQ(bits.option, 0x1001u);
  // A finisher row needs its whole mask. 0x56 contains 0x50 (bit 0x4), 0x40 (bit 0x8) and 0x10
  // (bit 0x1), but only half of 0x30, so the sum is 0xD without 0x2.
  EXPECT_EQ(bits.finisher, 0xDu);
  EXPECT_EQ(Value("OpMachine", bits), "OpMachine4");
  EXPECT_EQ(Value("opmachinephase", bits), "OpMPhase1");
  EXPECT_EQ(Value("OpInTrayDBUnit", bits), "OpInTrayDBUnit1");
  // Option bit 0x1000 with finisher 0xD fits both the 0x4 row and the 0x1 row of that kit; the 0x4
  // row stands first, so the result is 7 and not 5.
  EXPECT_EQ(Value("OpPunchKit", bits), "OpPunchKit7");
  EXPECT_EQ(Value("OpHDD", bits), "DisOpHDD");
  EXPECT_EQ(Value("OpNoSuchSet", bits), "<none>");

  OptionEntry entries[2] = {};
  std::strcpy(entries[0].feature, "OpMachine");
  // With no terminator in the 32 bytes, the lookup has to stop at the end of the field and not
  // read on into the item.
  std::memset(entries[1].feature, 'x', 32);  // unterminated, no rule set
  std::strcpy(entries[1].item, "stale");
  Tr_FillOptionEntries(entries, 2, bits);
  EXPECT_STREQ(entries[0].item, "OpMachine4");
  EXPECT_STREQ(entries[1].item, "");
}

TEST(Translation, ModelAndOptionBitsNeedExactMatches) {
  EXPECT_EQ(Tr_ModelBits(NameRecord({83, 3, 2}).data()), 0x10u);
  EXPECT_EQ(Tr_ModelBits(NameRecord({107, 2, 1}).data()), 0x400u);
  EXPECT_EQ(Tr_ModelBits(NameRecord({84, 2, 1, 5}).data()), 0u);  // further arcs
  EXPECT_EQ(Tr_ModelBits(NameRecord({84, 2}).data()), 0u);
  // 105 is listed with a last arc of 1 only, so this one has no row although its neighbour 105.2.1
  // does.
  EXPECT_EQ(Tr_ModelBits(NameRecord({105, 2, 2}).data()), 0u);
  Bytes full(836, 0xFF);  // no 0 arc anywhere
  EXPECT_EQ(Tr_ModelBits(full.data()), 0u);
  // The two names are equal without regard to case, and a name found in two records sets no bit;
  // the bit needs exactly one match.
  Bytes twice = Options({{3, "Tray3"}, {3, "TRAY3"}});
  EXPECT_EQ(Tr_OptionBits(List(twice, 72)), 0u);
  Bytes wrongType = Options({{5, "Tray3"}});
  EXPECT_EQ(Tr_OptionBits(List(wrongType, 72)), 0u);
  Bytes unterminated(72);
  Set32(unterminated, 4, 3);
  // The 64 letters fill bytes 8 to 71, right to the end of the record, so the comparison must be
  // bounded by the field.
  std::memset(unterminated.data() + 8, 'L', 64);
  EXPECT_EQ(Tr_OptionBits(List(unterminated, 72)), 0u);
  // Two 12-byte records with the tested value at byte 8 of each. One record with 3 sets the flag;
  // a second one at byte 20 clears it again, as with duplicate options.
  Bytes memory(24);
  Set32(memory, 8, 3);
  EXPECT_EQ(Tr_StorageFlag({memory.data(), 2}), 1u);
  Set32(memory, 20, 3);
  EXPECT_EQ(Tr_StorageFlag({memory.data(), 2}), 0u);
  DWORD path[2] = {0, 1};
  EXPECT_EQ(Tr_MediaPathBits(path), 0x2u);
  EXPECT_EQ(Tr_MediaPathBits(nullptr), 0u);
}

Bytes Network(std::vector<std::tuple<DWORD, DWORD, DWORD, std::string>> rows) {
  Bytes r(32 * rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    auto& [type, mode, ret, mac] = rows[i];
    SetText(r, i * 32 + 4, mac);
    Set32(r, i * 32 + 20, type);
    Set32(r, i * 32 + 24, mode);
    Set32(r, i * 32 + 28, ret);
  }
  return r;
}

TEST(Translation, WlanEntriesAndTheMacText) {
  // The items all start as "kept", so an entry that no rule touched can be told from one that was
  // written.
  auto run = [](Bytes network) {
    OptionEntry e[4] = {};
    std::strcpy(e[0].feature, "OpWLAN");
    std::strcpy(e[1].feature, "opwlan_mode");
    std::strcpy(e[2].feature, "OpWLAN_ErpRet");
    std::strcpy(e[3].feature, "OpHDD");
    for (auto& x : e) std::strcpy(x.item, "kept");
    Tr_FillWlanEntries(e, 4, List(network, 32));
    return std::vector<std::string>{e[0].item, e[1].item, e[2].item, e[3].item};
  };
  // The type 2 record decides although it comes second: its rule precedes the type 1 rule. Mode 4
  // and return value 3 are also taken from it; the first record's 2 would have given
  // OpWLAN_ErpRet_MP.
  EXPECT_EQ(run(Network({{1, 4, 2, "001122334455"}, {2, 4, 3, "A1B2C3D4E5F6"}})),
            (std::vector<std::string>{"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_Uni", "kept"}));
  // A type 1 record still settles OpWLAN, but mode and return value are read from type 2 records
  // only, so those entries keep their text.
  EXPECT_EQ(run(Network({{1, 4, 2, "001122334455"}})),
            (std::vector<std::string>{"DisOpWLAN", "kept", "kept", "kept"}));

  char text[73];
  Bytes withMac = Network({{1, 0, 0, "001122334455"}, {2, 0, 0, "A1B2C3D4E5F6"}});
  ASSERT_TRUE(Tr_MacAddressText(List(withMac, 32), text, sizeof text));
  EXPECT_STREQ(text, "<BDC>A1B2C3D4E5F6");
  Bytes longMac = Network({{2, 0, 0, "A1B2C3D4E5F6789"}});  // digits run into the type field's bytes
  ASSERT_TRUE(Tr_MacAddressText(List(longMac, 32), text, sizeof text));
  EXPECT_STREQ(text, "<BDC>A1B2C3D4E5F6");
  Bytes none = Network({{1, 0, 0, "001122334455"}});
  EXPECT_FALSE(Tr_MacAddressText(List(none, 32), text, sizeof text));
  Bytes empty = Network({{2, 0, 0, ""}});
  EXPECT_FALSE(Tr_MacAddressText(List(empty, 32), text, sizeof text));
}

// The 77 at byte 20 is a marker that the test expects back in `filled`, which shows that the entry
// was filled from this record.
Bytes Tray(DWORD number, WORD size, DWORD media, DWORD colour, DWORD secondSide, DWORD orientation = 2) {
  Bytes r(108);
  Set32(r, 4, number);
  Set16(r, 12, size);
  Set32(r, 16, media);
  Set16(r, 20, 77);
  Set32(r, 88, orientation);
  Set32(r, 96, colour);
  Set32(r, 104, secondSide);
  return r;
}

TEST(Translation, TrayMediaRows) {
  const struct Case {
    const char* tray;
    Bytes record;
    const char *size, *orientation, *type;
  } cases[] = {
      {"InTray1", Tray(1, 260, 1, 0, 0), "OutA4", "MediaTypeList_Portrait", "Plain"},
      {"intray1", Tray(1, 260, 1, 15, 0), "OutA4", "MediaTypeList_Portrait", "Color"},
      {"InTray1", Tray(1, 260, 1, 3, 1), "OutA4", "MediaTypeList_Portrait", "PlainPaper2nd"},
      {"InTray1", Tray(1, 260, 226, 0, 1), "OutA4", "MediaTypeList_Portrait", "Thick2_2nd"},
      {"InTray1", Tray(1, 260, 177, 0, 1), "OutA4", "MediaTypeList_Portrait", "Special"},
      {"InTrayLCT", Tray(6, 9999, 999, 0, 0, 9), "", "", ""},
      {"InTray2", Tray(1, 260, 1, 0, 0), "MediaTypeList_Size_Unknown", "MediaTypeList_Orient_Unknown",
       "MediaTypeList_Type_Unknown"},
  };
  // Media 1 with colour 15 takes the first row, "Color"; with colour 3 it misses that row and its
  // second side gives "PlainPaper2nd". Code 177 has no second-side row and stays "Special". A
  // record that is found but has unknown codes gives empty texts, while a tray without a record
  // gets the Unknown defaults.
  for (const auto& c : cases) {
    TrayMediaEntry e{};
    std::strcpy(e.tray, c.tray);
    Bytes r = c.record;
    Tr_FillTrayMedia(&e, List(r, 108));
    EXPECT_STREQ(e.size, c.size) << c.tray;
    EXPECT_STREQ(e.orientation, c.orientation);
    EXPECT_STREQ(e.mediaType, c.type);
    const bool found = std::strcmp(c.tray, "InTray2") != 0;
    EXPECT_STREQ(e.weight, found ? "" : "MediaTypeList_Weight_Unknown");
    EXPECT_EQ(e.filled, found ? 77u : 0u);
  }
  // 4 leading rows, 38 codes and 31 second-side variants make 73.
  EXPECT_EQ(Tr_MediaTypeRules().size(), 73u);
  EXPECT_EQ(Tr_MediaCodeName(154), std::string("Recycled"));
  EXPECT_EQ(Tr_MediaCodeName(999), nullptr);
}

}  // namespace
