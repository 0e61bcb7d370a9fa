// A queue of the spooler stand-in in a fresh layer root, and the values of its per-user keys.
#pragma once

#include <plat/registry_testing.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <string>

namespace authtest {

constexpr const char16_t* kVendor = u"VELDRANE WORKS";
constexpr const char16_t* kDriver = u"TX-63Series";

class QueueFixture : public ::testing::Test {
 protected:
  // `name`: the queue's name (a network name gives nested keys).
  void AddQueue(const char16_t* name = u"TX-63 Office");
  void TearDown() override;
  // The per-user path of a subkey of the queue ("" for the queue's own key).
  std::u16string KeyPath(const std::u16string& sub) const;
  // Writes a value under `root` (HKEY_CURRENT_USER or a user's hive).
  void Set(HKEY root, const std::u16string& sub, const char16_t* name, DWORD type, const void* data, DWORD size) const;
  void SetDword(const std::u16string& sub, const char16_t* name, DWORD v) const {
    Set(HKEY_CURRENT_USER, sub, name, REG_DWORD, &v, sizeof v);
  }
  void SetWideValue(HKEY root, const std::u16string& sub, const char16_t* name, const std::u16string& text) const {
    Set(root, sub, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
  }
  // A value's bytes, or nullopt-like empty with `found` false.
  std::string Get(HKEY root, const std::u16string& sub, const char16_t* name, DWORD* type = nullptr,
                  bool* found = nullptr) const;
  bool Has(const std::u16string& sub, const char16_t* name) const;

  plat::testing::ScopedTempRoot root_;
  HANDLE printer_ = nullptr;
  std::u16string queue_;
};

}  // namespace authtest
