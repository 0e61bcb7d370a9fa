// OpenSSL's libcrypto as an outside party to the stored records: it deciphers the job-control
// record and the interim form that a refresh against the simulated printer stored, and the
// "EncryptionInfo" value, to the scenario's texts; and a form whose slots OpenSSL enciphered
// gives the request its values.
#include "auth/control_info.h"
#include "auth/control_info_refresh.h"
#include "auth/interim_form.h"
#include "auth/job_control_request.h"
#include "auth/user_auth_settings.h"
#include "cache/device_value_cache.h"
#include "middle_server_fixture.h"
#include "renewal_records.h"
#include "tessera_host.h"
#include "user_auth_fixture.h"

#include "cipher_settings.h"
#include "model_info.h"
#include "test_support.h"
#include "vendor_name.h"

#include <win/memory.h>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using device::testing::Ordered;
using device::testing::TestKeyValues;

struct Mode {
  const char* name;
  CipherSettings settings;
  // Given as 40 hex digits, which make 20 bytes. The Des row is deciphered with AES-256 as well:
  // the mode changes the material, not the cipher of the record fields.
  const char* recordMaterial;  // the AES table record the record fields use, as the key file holds it
};
const Mode kModes[] = {
    {"Des", {kCipherDes, 1, 0}, "000102030405060708090a0b0c0d0e0f10111213"},
    {"Aes", {kCipherAes, 9, 0}, "5f4dcc3b5aa765d61d8327deb882cf99a1b2c3d4"},
};

// AES-256-CBC with the cipher's key derivation and padding, run by OpenSSL.
class OpenSslAes {
 public:
  // The material must hold at least 20 bytes: SHA-256 of bytes 0 to 9 is the key, SHA-256 of bytes
  // 10 to 19 the IV. CBC uses just the first 16 bytes of iv_, but SHA256 writes 32, hence its
  // size.
  explicit OpenSslAes(const Bytes& material) {
    SHA256(material.data(), 10, key_);
    SHA256(material.data() + 10, 10, iv_);
  }
  Bytes Run(bool encrypt, const Bytes& in) const {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(in.size() + 32);
    int n = 0, tail = 0;
    // OpenSSL's own padding is off because the slots pad differently, so the input has to be a
    // whole number of 16-byte blocks or EVP_CipherFinal_ex fails. A failed run is reported and
    // gives an empty result.
    const bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key_, iv_, encrypt) == 1 &&
                    EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
                    EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size())) == 1 &&
                    EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_TRUE(ok) << "OpenSSL refused the run";
    out.resize(ok ? static_cast<size_t>(n + tail) : 0);
    return out;
  }
  // The text of a slot: deciphered, the padding (n bytes of n - 1) checked and removed.
  std::string Text(const BYTE* slot, WORD length) const {
    Bytes plain = Run(false, Bytes(slot, slot + length));
    if (plain.empty()) return "<empty>";
    // The last byte is one less than the padding length: "Cost centre" has 11 characters, so five
    // bytes of value 4 follow. The sum is unsigned int, so a byte of 0xFF gives 256 and is refused
    // instead of wrapping to 0.
    const size_t pad = plain.back() + 1u;
    if (pad > 16 || pad > plain.size()) return "<bad padding>";
    for (size_t i = plain.size() - pad; i < plain.size(); ++i)
      if (plain[i] != plain.back()) return "<bad padding>";
    return std::string(plain.begin(), plain.end() - pad);
  }
  // A text enciphered as a slot holds it, and its length.
  Bytes Seal(const std::string& text) const {
    Bytes b(text.begin(), text.end());
    // There is at least one padding byte: 10 characters get 6 bytes of value 5, and 16 characters
    // get a whole block of value 15.
    const size_t pad = 16 - b.size() % 16;
    b.insert(b.end(), pad, static_cast<uint8_t>(pad - 1));
    return Run(true, b);
  }

 private:
  uint8_t key_[32], iv_[32];
};

WORD Length(const BYTE* at) {
  WORD v;
  std::memcpy(&v, at, 2);
  return v;
}

