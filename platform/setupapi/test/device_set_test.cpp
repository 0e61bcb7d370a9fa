// Device sets over seeded Enum keys: enumeration, the enumerator property with its size query,
// the hardware key, and refused handles.
#include <win/error.h>
#include <win/registry.h>
#include <win/setupapi.h>

#include <cstddef>
#include <plat/registry_testing.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

#define VLDR_ABI(expr, value) static_assert((expr) == (value), #expr);
#include "win_abi.inc"
#undef VLDR_ABI

void Seed(const std::u16string& path, const char16_t* name, const std::u16string& value) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (u"SYSTEM\\CurrentControlSet\\Enum\\" + path).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  if (name)
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * 2));
  RegCloseKey(k);
}

TEST(DeviceSet, EnumeratesDevicesWithTheirPropertiesAndHardwareKeys) {
  plat::testing::ScopedTempRoot root;
  Seed(u"USBPRINT\\TX-63\\7&1a2b&0&USB001\\Device Parameters", u"PortName", u"USB001");
  Seed(u"SWD\\DAFWSDProvider\\urn:uuid:1", u"LocationInformation", u"http://10.1.2.3:80/wsd");
  HDEVINFO set = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES);
  ASSERT_NE(set, INVALID_HANDLE_VALUE);
  std::set<std::u16string> enumerators;
  std::u16string port;
  SP_DEVINFO_DATA d{};
  d.cbSize = sizeof d;
  DWORD i = 0;
  for (; SetupDiEnumDeviceInfo(set, i, &d); ++i) {
    DWORD needed = 0;
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(set, &d, SPDRP_ENUMERATOR_NAME, nullptr, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::u16string name(needed / 2, u'\0');
    DWORD type = 0;
    ASSERT_TRUE(SetupDiGetDeviceRegistryPropertyW(set, &d, SPDRP_ENUMERATOR_NAME, &type,
                                                  reinterpret_cast<BYTE*>(name.data()), needed, &needed));
    EXPECT_EQ(type, REG_SZ);
    enumerators.insert(name.c_str());
    HKEY hw = SetupDiOpenDevRegKey(set, &d, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (std::u16string(name.c_str()) == u"SWD") {
      EXPECT_EQ(hw, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));  // no hardware key
      EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(set, &d, SPDRP_CLASS, nullptr, nullptr, 0, &needed));
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
      continue;
    }
    ASSERT_NE(hw, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
    char16_t value[32] = {};
    DWORD size = sizeof value, vtype = 0;
    EXPECT_EQ(RegQueryValueExW(hw, u"PortName", nullptr, &vtype, reinterpret_cast<BYTE*>(value), &size), ERROR_SUCCESS);
    port = value;
    RegCloseKey(hw);
  }
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  EXPECT_EQ(enumerators, (std::set<std::u16string>{u"SWD", u"USBPRINT"}));
  EXPECT_EQ(port, u"USB001");
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
  EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 0, &d));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  HDEVINFO usb = SetupDiGetClassDevsW(nullptr, u"usbprint", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
  EXPECT_TRUE(SetupDiEnumDeviceInfo(usb, 0, &d));
  EXPECT_FALSE(SetupDiEnumDeviceInfo(usb, 1, &d));
  SetupDiDestroyDeviceInfoList(usb);
  EXPECT_EQ(SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);
}

}  // namespace
