// Device sets over the machine hive's Enum key (win/setupapi.h).
#include <win/error.h>
#include <win/registry.h>
#include <win/setupapi.h>
#include <win/text.h>
#include <plat/handles.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char16_t kEnumKey[] = u"SYSTEM\\CurrentControlSet\\Enum";
constexpr char16_t kHardwareKey[] = u"Device Parameters";

struct Device {
  std::u16string enumerator, path;  // path below the Enum key: enumerator\device id\instance
};

struct DeviceSet : plat::KernelObject {
  int Kind() const override { return plat::kKindOther + 40; }
  std::vector<Device> devices;
};

class Key {
 public:
  Key() = default;
  ~Key() {
    if (h_) RegCloseKey(h_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  bool Open(HKEY parent, const std::u16string& sub, REGSAM access = KEY_READ) {
    return RegOpenKeyExW(parent, sub.c_str(), 0, access, &h_) == ERROR_SUCCESS;
  }
  HKEY get() const { return h_; }

 private:
  HKEY h_ = nullptr;
};

std::vector<std::u16string> SubkeyNames(HKEY key) {
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    char16_t name[256];
    DWORD size = 256;
    if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

std::shared_ptr<DeviceSet> FindSet(HDEVINFO set) {
  auto s = plat::Lookup<DeviceSet>(set, plat::kKindOther + 40);
  if (!s) SetLastError(ERROR_INVALID_HANDLE);
  return s;
}

const Device* FindDevice(HDEVINFO set, const SP_DEVINFO_DATA* data, std::shared_ptr<DeviceSet>* holder) {
  *holder = FindSet(set);
  if (!*holder) return nullptr;
  if (!data || data->cbSize != sizeof(SP_DEVINFO_DATA) || data->Reserved >= (*holder)->devices.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &(*holder)->devices[data->Reserved];
}

struct PropertyRow {
  DWORD property;
  const char16_t* value;  // null: the enumerator name
  DWORD type;
};
constexpr PropertyRow kProperties[] = {
    {SPDRP_ENUMERATOR_NAME, nullptr, REG_SZ},        {SPDRP_CLASS, u"Class", REG_SZ},
    {SPDRP_DEVICEDESC, u"DeviceDesc", REG_SZ},       {SPDRP_LOCATION_INFORMATION, u"LocationInformation", REG_SZ},
    {SPDRP_HARDWAREID, u"HardwareID", REG_MULTI_SZ},
};

}  // namespace

extern "C" {

HDEVINFO WINAPI SetupDiGetClassDevsW(const GUID*, LPCWSTR enumerator, HWND, DWORD flags) {
  if (!(flags & DIGCF_ALLCLASSES)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return INVALID_HANDLE_VALUE;
  }
  auto set = std::make_shared<DeviceSet>();
  Key root;
  if (root.Open(HKEY_LOCAL_MACHINE, kEnumKey)) {
    for (const auto& e : SubkeyNames(root.get())) {
      if (enumerator && *enumerator && !win::StrEqualNoCase(e.c_str(), enumerator)) continue;
      Key ek;
      if (!ek.Open(root.get(), e)) continue;
      for (const auto& d : SubkeyNames(ek.get())) {
        Key dk;
        if (!dk.Open(ek.get(), d)) continue;
        for (const auto& i : SubkeyNames(dk.get())) set->devices.push_back({e, e + u"\\" + d + u"\\" + i});
      }
    }
  }
  HANDLE h = plat::RegisterHandle(set);
  if (!h) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

BOOL WINAPI SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device) {
  auto s = FindSet(set);
  if (!s) return FALSE;
  if (!device || device->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (index >= s->devices.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  device->ClassGuid = GUID{};
  device->DevInst = index + 1;
  device->Reserved = index;
  return TRUE;
}

BOOL WINAPI SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, SP_DEVINFO_DATA* data, DWORD property, LPDWORD regType,
                                              LPBYTE buffer, DWORD size, LPDWORD required) {
  std::shared_ptr<DeviceSet> holder;
  const Device* d = FindDevice(set, data, &holder);
  if (!d) return FALSE;
  const PropertyRow* row = nullptr;
  for (const auto& r : kProperties)
    if (r.property == property) row = &r;
  if (!row) {
    SetLastError(ERROR_INVALID_REG_PROPERTY);
    return FALSE;
  }
  std::u16string value;
  if (!row->value) {
    value = d->enumerator;
    value.push_back(u'\0');
  } else {
    Key k;
    DWORD type = 0, bytes = 0;
    if (!k.Open(HKEY_LOCAL_MACHINE, std::u16string(kEnumKey) + u"\\" + d->path) ||
        RegQueryValueExW(k.get(), row->value, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != row->type) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    value.assign((bytes + 1) / 2, u'\0');
    RegQueryValueExW(k.get(), row->value, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes);
    value.resize(bytes / 2);
  }
  const DWORD bytes = static_cast<DWORD>(value.size() * 2);
  if (required) *required = bytes;
  if (regType) *regType = row->type;
  if (!buffer || size < bytes) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, value.data(), bytes);
  return TRUE;
}

HKEY WINAPI SetupDiOpenDevRegKey(HDEVINFO set, SP_DEVINFO_DATA* data, DWORD scope, DWORD, DWORD keyType,
                                 REGSAM access) {
  std::shared_ptr<DeviceSet> holder;
  const Device* d = FindDevice(set, data, &holder);
  if (!d) return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
  if (scope != DICS_FLAG_GLOBAL || keyType != DIREG_DEV) {
    SetLastError(ERROR_INVALID_FLAGS);
    return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
  }
  HKEY key = nullptr;
  const std::u16string path = std::u16string(kEnumKey) + u"\\" + d->path + u"\\" + kHardwareKey;
  if (LSTATUS rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key); rc != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(rc));
    return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
  }
  return key;
}

BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO set) {
  if (!FindSet(set) || !plat::CloseKernelHandle(set)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
