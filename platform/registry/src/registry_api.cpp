// The registry's Win32 functions: handles of open keys, path walks and the value calls with the
// results and size rules callers rely on.
#include "hive_store.h"
#include "hives.h"
#include "key_name.h"

#include <plat/handles.h>
#include <plat/registry.h>
#include <win/error.h>
#include <win/registry.h>

#include <cstring>

namespace {

using plat::reg::HiveStore;
using plat::reg::KeyId;
using plat::reg::Txn;

// An open key: its hive and row, or the HKEY_USERS root that lists the hives.
struct OpenKey : plat::KernelObject {
  int Kind() const override { return plat::kKindKey; }
  std::shared_ptr<HiveStore> hive;
  // Zero stands for no key: Walk takes a zero from FindChild as a missing child.
  KeyId id = 0;
  DWORD access = 0;
  // While this is set there is no hive, so it must be tested before hive is used.
  bool usersRoot = false;
};

constexpr DWORD kGenericRead = 0x80000000u, kGenericWrite = 0x40000000u, kGenericAll = 0x10000000u;
constexpr DWORD kMaximumAllowed = 0x02000000u;

// Generic rights are widened to registry rights because the later checks look only at registry
// bits: a handle asked for with kGenericRead passes a KEY_QUERY_VALUE check because KEY_READ
// contains that right. The two WOW64 flags are dropped, as they select nothing here.
DWORD NormaliseAccess(REGSAM access) {
  DWORD a = access & ~(KEY_WOW64_64KEY | KEY_WOW64_32KEY);
  if (a & (kGenericAll | kMaximumAllowed)) a |= KEY_ALL_ACCESS;
  if (a & kGenericRead) a |= KEY_READ;
  if (a & kGenericWrite) a |= KEY_WRITE;
  return a;
}

bool IsPredefined(HKEY key) {
  auto v = reinterpret_cast<ULONG_PTR>(key);
  return v >= 0x80000000u && v <= 0x80000006u;
}

// The key a handle stands for.
LONG Resolve(HKEY key, OpenKey* out) {
  LONG rc = ERROR_SUCCESS;
  // Predefined keys carry full access. For an opened handle the copy further down replaces this
  // with the rights it was opened with.
  out->access = KEY_ALL_ACCESS;
  if (key == HKEY_LOCAL_MACHINE) {
    out->hive = plat::reg::MachineHive(&rc);
    out->id = plat::reg::kRootKey;
    return rc;
  }
  if (key == HKEY_CURRENT_USER) {
    // With create set, the process user's hive is made on first use, even by a call that only
    // opens or queries.
    out->hive = plat::reg::UserHive(plat::reg::OwnSid(), true, &rc);
    out->id = plat::reg::kRootKey;
    return rc;
  }
  if (key == HKEY_USERS) {
    out->usersRoot = true;
    return ERROR_SUCCESS;
  }
  // The predefined keys not served above, such as HKEY_CLASSES_ROOT, end here and are not looked
  // up as opened handles.
  if (IsPredefined(key)) return ERROR_INVALID_HANDLE;
  auto open = plat::Lookup<OpenKey>(key, plat::kKindKey);
  if (!open) return ERROR_INVALID_HANDLE;
  *out = *open;
  return ERROR_SUCCESS;
}

// Resolves the handle and, below HKEY_USERS, takes the first part of the path as the hive.
LONG Anchor(HKEY key, std::vector<std::u16string>* parts, bool create, OpenKey* out) {
  LONG rc = Resolve(key, out);
  // With an empty path the result stays the HKEY_USERS root, and the caller decides what that
  // means for its operation.
  if (rc != ERROR_SUCCESS || !out->usersRoot || parts->empty()) return rc;
  out->hive = plat::reg::UserHive((*parts)[0], create, &rc);
  if (!out->hive) return rc;
  out->usersRoot = false;
  out->id = plat::reg::kRootKey;
  // The hive name is used up, so the walk starts at the hive's root with what remains: a SID
  // followed by \Software\X leaves Software and X.
  parts->erase(parts->begin());
  return ERROR_SUCCESS;
}

// Walks the parts down from `from` inside a transaction; creates the missing keys when asked.
LONG Walk(Txn& t, KeyId from, const std::vector<std::u16string>& parts, bool create,
          DWORD parentAccess, KeyId* found, bool* created) {
  LONG rc = ERROR_SUCCESS;
  // The starting key may have been deleted since its handle was opened, so it is checked in the
  // same transaction as the walk. ERROR_KEY_DELETED tells this apart from a path part that is
  // missing.
  if (!t.KeyExists(from, &rc)) return rc ? rc : ERROR_KEY_DELETED;
  KeyId cur = from;
  for (const auto& part : parts) {
    const std::u16string fold = plat::reg::Fold(part);
    KeyId next = t.FindChild(cur, fold, &rc);
    if (rc) return rc;
    if (!next) {
      if (!create) return ERROR_FILE_NOT_FOUND;
      // The right matters only when a key is missing, so a read-only handle still gets through a
      // create call that finds every key. At each depth it is the starting handle's right that
      // counts.
      if (!(parentAccess & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
      next = t.CreateChild(cur, part, fold, &rc);
      if (rc) return rc;
      // A new key has no children, so once one part is created all later parts are too. The flag
      // therefore also says that the last key of the path is new.
      if (created) *created = true;
    }
    cur = next;
  }
  *found = cur;
  return ERROR_SUCCESS;
}

LONG HandOut(const OpenKey& key, DWORD access, PHKEY result) {
  // The new handle owns a separate copy, so its access does not change that of the handle it was
  // opened from.
  auto open = std::make_shared<OpenKey>(key);
  open->access = access;
  HANDLE h = plat::RegisterHandle(open);
  if (!h) return ERROR_NOT_ENOUGH_MEMORY;
  *result = reinterpret_cast<HKEY>(h);
  return ERROR_SUCCESS;
}

LONG OpenOrCreate(HKEY key, LPCWSTR subKey, REGSAM access, bool create, PHKEY result,
                  LPDWORD disposition) {
  // Apart from this case, *result is cleared before anything can fail, so a caller finds null
  // there after an error and not an old handle.
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::vector<std::u16string> parts;
  LONG rc = plat::reg::SplitPath(subKey, &parts);
  if (rc != ERROR_SUCCESS) return rc;
  OpenKey base;
  if ((rc = Anchor(key, &parts, create, &base)) != ERROR_SUCCESS) return rc;
  const DWORD granted = NormaliseAccess(access);
  // Only an empty path on the HKEY_USERS root gets here. There is no key row to walk to, and the
  // root always exists, so it counts as opened.
  if (base.usersRoot) {
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    return HandOut(base, granted, result);
  }
  KeyId id = 0;
  bool created = false;
  // Most opens find every key; only a path with missing keys takes the write lock.
  rc = base.hive->Run(false, [&](Txn& t) { return Walk(t, base.id, parts, false, 0, &id, nullptr); });
  // The second walk starts again at the base key, because another writer may have made the keys
  // between the two transactions. In that case created stays false and the disposition is
  // REG_OPENED_EXISTING_KEY.
  if (rc == ERROR_FILE_NOT_FOUND && create)
    rc = base.hive->Run(true, [&](Txn& t) {
      return Walk(t, base.id, parts, true, base.access, &id, &created);
    });
  if (rc != ERROR_SUCCESS) return rc;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  OpenKey target = base;
  target.id = id;
  return HandOut(target, granted, result);
}

// Runs work on the key of a handle that holds the needed access; the key must still exist.
template <typename Work>
LONG WithKey(DWORD need, bool write, const OpenKey& k, Work work) {
  // All bits of need must be present; sharing just some of them is not enough when need names
  // several rights.
  if ((k.access & need) != need) return ERROR_ACCESS_DENIED;
  return k.hive->Run(write, [&](Txn& t) -> LONG {
    LONG rc = ERROR_SUCCESS;
    // A false answer with rc still zero means the key is gone. With rc set, the lookup itself
    // failed and its code is passed on.
    if (!t.KeyExists(k.id, &rc)) return rc ? rc : ERROR_KEY_DELETED;
    return work(t);
  });
}

// Runs work on one named value of the key of a handle (the name checked and folded).
template <typename Work>
LONG OnValue(HKEY key, LPCWSTR valueName, DWORD need, bool write, LONG atUsersRoot, Work work) {
  std::u16string name;
  // The name is checked before the handle, so a name over the limit gives ERROR_INVALID_PARAMETER
  // even with a bad handle.
  if (!plat::reg::ValueName(valueName, &name)) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  LONG rc = Resolve(key, &k);
  if (rc != ERROR_SUCCESS) return rc;
  // The HKEY_USERS root holds no values and has no hive to run on, so each caller supplies its own
  // answer: not found for a query or a delete, access denied for a set.
  if (k.usersRoot) return atUsersRoot;
  const std::u16string fold = plat::reg::Fold(name);
  return WithKey(need, write, k, [&](Txn& t) { return work(t, k.id, name, fold); });
}

// Deletes the key that subKey names below key. A hive's root is never deleted; a null subKey
// (RegDeleteTreeW only) empties the key itself.
LONG DeleteKey(HKEY key, LPCWSTR subKey, bool tree) {
  std::vector<std::u16string> parts;
  LONG rc = plat::reg::SplitPath(subKey, &parts);
  if (rc != ERROR_SUCCESS) return rc;
  OpenKey base;
  if ((rc = Anchor(key, &parts, false, &base)) != ERROR_SUCCESS) return rc;
  if (base.usersRoot) return ERROR_ACCESS_DENIED;
  // Null and empty differ for a tree delete: null keeps the key and removes what is in it, while
  // an empty subKey names the key itself and deletes it as well.
  const bool emptyOnly = tree && subKey == nullptr;
  return base.hive->Run(true, [&](Txn& t) -> LONG {
    KeyId target = 0;
    LONG r = Walk(t, base.id, parts, false, 0, &target, nullptr);
    if (r != ERROR_SUCCESS) return r;
    // An empty path on a predefined key leads here, and so does a bare SID below HKEY_USERS.
    // Emptying is let through, since the root key itself stays.
    if (!emptyOnly && target == plat::reg::kRootKey) return ERROR_ACCESS_DENIED;
    if (!tree) {
      // A plain delete refuses a key that has children. r is read afterwards to tell a failed
      // lookup from a key without children.
      if (t.HasChildren(target, &r)) return ERROR_ACCESS_DENIED;
      if (r) return r;
    }
    t.DeleteTree(target, !emptyOnly, &r);
    return r;
  });
}

// Copies a name and its terminator into a buffer of *size characters; *size becomes the length.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD size) {
  // "Alpha" needs 6 characters with its terminator, so a size of 5 fails. *size is left as it was,
  // so the caller does not learn the needed length from it.
  if (name.size() + 1 > *size) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

extern "C" {

LSTATUS WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access,
                               void*, PHKEY result, LPDWORD disposition) {
  return OpenOrCreate(key, subKey, access, true, result, disposition);
}

LSTATUS WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
  return OpenOrCreate(key, subKey, access, false, result, nullptr);
}

LSTATUS WINAPI RegCloseKey(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_USERS)
    return ERROR_SUCCESS;
  // The kind is checked first, so a handle of some other kernel object is refused and stays open.
  if (!plat::Lookup<OpenKey>(key, plat::kKindKey) || !plat::CloseKernelHandle(key))
    return ERROR_INVALID_HANDLE;
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                                LPDWORD dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  return OnValue(key, valueName, KEY_QUERY_VALUE, false, ERROR_FILE_NOT_FOUND,
                 [&](Txn& t, KeyId id, const std::u16string&, const std::u16string& fold) -> LONG {
    LONG r = ERROR_SUCCESS;
    auto v = t.GetValue(id, fold, &r);
    if (r) return r;
    if (!v) return ERROR_FILE_NOT_FOUND;
    const DWORD size = static_cast<DWORD>(v->data.size());
    // The type is filled in before the size check, so a caller whose buffer is too short still
    // gets it along with the needed size.
    if (type) *type = v->type;
    if (data) {
      if (*dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
      }
      // An empty value may have a null data pointer, which must not be passed to memcpy even for
      // zero bytes.
      if (size) std::memcpy(data, v->data.data(), size);
    }
    if (dataSize) *dataSize = size;
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data,
                              DWORD dataSize) {
  // Null data with size zero is allowed and stores an empty value.
  if (!data && dataSize) return ERROR_NOACCESS;
  if (dataSize > plat::reg::kMaxValueSize) return ERROR_INVALID_PARAMETER;
  return OnValue(key, valueName, KEY_SET_VALUE, true, ERROR_ACCESS_DENIED,
                 [&](Txn& t, KeyId id, const std::u16string& name, const std::u16string& fold) {
    LONG r = ERROR_SUCCESS;
    t.SetValue(id, name, fold, type, data, dataSize, &r);
    return r;
  });
}

LSTATUS WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  return OnValue(key, valueName, KEY_SET_VALUE, true, ERROR_FILE_NOT_FOUND,
                 [&](Txn& t, KeyId id, const std::u16string&, const std::u16string& fold) -> LONG {
    LONG r = ERROR_SUCCESS;
    bool gone = t.DeleteValue(id, fold, &r);
    if (r) return r;
    return gone ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LSTATUS WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  return DeleteKey(key, subKey, false);
}

LSTATUS WINAPI RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, true); }

LSTATUS WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD,
                             LPWSTR keyClass, LPDWORD classSize, FILETIME* lastWrite) {
  if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  LONG rc = Resolve(key, &k);
  if (rc != ERROR_SUCCESS) return rc;
  // WithKey makes this check too, but the HKEY_USERS branch does not go through it, and a handle
  // opened on that root has only the rights it asked for.
  if ((k.access & KEY_ENUMERATE_SUB_KEYS) == 0) return ERROR_ACCESS_DENIED;
  std::u16string child;
  if (k.usersRoot) {
    // The list is built anew on each call, so the index counts among the hives present now. A hive
    // that appears between two calls can shift the positions.
    auto names = plat::reg::UserHiveNames();
    if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
    child = names[index];
  } else {
    rc = WithKey(KEY_ENUMERATE_SUB_KEYS, false, k, [&](Txn& t) -> LONG {
      LONG r = ERROR_SUCCESS;
      auto c = t.ChildAt(k.id, index, &r);
      if (r) return r;
      if (!c) return ERROR_NO_MORE_ITEMS;
      child = std::move(*c);
      return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS) return rc;
  }
  if ((rc = CopyName(child, name, nameSize)) != ERROR_SUCCESS) return rc;
  // No key class is kept, so the class reads as empty and the write time as zero.
  if (keyClass && classSize && *classSize) keyClass[0] = 0;
  if (classSize) *classSize = 0;
  if (lastWrite) *lastWrite = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD,
                             LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (!name || !nameSize || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  LONG rc = Resolve(key, &k);
  if (rc != ERROR_SUCCESS) return rc;
  if (k.usersRoot) return ERROR_NO_MORE_ITEMS;
  return WithKey(KEY_QUERY_VALUE, false, k, [&](Txn& t) -> LONG {
    LONG r = ERROR_SUCCESS;
    auto v = t.ValueAt(k.id, index, &r);
    if (r) return r;
    if (!v) return ERROR_NO_MORE_ITEMS;
    const DWORD size = static_cast<DWORD>(v->data.size());
    // Both sizes are checked before name, type or data is written, so ERROR_MORE_DATA leaves those
    // three untouched. A short name buffer is reported first, without changing either size.
    if (v->name.size() + 1 > *nameSize) return ERROR_MORE_DATA;
    if (data && *dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    // The name was found to fit above, so this copy cannot fail and its result needs no check.
    CopyName(v->name, name, nameSize);
    if (type) *type = v->type;
    if (data && size) std::memcpy(data, v->data.data(), size);
    if (dataSize) *dataSize = size;
    return ERROR_SUCCESS;
  });
}

}  // extern "C"

LONG plat::RegistryValues(HKEY key, std::vector<RegistryValue>* out) { return RegistryValues(key, nullptr, out); }

LONG plat::RegistryValues(HKEY key, LPCWSTR subKey, std::vector<RegistryValue>* out) {
  if (!out) return ERROR_INVALID_PARAMETER;
  out->clear();
  std::vector<std::u16string> parts;
  LONG rc = plat::reg::SplitPath(subKey, &parts);
  if (rc != ERROR_SUCCESS) return rc;
  OpenKey base;
  if ((rc = Anchor(key, &parts, false, &base)) != ERROR_SUCCESS) return rc;
  // The HKEY_USERS root has hives below it but no values, so the empty list is the complete
  // answer.
  if (base.usersRoot) return ERROR_SUCCESS;
  // The handle's own values need its query right; a sub-key is opened for reading, as
  // RegOpenKeyExW opens it.
  if (parts.empty() && (base.access & KEY_QUERY_VALUE) != KEY_QUERY_VALUE) return ERROR_ACCESS_DENIED;
  return base.hive->Run(false, [&](Txn& t) -> LONG {
    KeyId id = 0;
    LONG r = Walk(t, base.id, parts, false, 0, &id, nullptr);
    if (r != ERROR_SUCCESS) return r;
    for (plat::reg::Value& v : t.Values(id, &r))
      out->push_back(RegistryValue{std::move(v.name), v.type, std::move(v.data)});
    // A failure part way may have left some values in the list; the caller gets none of them
    // instead of a partial set.
    if (r) out->clear();
    return r;
  });
}

extern "C" {

LSTATUS WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD,
                                LPDWORD subKeys, LPDWORD maxSubKeyLen, LPDWORD maxClassLen,
                                LPDWORD values, LPDWORD maxValueNameLen, LPDWORD maxValueLen,
                                LPDWORD securityDescriptorSize, FILETIME* lastWrite) {
  OpenKey k;
  LONG rc = Resolve(key, &k);
  if (rc != ERROR_SUCCESS) return rc;
  plat::reg::KeyInfo info;
  if (k.usersRoot) {
    for (const auto& n : plat::reg::UserHiveNames()) {
      ++info.subKeys;
      // Lengths count characters without the terminator, so a caller must add one when sizing its
      // buffer.
      info.maxSubKeyLen = std::max<DWORD>(info.maxSubKeyLen, static_cast<DWORD>(n.size()));
    }
  } else {
    rc = WithKey(KEY_QUERY_VALUE, false, k, [&](Txn& t) -> LONG {
      LONG r = ERROR_SUCCESS;
      info = t.Info(k.id, &r);
      return r;
    });
    if (rc != ERROR_SUCCESS) return rc;
  }
  if (keyClass && classSize && *classSize) keyClass[0] = 0;
  if (classSize) *classSize = 0;
  if (subKeys) *subKeys = info.subKeys;
  if (maxSubKeyLen) *maxSubKeyLen = info.maxSubKeyLen;
  if (maxClassLen) *maxClassLen = 0;
  if (values) *values = info.values;
  if (maxValueNameLen) *maxValueNameLen = info.maxValueNameLen;
  if (maxValueLen) *maxValueLen = info.maxValueLen;
  if (securityDescriptorSize) *securityDescriptorSize = 0;
  if (lastWrite) *lastWrite = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

}  // extern "C"
