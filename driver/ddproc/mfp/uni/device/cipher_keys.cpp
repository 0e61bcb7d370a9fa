// Reading the key settings file: a strict, line-based text (docs/cipher-keys.md). Every line is
// checked for its characters, its length and the exact shape of its fields before anything is
// taken from it; a file that breaks any rule installs nothing. The image of the file and every
// intermediate copy of key bytes are wiped.
#include "cipher_keys.h"

#include "secret_wipe.h"

#include <plat/settings.h>
#include <win/error.h>
#include <win/file.h>
#include <win/module.h>
#include <win/sync.h>
#include <win/text.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace device {
namespace {

constexpr size_t kMaxLineBytes = 200;
constexpr size_t kMaxFields = kAesMaterialBytes + 1;
constexpr char kHeader[] = "cipher-keys 1";

struct Fields {
  std::string_view at[kMaxFields];
  size_t count = 0;
};

// Splits a line at single spaces; false on a leading, trailing or doubled space or too many
// fields.
bool SplitFields(std::string_view line, Fields* f) {
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(' ', start);
    std::string_view field = line.substr(start, end == std::string_view::npos ? end : end - start);
    if (field.empty() || f->count == kMaxFields) return false;
    f->at[f->count++] = field;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// True when every byte is printable ASCII (0x20-0x7E): shifted down by 0x20, no byte may exceed
// 0x5E. The bytes are taken in blocks of 16 with a maximum over each block, which the compiler
// turns into vector instructions.
bool AllPrintable(std::string_view s) {
  constexpr uint8_t kHighest = 0x7E - 0x20;
  auto shifted = [](char c) { return uint8_t(uint8_t(c) - 0x20); };
  size_t i = 0;
  for (; i + 16 <= s.size(); i += 16) {
    uint8_t highest = 0;
    for (size_t j = 0; j < 16; ++j) highest = std::max(highest, shifted(s[i + j]));
    if (highest > kHighest) return false;
  }
  for (; i < s.size(); ++i)
    if (shifted(s[i]) > kHighest) return false;
  return true;
}

// A decimal number without sign or leading zeros, below 2^32.
bool ParseDecimal(std::string_view s, uint32_t* out) {
  if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint64_t(c - '0');
  }
  if (v > 0xFFFFFFFFull) return false;
  *out = uint32_t(v);
  return true;
}

// Hexadecimal digit values by character; 0xFF for every other byte.
constexpr auto kHexDigit = [] {
  std::array<uint8_t, 256> t{};
  for (auto& v : t) v = 0xFF;
  for (int c = '0'; c <= '9'; ++c) t[c] = uint8_t(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) t[c] = uint8_t(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) t[c] = uint8_t(c - 'A' + 10);
  return t;
}();

// Writes the bytes as it goes and judges the digits at the end (a digit's value never sets the
// high nibble, a non-digit's always does); on false `out` holds garbage that the caller wipes.
bool ParseHex(std::string_view s, uint8_t* out, size_t bytes) {
  if (s.size() != 2 * bytes) return false;
  uint8_t seen = 0;
  for (size_t i = 0; i < bytes; ++i) {
    const uint8_t hi = kHexDigit[uint8_t(s[2 * i])], lo = kHexDigit[uint8_t(s[2 * i + 1])];
    seen |= hi | lo;
    out[i] = uint8_t(hi << 4 | lo);
  }
  return (seen & 0xF0) == 0;
}

// The fields after the entry name as a permutation of 0 .. n-1.
bool ParseOrder(const Fields& f, uint8_t* order, size_t n) {
  bool seen[kAesMaterialBytes] = {};
  for (size_t i = 0; i < n; ++i) {
    uint32_t v;
    if (!ParseDecimal(f.at[i + 1], &v) || v >= n || seen[v]) return false;
    seen[v] = true;
    order[i] = uint8_t(v);
  }
  return true;
}

// What a line may say. `once` entries must occur exactly once.
enum class Entry { kDesOrder, kDesKey, kDesFallback, kAesOrder, kAesKey, kAesFallback, kKeyText };
struct EntryRule {
  std::string_view name;
  Entry entry;
  size_t fields;  // including the name
  bool once;
};
constexpr EntryRule kEntries[] = {
    {"des-order", Entry::kDesOrder, 1 + kDesKeyBytes, true},
    {"des-key", Entry::kDesKey, 4, false},
    {"des-fallback", Entry::kDesFallback, 2, true},
    {"aes-order", Entry::kAesOrder, 1 + kAesMaterialBytes, true},
    {"aes-key", Entry::kAesKey, 4, false},
    {"aes-fallback", Entry::kAesFallback, 2, true},
    {"default-key-text", Entry::kKeyText, 2, true},
};
constexpr size_t kEntryCount = sizeof kEntries / sizeof kEntries[0];

// The (key id, sub id) pairs of one table so far, kept sorted: a repeated pair is found by a
// binary search instead of a pass over the records.
class IdSet {
 public:
  bool Contains(uint64_t id) const { return std::binary_search(ids_, ids_ + count_, id); }
  void Insert(uint64_t id) {
    uint64_t* at = std::upper_bound(ids_, ids_ + count_, id);
    std::move_backward(at, ids_ + count_, ids_ + count_ + 1);
    *at = id;
    ++count_;
  }