class Oracle : public authtest::MiddleServerQueue, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    // The UserDefined row is appended for the EncryptionInfo test, which looks for its key text.
    Start(GetParam().settings, authtest::MiddleServerScenario() +
                                   "[tessera.encryption]\nrow kind=UserDefined key=\"Key-Text 0042\"\n");
  }
  OpenSslAes Fields() const { return OpenSslAes(Ordered(GetParam().recordMaterial, TestKeyValues::kAesOrder)); }

};

TEST_P(Oracle, DeciphersTheStoredRecordAndForm) {
  TsraSession* s = Tsra_CreateSession();
  ASSERT_NE(s, nullptr);
  std::strcpy(s->address, "127.0.0.1");
  ASSERT_EQ(Usr_RefreshControlInfo(s, nullptr, printer_, 1, 0), 1u);
  Tsra_FreeSession(s);
  const OpenSslAes aes = Fields();

  const std::string image = Get(HKEY_CURRENT_USER, u"Middle Server Setting", u"ControlInfo");
  ASSERT_EQ(image.size(), ctlimage::kBytes);
  const BYTE* b = reinterpret_cast<const BYTE*>(image.data());
  const BYTE* e0 = b + ctlimage::kEntriesAt;
  // Entry 0 keeps its first text at 1 with the length at 82, and its key at 360 with the length at
  // 410. Its payload starts at 436, and the type 1 text there has its length 402 bytes further on.
  EXPECT_EQ(aes.Text(e0 + 1, Length(e0 + 82)), "Cost centre");
  EXPECT_EQ(aes.Text(e0 + 360, Length(e0 + 410)), "CostCentre");
  EXPECT_EQ(aes.Text(e0 + 436, Length(e0 + 436 + 402)), "CC-4711-Alpha");
  const BYTE* e1 = e0 + ctlimage::kEntryBytes;
  // The number is stored as enciphered decimal text. 3000000001 is above the signed 32-bit limit,
  // so a signed conversion would show up as a negative text.
  EXPECT_EQ(aes.Text(e1 + 436, Length(e1 + 436 + 34)), "3000000001");
  const BYTE* e8 = e0 + 8 * ctlimage::kEntryBytes;
  EXPECT_EQ(aes.Text(e8 + 436, Length(e8 + 436 + 402)), "Account 0815-Secret");
  EXPECT_EQ(aes.Text(b + ctlimage::kTrailingAt, Length(b + ctlimage::kTrailingLengthAt)),
            "Charges are booked to the cost centre");

  const std::string form = Get(HKEY_CURRENT_USER, u"Middle Server Setting", u"InterimUI");
  ASSERT_EQ(form.size(), kInterimFormBytes);
  const BYTE* f0 = reinterpret_cast<const BYTE*>(form.data()) + interim::kEntriesAt;
  EXPECT_EQ(aes.Text(f0 + interim::kTextAt, Length(f0 + interim::kTextLengthAt)), "CC-4711-Alpha");
  const BYTE* f3 = f0 + 3 * interim::kEntryBytes;
  // Fields 5 and 6 are the zone hours and minutes. The sign is kept with the hours, so the minutes
  // are expected as "30".
  EXPECT_EQ(aes.Text(f3 + interim::kDateFieldAt[5], Length(f3 + interim::kDateLengthAt[5])), "-5");
  EXPECT_EQ(aes.Text(f3 + interim::kDateFieldAt[6], Length(f3 + interim::kDateLengthAt[6])), "30");
  const BYTE* f5 = f0 + 5 * interim::kEntryBytes;
  // The scenario's current choice is "blue"; the form is expected to hold the spelling of the
  // matching option's name.
  EXPECT_EQ(aes.Text(f5 + interim::kChoiceAt, Length(f5 + interim::kChoiceLengthAt)), "Blue");
}

