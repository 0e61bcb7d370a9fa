// The SQLite store of one hive: connection, schema check, transactions and statements.
#include "hive_store.h"

#include <plat/registry.h>
#include <win/error.h>
#include <win/registry.h>

#include <plat/registry_testing.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <cstring>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::reg {
namespace {

// Initialise stores this id in the file and compares it on opening, so a changed value would make
// existing hives fail with ERROR_BADDB.
constexpr int kApplicationId = 0x564C5247;  // 'VLRG'
// Compared for equality, with no upgrade path: a hive with a higher or a lower version is refused
// with ERROR_BADDB.
constexpr int kSchemaVersion = 1;
constexpr int kDefaultBusyTimeoutMs = 15000;
// Atomic because SetRegistryBusyTimeout may store it while other threads are inside Connect or
// Run.
std::atomic<int> g_busyTimeoutMs{kDefaultBusyTimeoutMs};

// One text per thread, so a failure on one thread does not overwrite the explanation another
// thread is about to read.
thread_local std::string t_failure;

// The root row is inserted with id 1 to match kRootKey, and its parent 0 is no row's id. No
// foreign keys link the tables, so removing a subtree together with its values is left to
// DeleteTree. The UNIQUE constraints also provide the indexes behind the lookups by parent or key
// and fold.
const char kSchema[] =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL,"
    " name BLOB NOT NULL, fold BLOB NOT NULL, UNIQUE(parent, fold));"
    "CREATE TABLE vals(key INTEGER NOT NULL, name BLOB NOT NULL, fold BLOB NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(key, fold));"
    "INSERT INTO keys(id, parent, name, fold) VALUES(1, 0, x'', x'');";

// One use of a statement the connection keeps prepared: reset and its bindings cleared when the
// use ends, so that it holds no read lock and no borrowed data between calls.
class Stmt {
 public:
  explicit Stmt(sqlite3_stmt* s) : s_(s) {}
  ~Stmt() {
    if (s_) {
      sqlite3_reset(s_);
      sqlite3_clear_bindings(s_);
    }
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  explicit operator bool() const { return s_ != nullptr; }
  sqlite3_stmt* get() const { return s_; }
  void Bind(int i, int64_t v) { sqlite3_bind_int64(s_, i, v); }
  // The text is bound without a copy (SQLITE_STATIC), so it must stay alive and unchanged until
  // this Stmt ends. The Txn methods meet this by binding their own parameters, which outlive the
  // local Stmt.
  void Bind(int i, const std::u16string& text) {
    sqlite3_bind_blob(s_, i, text.empty() ? "" : static_cast<const void*>(text.data()),
                      static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_STATIC);
  }
  void BindBytes(int i, const BYTE* data, DWORD size) {
    // With size 0 the data pointer may be null, and binding a null pointer would store SQL NULL,
    // which the NOT NULL data column refuses. The pointer to "" gives a zero-length blob instead.
    sqlite3_bind_blob(s_, i, size ? static_cast<const void*>(data) : "", static_cast<int>(size),
                      SQLITE_STATIC);
  }
  int Step() { return sqlite3_step(s_); }
  int64_t Int(int col) { return sqlite3_column_int64(s_, col); }
  std::u16string Text(int col) {
    const void* p = sqlite3_column_blob(s_, col);
    int n = sqlite3_column_bytes(s_, col);
    // Two bytes make one unit, so a 6-byte blob gives 3 characters.
    std::u16string out(static_cast<size_t>(n) / sizeof(char16_t), u'\0');
    // SQLite returns a null pointer for a zero-length blob, hence the guard.
    if (n > 0) std::memcpy(out.data(), p, out.size() * sizeof(char16_t));
    return out;
  }
  std::vector<BYTE> Bytes(int col) {
    const BYTE* p = static_cast<const BYTE*>(sqlite3_column_blob(s_, col));
    int n = sqlite3_column_bytes(s_, col);
    return n > 0 ? std::vector<BYTE>(p, p + n) : std::vector<BYTE>{};
  }

 private:
  sqlite3_stmt* s_;
};

// The low byte is SQLite's primary code, so extended codes map like their base:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY. Lock conflicts and I/O errors
// have no case of their own and take the default, where write picks between the two codes.
LONG CodeOf(int sqliteRc, bool write) {
  switch (sqliteRc & 0xFF) {
    case SQLITE_CORRUPT: case SQLITE_NOTADB: return ERROR_BADDB;
    case SQLITE_CANTOPEN: case SQLITE_PERM: case SQLITE_AUTH: return ERROR_CANTOPEN;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_FULL: case SQLITE_READONLY: return ERROR_CANTWRITE;
    default: return write ? ERROR_CANTWRITE : ERROR_CANTREAD;
  }
}

// Holds an exclusive lock on a file beside the hive while a process opens the hive, so that two
// processes never set up a new database at the same moment (one of them still in rollback mode
// while the other writes in WAL mode would not see each other's work). The holder writes its
// process id into the file, so that one that waits too long can say who holds it. The wait is
// bounded by the store's busy time-out.
class OpenLock {
 public:
  OpenLock(const std::string& path, std::chrono::steady_clock::time_point deadline)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0) return;  // the database's own open reports what is wrong with the folder
    for (;;) {
      // A blocking flock has no time limit, so the lock is polled without blocking. The attempt
      // comes before the deadline check, so even a deadline already past gets one try.
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) break;
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      if (std::chrono::steady_clock::now() >= deadline) {
        timedOut_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
      // The id only helps a waiter's message; the lock holds without it.
    }
  }
  ~OpenLock() {
    // Closing the descriptor releases the flock. The file itself stays, with the last holder's id
    // in it.
    if (fd_ >= 0) ::close(fd_);
  }
  OpenLock(const OpenLock&) = delete;
  OpenLock& operator=(const OpenLock&) = delete;

