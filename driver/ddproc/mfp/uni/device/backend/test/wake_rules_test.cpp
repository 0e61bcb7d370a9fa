// The parts of wake on call that decide without a device: the wireless rules over the selected
// options, the interval across the clock's wrap, the MAC address forms, and the stored MAC
// address and community read back as OpenSSL enciphered them, with values too long refused.
#include "backend/wake_on_call.h"
#include "cipher_settings.h"
#include "openssl_support.h"
#include "road_fixture.h"
#include "test_support.h"
#include "test/machine_seed.h"

#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using roadtest::RoadTest;

class WlanRules : public RoadTest {
 protected:
  void Set(const char* wlan, const char* mode, const char* ret, SHORT setting) {
    Select("OpWLAN", wlan);
    Select("OpWLAN_Mode", mode);
    Select("OpWLAN_ErpRet", ret);
    Pdm_Set(settings(), dset::kChkWakeUpDevice, static_cast<WORD>(setting));
  }
};

TEST_F(WlanRules, FirstMatchingRowDecides) {
  const struct {
    const char* what;
    const char *wlan, *mode, *ret;
    SHORT setting;
    DWORD mac;
    DWORD wakeOnLan, wakeUp;
  } cases[] = {
      {"row 0", "DisOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 0, 0, 0, 0},
      {"row 2", "DisOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 1, 0, 0, 1},
      {"row 12", "EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 1, 0, 0, 1},
      {"row 13", "EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 1, 1, 1, 1},
      {"row 17", "EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_Uni", 1, 1, 0, 1},
      // Row 25 holds these keys too, with no Wake-on-LAN; row 13 comes first.
      {"row 25's keys", "EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 1, 1, 1, 1},
      {"no row: Dis with ErP", "DisOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 1, 1, 0, 0},
      {"no row: Ena without the setting", "EnaOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 0, 1, 0, 0},
      {"no row: a setting of 2", "DisOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 2, 0, 0, 0},
      {"no row: a negative setting", "DisOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Set(c.wlan, c.mode, c.ret, c.setting);
    EXPECT_EQ(Wlan_Lookup(settings(), "OpWLAN_ErpRet", c.mac), c.wakeOnLan);
    EXPECT_EQ(Wlan_Lookup(settings(), "ChkWakeUpDevice", c.mac), c.wakeUp);
  }
  // Only row 13 sends a Wake-on-LAN packet; the names are compared exactly.
  DWORD sending = 0;
  for (const WlanWakeRule& r : kWlanWakeRules) sending += r.sendWakeOnLan;
  EXPECT_EQ(sending, 1u);
  EXPECT_EQ(kWlanWakeRules[13].sendWakeOnLan, 1u);
  Set("EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 1);
  for (const char* name : {"opwlan_erpret", "OpWLAN_ErpRet ", "ChkWakeUp", ""})
    EXPECT_EQ(Wlan_Lookup(settings(), name, 1), 0u) << name;
  EXPECT_EQ(Wlan_Lookup(nullptr, "ChkWakeUpDevice", 1), 0u);
  // A selection past an option's list matches no row.
  SelectIndex("OpWLAN", 2);
  EXPECT_EQ(Wlan_Lookup(settings(), "ChkWakeUpDevice", 1), 0u);
}

TEST(WakeInterval, DueAfter3000MsAlsoAcrossTheWrap) {
  const struct {
    DWORD last, now, due;
  } cases[] = {
      {100000, 102999, 0},     {100000, 103000, 1},     {100000, 100000, 0}, {0, 3000, 1},
      {0xFFFFFF00u, 2743, 0},  // 2999 ms across the wrap
      {0xFFFFFF00u, 2744, 1},  // 3000 ms across the wrap
      {0xFFFFFFFFu, 0, 0},     {5000, 4000, 1},  // a stamp from the future: the clock wrapped all the way
  };
  for (const auto& c : cases) EXPECT_EQ(Wake_IsDue(c.now, c.last), c.due) << c.last << " -> " << c.now;
}

TEST(MacAddress, FormsByTag) {
  const struct {
    const char* stored;
    const char* tag;
    DWORD capacity;
    const char* out;
  } cases[] = {
      {"<UI_>00-80-A1-b2-C3-D4", "<BDC>", 33, "0080A1b2C3D4"},
      {"<UI_>00:80:A1:B2:C3:D4:EE", "<BDC>", 33, "0080A1B2C3D4"},  // the first twelve digits
      {"<UI_>00-80-A1-B2-C3", "<BDC>", 33, ""},                     // ten digits
      {"<BDC>0080A1B2C3D4", "<BDC>", 33, "0080A1B2C3D4"},
      {"<BDC>0080A1B2C3D4", "<BDC>", 7, "0080A1"},
      {"<BDC>0080A1B2C3D4", "<UI_>", 33, "00-80-A1-B2-C3-D4"},
      {"<BDC>0080A1B2C3D", "<UI_>", 33, "00-80-A1-B2-C3-D"},
      {"<BDC>0080A1B2C3D4", "<UI_>", 7, "00-80"},  // never a '-' at the end
      {"<UI_>00-80-A1-B2-C3-D4", "<UI_>", 33, "00-80-A1-B2-C3-D4"},
      {"0080A1B2C3D4", "<BDC>", 33, ""},  // neither tag
      {"0080A1B2C3D4", "<UI_>", 33, ""},
      {"<ui_>00-80-A1-B2-C3-D4", "<BDC>", 33, ""},
      {"<BDC>0080A1B2C3D4", "raw", 33, "<BDC>0080A1B2C3D4"},
      {"<BDC>0080A1B2C3D4", "raw", 6, "<BDC>"},
      {"<BDC>", "<BDC>", 33, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " as " + c.tag);
    char out[40];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(Mac_Convert(c.stored, std::strlen(c.stored), out, c.capacity, c.tag), c.out[0] ? 1u : 0u);
    EXPECT_STREQ(out, c.out);
    EXPECT_EQ(out[c.capacity], '#') << "written past the capacity";
  }
}

// Values stored as the user interface and the device-information path store them: enciphered by
// the model's cipher (AES with the default key text here), written by OpenSSL.
class StoredValues : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Cry_GetCipherSettings();
    Cry_SetCipherSettings({kCipherAes, 0, 0});
    queue_ = device_test::AddQueue(u"TX-63", u"IP_127.0.0.1");
    ASSERT_NE(queue_, nullptr);
  }
  void TearDown() override {
    ClosePrinter(queue_);
    Cry_SetCipherSettings(saved_);
  }
  void Store(const char16_t* name, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(SetPrinterDataW(queue_, name, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
  }
  static std::vector<uint8_t> Enciphered(const std::string& text) {
    return device::testing::OpenSslAesText(device::testing::TestKeyValues::kDefaultKeyText, text);
  }

  plat::testing::ScopedTempRoot root_;
  device::testing::ScopedTestKeys keys_;
  CipherSettings saved_;
  HANDLE queue_ = nullptr;
};

TEST_F(StoredValues, MacAddressAndCommunityAsEnciphered) {
  char mac[33];
  char community[65];
  EXPECT_EQ(Mac_ReadStored(queue_, mac, sizeof mac, kMacTagBdc), 0u);  // none stored
  Snmp_ReadCommunity(queue_, community, sizeof community);
  EXPECT_STREQ(community, "public");

  Store(u"MacAddress", Enciphered("<UI_>00-80-A1-B2-C3-D4"));
  Store(u"SNMPReadCommunityName", Enciphered("s3cret-ro"));
  EXPECT_EQ(Mac_ReadStored(queue_, mac, sizeof mac, kMacTagBdc), 1u);
  EXPECT_STREQ(mac, "0080A1B2C3D4");
  EXPECT_EQ(Mac_ReadStored(queue_, mac, sizeof mac, kMacTagUi), 1u);
  EXPECT_STREQ(mac, "00-80-A1-B2-C3-D4");
  Snmp_ReadCommunity(queue_, community, sizeof community);
  EXPECT_STREQ(community, "s3cret-ro");
  Snmp_ReadCommunity(queue_, community, 4);
  EXPECT_STREQ(community, "s3c");

  // An empty community reads as "public", a value that does not decipher too.
  Store(u"SNMPReadCommunityName", Enciphered(""));
  Snmp_ReadCommunity(queue_, community, sizeof community);
  EXPECT_STREQ(community, "public");
  Store(u"SNMPReadCommunityName", std::vector<uint8_t>(20, 0x5A));  // no whole cipher block
  Snmp_ReadCommunity(queue_, community, sizeof community);
  EXPECT_STREQ(community, "public");
}

TEST_F(StoredValues, ValuesLongerThanTheCipherRoomAreRefused) {
  // 73 bytes of plain text is the MAC record's room, 81 the community's: a value enciphered from
  // more does not fit what is read, and is refused whole instead of read in part.
  const struct {
    const char16_t* name;
    size_t plain;
    bool read;
  } cases[] = {{u"MacAddress", 47, true},  {u"MacAddress", 64, false}, {u"MacAddress", 200, false},
               {u"SNMPReadCommunityName", 63, true}, {u"SNMPReadCommunityName", 80, false},
               {u"SNMPReadCommunityName", 300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plain);
    const bool mac = c.name[0] == u'M';
    std::string text = mac ? "<BDC>" + std::string(c.plain - 5, 'A') : std::string(c.plain, 'c');
    Store(c.name, Enciphered(text));
    char out[400];
    std::memset(out, '#', sizeof out);
    if (mac) {
      EXPECT_EQ(Mac_ReadStored(queue_, out, sizeof out, "raw"), c.read ? 1u : 0u);
      EXPECT_EQ(std::string(out), c.read ? text : "");
    } else {
      Snmp_ReadCommunity(queue_, out, sizeof out);
      EXPECT_EQ(std::string(out), c.read ? text : "public");
    }
  }
}

}  // namespace