TEST_P(Oracle, DeciphersTheStoredEncryptionInfo) {
  TsraSession* s = Tsra_CreateSession();
  ASSERT_NE(s, nullptr);
  std::strcpy(s->address, "127.0.0.1");
  ASSERT_EQ(Tsra_EnsureAccess(s), 1u);
  BYTE item[64] = {};
  ASSERT_EQ(Tsra_QueryEncryptionSetting(s, item), 1u);
  Tsra_FreeSession(s);
  const DevCacheNames names{authtest::kVendor, u"TX-63 Office", authtest::kDriver};
  const auto renewal = renewaltest::Stamped();
  // The 6 passed here is the count that the encryption value must carry after its 64 item bytes,
  // so this write has to come first.
  ASSERT_EQ(DevCache_WriteRenewalInfo(names, 6, renewal.data()), 1u);
  ASSERT_EQ(DevCache_WriteEncryptionInfo(nullptr, nullptr, names.vendor, names.printer, names.driver, item, printer_, 64),
            1u);
  const std::string stored = Get(HKEY_CURRENT_USER, u"DeviceInfo", u"EncryptionInfo");
  ASSERT_FALSE(stored.empty());
  // No length field lies beside this value: its whole size is the length of the cipher text.
  const std::string plain = Fields().Text(reinterpret_cast<const BYTE*>(stored.data()), static_cast<WORD>(stored.size()));
  // The item's 64 bytes and a u32 must be present before offsets 32 and 64 are read.
  ASSERT_GE(plain.size(), 64u + 4);
  EXPECT_STREQ(plain.c_str(), "UserDefined");
  EXPECT_STREQ(plain.c_str() + 32, "Key-Text 0042");
  DWORD count = 0;
  std::memcpy(&count, plain.data() + 64, 4);
  EXPECT_EQ(count, 6u);
}

TEST_P(Oracle, AFormOpenSslEncipheredGivesTheRequest) {
  const OpenSslAes aes = Fields();
  std::vector<BYTE> form(kInterimFormBytes, 0);
  // The trailing text and the entry names go in plain; the value slots are the enciphered part.
  std::memcpy(form.data() + interim::kTrailingAt, "Booked", 6);
  // Writes the cipher text and its u16 length into one entry. The texts have to be chosen to fit
  // their slots: the longest one used has 28 characters and becomes 32 bytes.
  auto seal = [&](BYTE* entry, DWORD at, DWORD lengthAt, const std::string& text) {
    const Bytes c = aes.Seal(text);
    std::memcpy(entry + at, c.data(), c.size());
    const WORD n = static_cast<WORD>(c.size());
    std::memcpy(entry + lengthAt, &n, 2);
  };
  BYTE* e = form.data() + interim::kEntriesAt;
  std::memcpy(e, "Project", 7);
  e[interim::kTypeAt] = 5;
  seal(e, interim::kTextAt, interim::kTextLengthAt, "Project Andromeda, phase two");
  e += interim::kEntryBytes;
  std::memcpy(e, "Copies", 6);
  e[interim::kTypeAt] = 2;
  seal(e, interim::kNumberAt, interim::kNumberLengthAt, "4000000000");
  e += interim::kEntryBytes;
  std::memcpy(e, "When", 4);
  e[interim::kTypeAt] = 4;
  e[interim::kDateKindAt] = 4;
  // The sign of the zone stands only in "-0", and a plain number would lose it. The request is
  // expected to move it to the minutes: "-0" and "30" become "00,-30".
  const char* fields[] = {"2026", "12", "31", "23", "59", "-0", "30"};
  for (DWORD f = 0; f < 7; ++f) seal(e, interim::kDateFieldAt[f], interim::kDateLengthAt[f], fields[f]);
  const WORD count = 3;
  std::memcpy(form.data() + interim::kCountAt, &count, 2);

  JobControlRequest* r = Usr_BuildJobControlRequest(printer_, form.data());
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->trailing, "Booked");
  EXPECT_EQ(r->count, 3);
  EXPECT_STREQ(r->entries[0].key, "Project");
  EXPECT_STREQ(r->entries[0].values[0], "Project Andromeda, phase two");
  EXPECT_STREQ(r->entries[1].values[0], "4000000000");
  EXPECT_STREQ(r->entries[2].values[0], "2026,12,31,23,59,00,-30");
  Usr_FreeJobControlRequest(r);
}

INSTANTIATE_TEST_SUITE_P(Modes, Oracle, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