 private:
  uint64_t ids_[kMaxKeyRecords] = {};
  size_t count_ = 0;
};

class Parser {
 public:
  explicit Parser(CipherKeys* out) : k_(out) {}

  KeyFileError Line(std::string_view line) {
    if (!AllPrintable(line)) return KeyFileError::kBadCharacter;
    if (line.size() > kMaxLineBytes) return KeyFileError::kLineTooLong;
    if (line.empty() || line[0] == '#') return KeyFileError::kNone;
    if (!headerSeen_) {
      if (line != kHeader) return KeyFileError::kNoHeader;
      headerSeen_ = true;
      return KeyFileError::kNone;
    }
    Fields& f = fields_;  // one record for every line: no zero-filling of 21 fields per line
    f.count = 0;
    if (!SplitFields(line, &f)) return KeyFileError::kBadSpacing;
    for (size_t r = 0; r < kEntryCount; ++r) {
      const EntryRule& rule = kEntries[r];
      if (f.at[0] != rule.name) continue;
      if (f.count != rule.fields) return KeyFileError::kWrongFieldCount;
      if (rule.once && seen_[r]) return KeyFileError::kRepeatedEntry;
      seen_[r] = true;
      return Apply(rule.entry, f);
    }
    return KeyFileError::kUnknownEntry;
  }

  KeyFileError Finish() const {
    if (!headerSeen_) return KeyFileError::kNoHeader;
    for (size_t r = 0; r < kEntryCount; ++r)
      if (kEntries[r].once && !seen_[r]) return KeyFileError::kMissingEntry;
    return KeyFileError::kNone;
  }

 private:
  template <typename Record, size_t N>
  KeyFileError AddRecord(const Fields& f, Record* records, uint32_t* count, IdSet* ids,
                         uint8_t (Record::*bytes)[N]) {
    uint32_t keyId, subId;
    if (!ParseDecimal(f.at[1], &keyId) || !ParseDecimal(f.at[2], &subId))
      return KeyFileError::kBadNumber;
    if (keyId == 0 || keyId == kEndRecordId || subId == kEndRecordId)
      return KeyFileError::kReservedId;
    const uint64_t id = uint64_t(keyId) << 32 | subId;
    if (ids->Contains(id)) return KeyFileError::kDuplicateRecord;
    if (*count == kMaxKeyRecords) return KeyFileError::kTooManyRecords;
    Record& r = records[*count];
    if (!ParseHex(f.at[3], r.*bytes, N)) return KeyFileError::kBadHex;
    r.keyId = keyId;
    r.subId = subId;
    ids->Insert(id);
    ++*count;
    return KeyFileError::kNone;
  }

  KeyFileError Apply(Entry e, const Fields& f) {
    switch (e) {
      case Entry::kDesOrder:
        return ParseOrder(f, k_->desOrder, kDesKeyBytes) ? KeyFileError::kNone
                                                          : KeyFileError::kBadOrder;
      case Entry::kAesOrder:
        return ParseOrder(f, k_->aesOrder, kAesMaterialBytes) ? KeyFileError::kNone
                                                               : KeyFileError::kBadOrder;
      case Entry::kDesKey:
        return AddRecord(f, k_->des, &k_->desCount, &desIds_, &DesKeyRecord::key);
      case Entry::kAesKey:
        return AddRecord(f, k_->aes, &k_->aesCount, &aesIds_, &AesKeyRecord::material);
      case Entry::kDesFallback:
        return ParseHex(f.at[1], desFallback_.bytes, kDesKeyBytes) ? KeyFileError::kNone
                                                                    : KeyFileError::kBadHex;
      case Entry::kAesFallback:
        return ParseHex(f.at[1], aesFallback_.bytes, kAesMaterialBytes) ? KeyFileError::kNone
                                                                         : KeyFileError::kBadHex;
      case Entry::kKeyText: {
        std::string_view t = f.at[1];
        if (t.size() != kDefaultKeyTextLength) return KeyFileError::kBadKeyText;
        for (char c : t)
          if (c < '0' || c > '9') return KeyFileError::kBadKeyText;
        std::memcpy(k_->defaultKeyText, t.data(), kDefaultKeyTextLength);
        k_->defaultKeyText[kDefaultKeyTextLength] = 0;
        return KeyFileError::kNone;
      }
    }
    return KeyFileError::kUnknownEntry;
  }