  bool TimedOut() const { return timedOut_; }
  // "process 1234 (vldrprn)" from the id the holder wrote, or "another process" when unknown.
  std::string Holder() const {
    // Connect calls this after a time-out, when fd_ is open. At most 31 bytes are read into the
    // zeroed buffer, so it stays terminated, and strtol stops at the newline: "1234\n" gives 1234.
    // An empty file, as between the holder's truncate and its write, gives 0 and so "another
    // process".
    char text[32] = {};
    ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
    long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    if (pid <= 0) return "another process";
    std::string holder = "process " + std::to_string(pid);
    char name[64] = {};
    // The program name is an extra: if /proc cannot be read or the process has gone, the text
    // keeps just the id.
    int comm = ::open(("/proc/" + std::to_string(pid) + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
    if (comm >= 0) {
      ssize_t got = ::read(comm, name, sizeof name - 1);
      ::close(comm);
      std::string program(name, got > 0 ? static_cast<size_t>(got) : 0);
      while (!program.empty() && program.back() == '\n') program.pop_back();
      if (!program.empty()) holder += " (" + program + ")";
    }
    return holder;
  }

 private:
  int fd_;
  bool timedOut_ = false;
};

// Creates the folders above the last component: "/a/b/h.db" makes "/a" and "/a/b". The search
// starts at 1 to skip the leading slash. On failure errno holds the reason, which Connect puts
// into the failure text.
bool MakeFolders(const std::string& path) {
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
    std::string dir = path.substr(0, pos);
    // Trying mkdir first and accepting EEXIST afterwards lets two processes build the same path at
    // once; a check before the mkdir would leave a gap between the two.
    if (::mkdir(dir.c_str(), 0700) == 0) continue;
    struct stat st{};
    if (errno != EEXIST) return false;
    if (::stat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
  }
  return true;
}

// Runs a statement that yields at most one integer or text row.
int QueryOne(sqlite3* db, const char* sql, int64_t* number, std::string* text) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  // Must be declared before the Stmt below. Destructors run in reverse order, so the statement is
  // reset first and finalized afterwards; the other way round Stmt would touch a freed statement.
  struct Finalize {
    sqlite3_stmt* s;
    ~Finalize() { sqlite3_finalize(s); }
  } finalize{raw};
  Stmt s(raw);
  if (rc != SQLITE_OK) return rc;
  rc = s.Step();
  if (rc == SQLITE_ROW) {
    if (number) *number = s.Int(0);
    if (text) {
      const unsigned char* t = sqlite3_column_text(s.get(), 0);
      *text = t ? reinterpret_cast<const char*>(t) : "";
    }
    return SQLITE_OK;
  }
  // No row counts as success and leaves the outputs as the caller set them.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

void SetFailureText(std::string text) { t_failure = std::move(text); }

}  // namespace plat::reg

namespace plat::testing {
void SetRegistryBusyTimeout(int milliseconds) {
  // Zero and negative values restore the default. A connection already open keeps the SQLite
  // timeout it got in Connect, while the retry deadline in Run uses the new value from the next
  // call.
  plat::reg::g_busyTimeoutMs.store(milliseconds > 0 ? milliseconds : plat::reg::kDefaultBusyTimeoutMs);
}
}  // namespace plat::testing

namespace plat::reg {

std::shared_ptr<HiveStore> HiveStore::Open(const std::string& path, LONG* rc) {
  // The constructor is private, which rules out make_shared. The store is declared before the
  // guard, so on failure the mutex is unlocked before the store that contains it is destroyed.
  std::shared_ptr<HiveStore> store(new HiveStore(path));
  std::lock_guard<std::mutex> g(store->lock_);
  *rc = store->Connect();
  return *rc == ERROR_SUCCESS ? store : nullptr;
}

HiveStore::~HiveStore() {
  // A connection inherited across fork belongs to the parent: it is left alone.
  if (db_ && pid_ == static_cast<long>(::getpid())) Disconnect();
}

void HiveStore::Disconnect() {
  // Statements go first: sqlite3_close_v2 keeps a connection alive in the background while it
  // still has unfinalized statements.
  for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
  prepared_.clear();
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Must run before the next SQLite call on the connection, since sqlite3_errmsg describes the most
// recent one. It also records the code that Busy later uses to decide on a retry.
LONG HiveStore::Fail(int sqliteRc, bool write) {
  lastRc_ = sqliteRc;
  const char* why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(sqliteRc);
  SetFailureText("registry hive " + path_ + ": " + (why ? why : "unknown failure"));
  return CodeOf(sqliteRc, write);
}

// Called with lock_ held. It does nothing when this process already has a connection, and
// otherwise opens one, which also covers the first use after a fork, when pid_ still names the
// parent. On failure db_ is null again, so the next Run tries afresh.
LONG HiveStore::Connect() {
  const long pid = static_cast<long>(::getpid());
  if (db_ && pid_ == pid) return ERROR_SUCCESS;
  db_ = nullptr;  // a connection of the parent process is never used or closed here
  prepared_.clear();  // nor are its statements
  pid_ = pid;
  if (!MakeFolders(path_)) {
    SetFailureText("registry hive " + path_ + ": cannot create its folder: " + std::strerror(errno));
    return ERROR_CANTOPEN;
  }
  const int timeoutMs = g_busyTimeoutMs.load();
  // One deadline covers both the wait for the lock file and the retries of Initialise, so the two
  // do not add up to twice the timeout.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  OpenLock serialise(path_ + ".lock", deadline);
  if (serialise.TimedOut()) {
    SetFailureText("registry hive " + path_ + ": " + serialise.Holder() + " has held its lock file " + path_ +
                   ".lock for longer than " + std::to_string(timeoutMs) + " ms");
    return ERROR_CANTOPEN;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Stored before rc is checked, because sqlite3_open_v2 usually hands back a connection even when
  // it fails; Fail reads its message and Disconnect must close it.
  db_ = db;
  if (rc != SQLITE_OK) {
    LONG code = Fail(rc, false);
    Disconnect();
    return code;
  }
  // SQLite's own mutexes are off (SQLITE_OPEN_NOMUTEX), so use of this connection relies on lock_
  // to keep threads apart.
  sqlite3_busy_timeout(db_, timeoutMs);
  LONG code;
  while ((code = Initialise()) != ERROR_SUCCESS && Busy() && std::chrono::steady_clock::now() < deadline) {
    // Autocommit is 0 while a transaction is open; one left open would make the next BEGIN fail.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Pause();
  }
  if (code != ERROR_SUCCESS) {
    Disconnect();
    return code;
  }
  // Taken after Initialise, when the file surely exists. StillTheFile compares against this
  // identity.
  struct stat st{};
  if (::stat(path_.c_str(), &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  return ERROR_SUCCESS;
}

// Compares device and inode, because a recreated file has the same path but is another file. An
// open connection would go on using the removed one, so the hive table opens a new store when this
// returns false.
bool HiveStore::StillTheFile() const {
  struct stat st{};
  return ::stat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

bool HiveStore::Busy() const {
  const int primary = lastRc_ & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void HiveStore::Pause() {
  // Sleeps 500 to 4999 microseconds. Process id and count vary the time, so that two waiting
  // processes do not keep retrying in step. For process 1000 the first pause has 7919000 + 104729
  // = 8023729, which leaves 229 modulo 4500, so 729 microseconds; the second leaves 1458, so 1958.
  std::this_thread::sleep_for(std::chrono::microseconds(500 + (::getpid() * 7919 + ++pauses_ * 104729) % 4500));
}

LONG HiveStore::Initialise() {
  std::string mode;
  int rc = QueryOne(db_, "PRAGMA journal_mode=WAL", nullptr, &mode);
  if (rc != SQLITE_OK) return Fail(rc, false);
  if (mode != "wal") {
    SetFailureText("registry hive " + path_ + ": cannot use write-ahead logging (mode " + mode + ")");
    return ERROR_CANTOPEN;
  }
  if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return Fail(rc, false);

  int64_t app = 0, version = 0, tables = 0;
  if ((rc = QueryOne(db_, "PRAGMA application_id", &app, nullptr)) != SQLITE_OK ||
      (rc = QueryOne(db_, "PRAGMA user_version", &version, nullptr)) != SQLITE_OK)
    return Fail(rc, false);
  // Both values are 0 in a freshly created database file.
  if (app == 0 && version == 0) {
    // Perhaps a new hive, which another process may be creating at this moment: look again, and
    // create it, under the write lock.
    if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK)
      return Fail(rc, true);
    // The table count protects a database of another program that never set the two ids: it has
    // tables, so nothing is created in it, its id stays 0 and the check further down refuses it.
    if ((rc = QueryOne(db_, "SELECT count(*) FROM sqlite_master", &tables, nullptr)) == SQLITE_OK &&
        tables == 0) {
      rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, ("PRAGMA application_id=" + std::to_string(kApplicationId) +
                                ";PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(),
                          nullptr, nullptr, nullptr);
    }
    // Read again because another process may have created the hive between the first look and the
    // write lock. Without this, app would still be 0 and a good hive would be refused.
    if (rc == SQLITE_OK) rc = QueryOne(db_, "PRAGMA application_id", &app, nullptr);
    if (rc == SQLITE_OK) rc = QueryOne(db_, "PRAGMA user_version", &version, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // Fail comes before the ROLLBACK, which would replace the connection's error message.
      LONG code = Fail(rc, true);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return code;
    }
  }
  if (app != kApplicationId) {
    SetFailureText("registry hive " + path_ + ": the file is a database but not a registry hive");
    return ERROR_BADDB;
  }
  if (version != kSchemaVersion) {
    SetFailureText("registry hive " + path_ + ": unknown hive format version " + std::to_string(version));
    return ERROR_BADDB;
  }
  std::string verdict;
  // The check reads through the database, so opening a connection costs more as the hive grows. It
  // yields the single row "ok", or rows describing problems, of which QueryOne takes the first.
  if ((rc = QueryOne(db_, "PRAGMA quick_check", nullptr, &verdict)) != SQLITE_OK) return Fail(rc, false);
  if (verdict != "ok") {
    SetFailureText("registry hive " + path_ + ": the database is damaged (" + verdict + ")");
    return ERROR_BADDB;
  }
  return ERROR_SUCCESS;
}

// The mutex is not recursive, so work must not call Run on the same store. After a lock conflict
// work is called again from the start, so it must reset whatever it collects and have no outside
// effects that cannot be repeated.
LONG HiveStore::Run(bool write, const std::function<LONG(Txn&)>& work) {
  std::lock_guard<std::mutex> g(lock_);
  SetFailureText({});
  LONG code = Connect();
  if (code != ERROR_SUCCESS) return code;
  // SQLite's busy handler covers most waits; a few lock conflicts (a reader meeting a hive that
  // another process is just creating or recovering) come back at once and are retried here, the
  // whole transaction again, until the same timeout.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_busyTimeoutMs.load());
  while (true) {
    // Without this reset, a lock conflict from an earlier attempt would make a plain answer such
    // as ERROR_FILE_NOT_FOUND look busy and be repeated until the deadline.
    lastRc_ = SQLITE_OK;
    code = Attempt(write, work);
    if (code == ERROR_SUCCESS || !Busy() || std::chrono::steady_clock::now() >= deadline) return code;
    Pause();
  }
}

// A statement that takes no argument and yields no row (BEGIN, COMMIT...), kept prepared.
int HiveStore::Exec(const char* sql) {
  LONG ignored = ERROR_SUCCESS;
  sqlite3_stmt* raw = Prepare(sql, &ignored);
  // Prepare reports a Win32 code, which is of no use to callers here, so the SQLite code is taken
  // from lastRc_, where Fail left it.
  if (!raw) return lastRc_ ? lastRc_ : SQLITE_ERROR;
  Stmt s(raw);
  int rc = s.Step();
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

LONG HiveStore::Attempt(bool write, const std::function<LONG(Txn&)>& work) {
  // A write takes the write lock at once, so it cannot read first and then find that another
  // writer got in between. A failed BEGIN opens no transaction, so there is nothing to roll back.
  int rc = Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
  if (rc != SQLITE_OK) return Fail(rc, write);
  // Lets the Txn methods that serve both kinds of transaction pick ERROR_CANTWRITE or
  // ERROR_CANTREAD for a failure.
  writing_ = write;
  Txn txn(*this);
  // Work's return value alone decides the outcome: any code but ERROR_SUCCESS rolls back, even one
  // that merely reports an answer. Work must therefore return the failures that the Txn methods
  // put into their rc.
  LONG code = work(txn);
  if (code == ERROR_SUCCESS) {
    rc = Exec("COMMIT");
    if (rc == SQLITE_OK) return ERROR_SUCCESS;
    code = Fail(rc, write);
  }
  // SQLite ends the transaction by itself on some errors, such as a full disk; a ROLLBACK would
  // then fail for want of a transaction.
  if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
  return code;
}

// The connection's prepared statement for a text of this program (the text's address is its
// key), prepared on first use and kept for the connection's life.
sqlite3_stmt* HiveStore::Prepare(const char* sql, LONG* rc) {
  // The lookup compares pointers, not text, so sql must be a literal or a static array. A
  // temporary buffer could reuse an address and fetch the wrong statement. The one cached
  // statement per text also means that two uses of it must not overlap.
  auto it = prepared_.find(sql);
  if (it != prepared_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  int r = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (r != SQLITE_OK) {
    *rc = Fail(r, writing_);
    sqlite3_finalize(s);
    return nullptr;
  }
  prepared_.emplace(sql, s);
  return s;
}

// ---- statements ----------------------------------------------------------------------------

#define VLDR_PREPARE(var, sql, fallback) \
  Stmt var(store_.Prepare(sql, rc));     \
  if (!var) return fallback

// False means either no such key or a failure. As in the other Txn methods, rc is written on
// failure and otherwise left alone, so the caller must start it at ERROR_SUCCESS to tell the two
// apart.
bool Txn::KeyExists(KeyId id, LONG* rc) {
  VLDR_PREPARE(s, "SELECT 1 FROM keys WHERE id=?", false);
  s.Bind(1, id);
  int r = s.Step();
  if (r == SQLITE_ROW) return true;
  if (r != SQLITE_DONE) *rc = store_.Fail(r, store_.writing_);
  return false;
}

KeyId Txn::FindChild(KeyId parent, const std::u16string& fold, LONG* rc) {
  VLDR_PREPARE(s, "SELECT id FROM keys WHERE parent=? AND fold=?", 0);
  s.Bind(1, parent);
  s.Bind(2, fold);
  int r = s.Step();
  if (r == SQLITE_ROW) return s.Int(0);
  if (r != SQLITE_DONE) *rc = store_.Fail(r, store_.writing_);
  return 0;
}

// A sibling with the same fold breaks the UNIQUE constraint and comes back as ERROR_CANTWRITE, so
// look with FindChild first, in the same transaction. The parent's existence is not checked here.
KeyId Txn::CreateChild(KeyId parent, const std::u16string& name, const std::u16string& fold,
                       LONG* rc) {
  VLDR_PREPARE(s, "INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?)", 0);
  s.Bind(1, parent);
  s.Bind(2, name);
  s.Bind(3, fold);
  int r = s.Step();
  if (r != SQLITE_DONE) {
    *rc = store_.Fail(r, true);
    return 0;
  }
  // id is the table's INTEGER PRIMARY KEY, so the last rowid is the new key's id.
  return sqlite3_last_insert_rowid(store_.db_);
}

bool Txn::HasChildren(KeyId id, LONG* rc) {
  VLDR_PREPARE(s, "SELECT 1 FROM keys WHERE parent=? LIMIT 1", false);
  s.Bind(1, id);
  int r = s.Step();
  if (r == SQLITE_ROW) return true;
  if (r != SQLITE_DONE) *rc = store_.Fail(r, store_.writing_);
  return false;
}

// An index past the end gives nullopt with rc untouched. Folds are blobs and sort byte by byte in
// UTF-16LE: U+0100 (00 01) comes before "A" (41 00). Creating or deleting a sibling shifts the
// indexes of those after it.
std::optional<std::u16string> Txn::ChildAt(KeyId parent, DWORD index, LONG* rc) {
  VLDR_PREPARE(s, "SELECT name FROM keys WHERE parent=? ORDER BY fold LIMIT 1 OFFSET ?", std::nullopt);
  s.Bind(1, parent);
  s.Bind(2, static_cast<int64_t>(index));
  int r = s.Step();
  if (r == SQLITE_ROW) return s.Text(0);
  if (r != SQLITE_DONE) *rc = store_.Fail(r, store_.writing_);
  return std::nullopt;
}

std::optional<Value> Txn::GetValue(KeyId key, const std::u16string& fold, LONG* rc) {
  VLDR_PREPARE(s, "SELECT name, type, data FROM vals WHERE key=? AND fold=?", std::nullopt);
  s.Bind(1, key);
  s.Bind(2, fold);
  int r = s.Step();
  if (r == SQLITE_ROW) return Value{s.Text(0), static_cast<DWORD>(s.Int(1)), s.Bytes(2)};
  if (r != SQLITE_DONE) *rc = store_.Fail(r, store_.writing_);
  return std::nullopt;
}

// Updating a value keeps its rowid and so its index, while deleting it and setting it again moves
// it to the end.
std::optional<Value> Txn::ValueAt(KeyId key, DWORD index, LONG* rc) {
  VLDR_PREPARE(s, "SELECT name, type, data FROM vals WHERE key=? ORDER BY rowid LIMIT 1 OFFSET ?",
               std::nullopt);
  s.Bind(1, key);
  s.Bind(2, static_cast<int64_t>(index));
  int r = s.Step();
  if (r == SQLITE_ROW) return Value{s.Text(0), static_cast<DWORD>(s.Int(1)), s.Bytes(2)};
  if (r != SQLITE_DONE) *rc = store_.Fail(r, store_.writing_);
  return std::nullopt;
}

std::vector<Value> Txn::Values(KeyId key, LONG* rc) {
  std::vector<Value> values;
  VLDR_PREPARE(s, "SELECT name, type, data FROM vals WHERE key=? ORDER BY rowid", values);
  s.Bind(1, key);
  int r;
  while ((r = s.Step()) == SQLITE_ROW) values.push_back(Value{s.Text(0), static_cast<DWORD>(s.Int(1)), s.Bytes(2)});
  if (r != SQLITE_DONE) {
    *rc = store_.Fail(r, store_.writing_);
    // Drops the rows read before the failure, so that a partial list cannot pass for the whole.
    values.clear();
  }
  return values;
}

void Txn::SetValue(KeyId key, const std::u16string& name, const std::u16string& fold, DWORD type,
                   const BYTE* data, DWORD size, LONG* rc) {
  // An existing value keeps its name's case and its place in the enumeration order.
  VLDR_PREPARE(s,
               "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
               " ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data",
               );
  s.Bind(1, key);
  s.Bind(2, name);
  s.Bind(3, fold);
  s.Bind(4, static_cast<int64_t>(type));
  s.BindBytes(5, data, size);
  int r = s.Step();
  if (r != SQLITE_DONE) *rc = store_.Fail(r, true);
}

bool Txn::DeleteValue(KeyId key, const std::u16string& fold, LONG* rc) {
  VLDR_PREPARE(s, "DELETE FROM vals WHERE key=? AND fold=?", false);
  s.Bind(1, key);
  s.Bind(2, fold);
  int r = s.Step();
  if (r != SQLITE_DONE) {
    *rc = store_.Fail(r, true);
    return false;
  }
  // The fold is unique within the key, so the count is 0 or 1; 0 means there was no such value,
  // which is not a failure.
  return sqlite3_changes(store_.db_) > 0;
}

void Txn::DeleteTree(KeyId id, bool deleteSelf, LONG* rc) {
  // The recursion collects the key and its descendants. With key 5 holding 6, and 6 holding 7, sub
  // is 5, 6, 7, and the values of all three go, even when deleteSelf is false and key 5 itself
  // stays.
  static const char kValues[] =
      "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN sub ON k.parent=sub.id)"
      " DELETE FROM vals WHERE key IN (SELECT id FROM sub)";
  static const char kKeys[] =
      "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN sub ON k.parent=sub.id)"
      " DELETE FROM keys WHERE id IN (SELECT id FROM sub) AND (?2 OR id<>?1)";
  // Values must go first: both statements find the subtree through the keys table, and once those
  // rows were gone the values of the subkeys could no longer be found.
  for (const char* sql : {kValues, kKeys}) {
    VLDR_PREPARE(s, sql, );
    s.Bind(1, id);
    s.Bind(2, static_cast<int64_t>(deleteSelf ? 1 : 0));
    int r = s.Step();
    if (r != SQLITE_DONE) {
      *rc = store_.Fail(r, true);
      return;
    }
  }
}

// The query yields one row even for a key with nothing in it, where coalesce turns the NULL of an
// empty max into 0. Anything but a row is therefore a failure, and info goes back with zeros.
KeyInfo Txn::Info(KeyId id, LONG* rc) {
  KeyInfo info;
  VLDR_PREPARE(s,
               "SELECT (SELECT count(*) FROM keys WHERE parent=?1),"
               " (SELECT coalesce(max(length(name)), 0) FROM keys WHERE parent=?1),"
               " (SELECT count(*) FROM vals WHERE key=?1),"
               " (SELECT coalesce(max(length(name)), 0) FROM vals WHERE key=?1),"
               " (SELECT coalesce(max(length(data)), 0) FROM vals WHERE key=?1)",
               info);
  s.Bind(1, id);
  int r = s.Step();
  if (r != SQLITE_ROW) {
    *rc = store_.Fail(r, store_.writing_);
    return info;
  }
  info.subKeys = static_cast<DWORD>(s.Int(0));
  // length() of a blob counts bytes, so names are halved to characters: "Run" is 6 bytes and gives
  // 3. Value data stays in bytes.
  info.maxSubKeyLen = static_cast<DWORD>(s.Int(1) / 2);
  info.values = static_cast<DWORD>(s.Int(2));
  info.maxValueNameLen = static_cast<DWORD>(s.Int(3) / 2);
  info.maxValueLen = static_cast<DWORD>(s.Int(4));
  return info;
}

#undef VLDR_PREPARE

}  // namespace plat::reg

namespace plat {
// Run clears the text when it starts, so read it on the thread that got the failure code, before
// that thread's next registry call.
std::string RegistryFailureText() { return reg::t_failure; }
}  // namespace plat
