// One hive kept in one SQLite database: keys as a tree of rows, values as typed blobs.
//
// Schema (application_id 'VLRG', user_version 1):
//   keys(id, parent, name, fold)       the root is row 1; fold is the case-folded name, unique
//                                      among siblings; ids are never reused (AUTOINCREMENT), so
//                                      a handle to a deleted key cannot reach a later one
//   vals(key, name, fold, type, data)  fold unique per key; rowid order is the order of first set
// Names are stored as their UTF-16LE bytes, so every name keeps its exact units.
//
// The database runs in WAL mode with a busy timeout; every operation is one transaction (writes
// take the write lock up front with BEGIN IMMEDIATE), so a write is all or nothing, a process
// killed in the middle leaves the previous state, and writers in several processes queue up
// instead of failing. Failures come back as Win32 codes; the thread's failure text says why.
// The connection keeps its statements prepared for its life (each reset after its use), so a
// call costs its steps, not their compilation.
#pragma once

#include <win/types.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plat::reg {

using KeyId = int64_t;
constexpr KeyId kRootKey = 1;

struct Value {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct KeyInfo {
  DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueNameLen = 0, maxValueLen = 0;
};

class HiveStore;

// Statements of one transaction; every call reports a failure through its result code.
class Txn {
 public:
  explicit Txn(HiveStore& store) : store_(store) {}
  bool KeyExists(KeyId id, LONG* rc);
  // The child of parent with this folded name, 0 when none.
  KeyId FindChild(KeyId parent, const std::u16string& fold, LONG* rc);
  KeyId CreateChild(KeyId parent, const std::u16string& name, const std::u16string& fold, LONG* rc);
  bool HasChildren(KeyId id, LONG* rc);
  std::optional<std::u16string> ChildAt(KeyId parent, DWORD index, LONG* rc);
  std::optional<Value> GetValue(KeyId key, const std::u16string& fold, LONG* rc);
  std::optional<Value> ValueAt(KeyId key, DWORD index, LONG* rc);
  // Every value of the key in enumeration order (ValueAt's order), in one statement.
  std::vector<Value> Values(KeyId key, LONG* rc);
  void SetValue(KeyId key, const std::u16string& name, const std::u16string& fold, DWORD type,
                const BYTE* data, DWORD size, LONG* rc);
  bool DeleteValue(KeyId key, const std::u16string& fold, LONG* rc);
  // Deletes the key with its values; deleteSelf false keeps the key and empties it.
  void DeleteTree(KeyId id, bool deleteSelf, LONG* rc);
  KeyInfo Info(KeyId id, LONG* rc);

 private:
  HiveStore& store_;
};

class HiveStore {
 public:
  // Opens (creating when missing) the hive database at path; null with a code on failure.
  static std::shared_ptr<HiveStore> Open(const std::string& path, LONG* rc);
  ~HiveStore();
  HiveStore(const HiveStore&) = delete;
  HiveStore& operator=(const HiveStore&) = delete;

  // Runs work in one transaction: committed when work leaves the code at ERROR_SUCCESS (or a
  // code that only reports an answer, such as ERROR_FILE_NOT_FOUND, with changed false), rolled
  // back otherwise. Returns the work's code, or the store's failure code.
  LONG Run(bool write, const std::function<LONG(Txn&)>& work);

  const std::string& Path() const { return path_; }
  // False when the file at the path is no longer the one this store opened (it was removed or
  // replaced, as when a test's root folder goes away and another takes its name).
  bool StillTheFile() const;

 private:
  friend class Txn;
  explicit HiveStore(std::string path) : path_(std::move(path)) {}
  LONG Connect();
  LONG Initialise();
  LONG Attempt(bool write, const std::function<LONG(Txn&)>& work);
  LONG Fail(int sqliteRc, bool write);
  // True when the last failure was a lock held by another connection.
  bool Busy() const;
  void Pause();
  sqlite3_stmt* Prepare(const char* sql, LONG* rc);
  int Exec(const char* sql);
  void Disconnect();

  std::string path_;
  sqlite3* db_ = nullptr;
  long pid_ = 0;
  bool writing_ = false;
  int lastRc_ = 0;
  uint64_t dev_ = 0, ino_ = 0;
  unsigned pauses_ = 0;
  std::unordered_map<const char*, sqlite3_stmt*> prepared_;  // by the address of their text
  std::mutex lock_;
};

// Sets the calling thread's failure text (empty to clear).
void SetFailureText(std::string text);

}  // namespace plat::reg