 public:
  // The end records go behind the last record once all lines are read.
  void PlaceEndRecords() {
    DesKeyRecord& d = k_->des[k_->desCount];
    d.keyId = d.subId = kEndRecordId;
    std::memcpy(d.key, desFallback_.bytes, kDesKeyBytes);
    AesKeyRecord& a = k_->aes[k_->aesCount];
    a.keyId = a.subId = kEndRecordId;
    std::memcpy(a.material, aesFallback_.bytes, kAesMaterialBytes);
  }

 private:
  CipherKeys* k_;
  bool headerSeen_ = false;
  bool seen_[kEntryCount] = {};
  Fields fields_;
  IdSet desIds_, aesIds_;
  SecretArray<kDesKeyBytes> desFallback_;
  SecretArray<kAesMaterialBytes> aesFallback_;
};

// Process-wide tables: written at attach (and by tests between cases), read without locks, and
// wiped when the library is unloaded even if detach did not unload them.
struct KeyStore {
  CipherKeys keys;
  ~KeyStore() { SecureWipe(&keys, sizeof keys); }
};
KeyStore g_store;
CipherKeys& g_keys = g_store.keys;
std::atomic<bool> g_loaded{false};
KeyFileStatus g_lastStatus{KeyFileError::kNotFound, 0};

// Wipes the tables; they read as absent from here on.
void UnloadTables() {
  g_loaded.store(false, std::memory_order_release);
  SecureWipe(&g_keys, sizeof g_keys);
  g_lastStatus = {KeyFileError::kNotFound, 0};
}

// A load put off until the tables are first asked for: the module whose folder holds the file.
std::mutex g_pendingLock;
std::atomic<bool> g_pending{false};
HMODULE g_pendingModule = nullptr;

struct FileHandle {
  HANDLE h;
  ~FileHandle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

}  // namespace

const char* KeyFileErrorText(KeyFileError error) {
  switch (error) {
    case KeyFileError::kNone: return "the key settings are valid";
    case KeyFileError::kNotFound: return "the key settings file cannot be opened";
    case KeyFileError::kUnreadable: return "the key settings file cannot be read";
    case KeyFileError::kTooLarge: return "the key settings file is larger than 64 KiB";
    case KeyFileError::kBadCharacter: return "a character other than printable ASCII";
    case KeyFileError::kLineTooLong: return "a line longer than 200 characters";
    case KeyFileError::kBadSpacing: return "fields must be separated by exactly one space";
    case KeyFileError::kNoHeader: return "the first entry must be \"cipher-keys 1\"";
    case KeyFileError::kUnknownEntry: return "an unknown entry";
    case KeyFileError::kWrongFieldCount: return "the wrong number of fields for the entry";
    case KeyFileError::kBadNumber: return "an id that is not a decimal number below 2^32";
    case KeyFileError::kReservedId: return "key id 0 or the end-record id 4294967295";
    case KeyFileError::kBadHex: return "key bytes of the wrong length or not hexadecimal";
    case KeyFileError::kBadOrder: return "a byte order that is not a permutation";
    case KeyFileError::kBadKeyText: return "a default key text that is not 20 decimal digits";
    case KeyFileError::kDuplicateRecord: return "a key id and sub id given twice";
    case KeyFileError::kRepeatedEntry: return "an entry that may occur once occurs again";
    case KeyFileError::kTooManyRecords: return "more than 255 records in a table";
    case KeyFileError::kMissingEntry: return "an order, fallback or default key text is missing";
  }
  return "unknown error";
}

KeyFileStatus ParseCipherKeys(const uint8_t* text, size_t length, CipherKeys* out) {
  SecureWipe(out, sizeof *out);
  KeyFileStatus status;
  if (length > kMaxKeyFileBytes) {
    status.error = KeyFileError::kTooLarge;
    return status;
  }
  Parser parser(out);
  std::string_view all(reinterpret_cast<const char*>(text), text ? length : 0);
  uint32_t lineNo = 0;
  size_t start = 0;
  while (start < all.size()) {
    ++lineNo;
    size_t end = all.find('\n', start);
    std::string_view line = all.substr(start, end == std::string_view::npos ? end : end - start);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    status.error = parser.Line(line);
    if (status.error != KeyFileError::kNone) {
      status.line = lineNo;
      SecureWipe(out, sizeof *out);
      return status;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  status.error = parser.Finish();
  if (status.error != KeyFileError::kNone) {
    SecureWipe(out, sizeof *out);
    return status;
  }
  parser.PlaceEndRecords();
  return status;
}

namespace {

// The loads themselves; the caller holds g_pendingLock.
KeyFileStatus LoadFileTables(LPCWSTR path) {
  UnloadTables();
  KeyFileStatus status;
  FileHandle file{CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.h == INVALID_HANDLE_VALUE) {
    status.error = KeyFileError::kNotFound;
  } else {
    DWORD size = GetFileSize(file.h, nullptr);
    if (size == INVALID_FILE_SIZE) {
      status.error = KeyFileError::kUnreadable;
    } else if (size > kMaxKeyFileBytes) {
      status.error = KeyFileError::kTooLarge;
    } else {
      SecretBuffer image(size);
      DWORD total = 0;
      while (image.ok() && total < size) {
        DWORD got = 0;
        if (!ReadFile(file.h, image.data() + total, size - total, &got, nullptr) || got == 0)
          break;
        total += got;
      }
      if (!image.ok() || total != size) {
        status.error = KeyFileError::kUnreadable;
      } else {
        // The tables are parsed in place: they are unloaded (and readers see none) until the
        // whole file has been accepted; a refused file leaves them wiped.
        status = ParseCipherKeys(image.data(), size, &g_keys);
        if (status.error == KeyFileError::kNone) g_loaded.store(true, std::memory_order_release);
      }
    }
  }
  g_lastStatus = status;
  return status;
}

KeyFileStatus LoadModuleTables(HMODULE module) {
  if (auto configured = plat::Setting("CIPHER_KEYS"); configured && !configured->empty())
    return LoadFileTables(win::Utf8ToUtf16(*configured).c_str());
  char16_t path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    UnloadTables();  // the status reads "not found"
    return g_lastStatus;
  }
  std::u16string p(path, n);
  size_t slash = p.find_last_of(u"/\\");
  p.erase(slash == std::u16string::npos ? 0 : slash + 1);
  p += u"VLDRPROC.KEYS";
  return LoadFileTables(p.c_str());
}

// Performs the put-off load, once; concurrent first askers wait for it.
void LoadIfPending() {
  if (!g_pending.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> g(g_pendingLock);
  if (!g_pending.load(std::memory_order_relaxed)) return;
  LoadModuleTables(g_pendingModule);
  g_pending.store(false, std::memory_order_release);
}

}  // namespace

// An explicit load replaces a put-off one.
KeyFileStatus CipherKeys_LoadFile(LPCWSTR path) {
  std::lock_guard<std::mutex> g(g_pendingLock);
  g_pending.store(false, std::memory_order_release);
  return LoadFileTables(path);
}

KeyFileStatus CipherKeys_LoadForModule(HMODULE module) {
  std::lock_guard<std::mutex> g(g_pendingLock);
  g_pending.store(false, std::memory_order_release);
  return LoadModuleTables(module);
}

void CipherKeys_LoadForModuleOnFirstUse(HMODULE module) {
  std::lock_guard<std::mutex> g(g_pendingLock);
  UnloadTables();
  g_pendingModule = module;
  g_pending.store(true, std::memory_order_release);
}

void CipherKeys_Unload() {
  std::lock_guard<std::mutex> g(g_pendingLock);
  g_pending.store(false, std::memory_order_release);
  UnloadTables();
}

const CipherKeys* CipherKeys_Get() {
  LoadIfPending();
  return g_loaded.load(std::memory_order_acquire) ? &g_keys : nullptr;
}

KeyFileStatus CipherKeys_LastStatus() {
  LoadIfPending();
  return g_lastStatus;
}

}  // namespace device
