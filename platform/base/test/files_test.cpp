// Files: share modes across handles and processes, the user's private temporary folder and
// temporary names, and the INI reader's documented answers.
#include <win/error.h>
#include <win/file.h>
#include <win/sync.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Exercises the layer's file calls against real files: share modes within and across processes,
// temporary folders and names, and INI look-ups. Each test works in its own folder under /tmp,
// with the ROOT setting pointed inside it, so temporary paths can be predicted and nothing is left
// behind. Write makes the input files, while the free functions Open and Profile shorten the calls
// under test.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vldr-files-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    // Needs dir_ first, as the root lies inside it; the folder itself is not made here.
    root_ = std::make_unique<plat::testing::ScopedSetting>("ROOT", dir_ + "/root");
  }
  void TearDown() override {
    // The setting is dropped before the folder it points into is deleted.
    root_.reset();
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string dir_;
  std::unique_ptr<plat::testing::ScopedSetting> root_;
};

// Opens only what exists and never truncates, so a failure in the share tests comes from the
// claims on the file and not from creating it.
HANDLE Open(const std::string& path, DWORD access, DWORD share) {
  return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;

TEST_F(Files, ShareModesDecideWhetherASecondHandleOpens) {
  const std::string path = Write("f.txt", "data");
  // The first pair opens the file and is held while the second pair is tried. A second open must
  // pass both ways: its access must be shared by the first handle, and its share mode must admit
  // the access the first already has. So W with SR, then R with SR | SW, opens, while R with SR,
  // then W, does not.
  struct Case {
    DWORD access1, share1, access2, share2;
    bool opens;
  } cases[] = {
      {R, SR, R, SR, true},         {R, 0, R, SR | SW, false},      {W, SR, R, SR | SW, true},
      {W, 0, R, SR | SW, false},    {R, SR | SW, W, SR | SW, true}, {R, SR, W, SR | SW, false},
      {W, SR | SW, R, SR, false},  // the second denies writing that the first does
      {R, SR | SW, R, 0, false},   // the second denies reading that the first does
  };
  for (const auto& c : cases) {
    HANDLE first = Open(path, c.access1, c.share1);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // Clears the last error, so the code checked below can only come from the second open.
    SetLastError(0);
    HANDLE second = Open(path, c.access2, c.share2);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.opens) << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2;
    if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
    else EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(first);
    // Rows that were refused must succeed now, which shows that the refusal came from the first
    // handle alone and left no claim of its own.
    HANDLE again = Open(path, c.access2, c.share2);  // closing let go of every claim
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
  }
}

TEST_F(Files, ARefusedOpenDoesNotTruncate) {
  const std::string path = Write("keep.txt", "keep me");
  HANDLE holder = Open(path, R, 0);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // CREATE_ALWAYS empties an existing file, so the share check has to come before the truncation;
  // otherwise the 7 bytes of "keep me" would be gone although the call failed.
  EXPECT_EQ(CreateFileA(path.c_str(), W, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  CloseHandle(holder);
  EXPECT_EQ(fs::file_size(path), 7u);
}

// Another process holding the file with no sharing keeps this one out until it closes.
TEST_F(Files, ShareModesHoldAcrossProcesses) {
  const std::string path = Write("shared.txt", "x");
  // One pipe tells the parent that the child has the file open, the other tells the child to let
  // go, so the order of steps does not depend on timing.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HANDLE h = Open(path, W, 0);
    char c = h != INVALID_HANDLE_VALUE ? 'y' : 'n';
    (void)!write(toParent[1], &c, 1);
    (void)!read(toChild[0], &c, 1);
    CloseHandle(h);
    // Leaves at once: returning from the test body would run TearDown in the child too and delete
    // the folder the parent is still using.
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has tried its open; 'y' means that it holds the file.
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  SetLastError(0);
  EXPECT_EQ(Open(path, R, SR | SW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  (void)!write(toChild[1], &c, 1);
  int status = 0;
  // Once the child has ended its handle is surely closed, so the open below cannot race with it.
  waitpid(child, &status, 0);
  HANDLE h = Open(path, R, 0);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

TEST_F(Files, TheTemporaryFolderIsTheUsersOwnAndPrivate) {
  char path[MAX_PATH] = {};
  const DWORD n = GetTempPathA(MAX_PATH, path);
  ASSERT_GT(n, 0u);
  // The last folder is named after the numeric user id, and the path ends in a slash.
  const std::string expected = dir_ + "/root/temp/" + std::to_string(getuid()) + "/";
  EXPECT_EQ(std::string(path, n), expected);
  struct stat st{};
  ASSERT_EQ(lstat(path, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A short buffer gets the size needed; a folder opened up to others is closed again.
  EXPECT_EQ(GetTempPathA(3, path), expected.size() + 1);
  // The folder already exists now, so the next call has to repair its mode and not merely create
  // it.
  chmod(expected.c_str(), 0777);
  char16_t wide[MAX_PATH];
  // On success the count leaves out the terminating null, whereas the short buffer above was
  // answered with one more to make room for it.
  EXPECT_EQ(GetTempPathW(MAX_PATH, wide), expected.size());
  ASSERT_EQ(lstat(expected.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A link planted in the folder's place is refused.
  fs::remove_all(expected);
  // The path ends in a slash, so parent_path only strips that and the link takes the folder's own
  // name. Its target is a real folder of the same user with mode 0700, so being a link is the only
  // ground for refusal.
  fs::create_directory_symlink(dir_, fs::path(expected).parent_path());
  SetLastError(0);
  EXPECT_EQ(GetTempPathA(MAX_PATH, path), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// The layer's root may lie under a state folder that does not exist yet (a new account's first
// run): the folders above it are made too, so nothing ever falls back to the current folder.
TEST_F(Files, TheTemporaryFolderIsMadeUnderAMissingStateFolder) {
  const std::string root = dir_ + "/state/not/yet/vldr";
  plat::testing::ScopedSetting setting("ROOT", root);
  char path[MAX_PATH] = {};
  const DWORD n = GetTempPathA(MAX_PATH, path);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(std::string(path, n), root + "/temp/" + std::to_string(getuid()) + "/");
}

TEST_F(Files, TemporaryNamesAreMadeFreeAndDeleted) {
  char folder[MAX_PATH], a[MAX_PATH], b[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  // Number 0 asks for a free name and creates the file, which is why two calls in a row differ.
  // Only three characters of the prefix count: "data" becomes "dat".
  const UINT na = GetTempFileNameA(folder, "data", 0, a), nb = GetTempFileNameA(folder, "data", 0, b);
  ASSERT_NE(na, 0u);
  ASSERT_NE(nb, 0u);
  EXPECT_NE(std::string(a), std::string(b));
  EXPECT_EQ(std::string(a).rfind(std::string(folder) + "dat", 0), 0u) << a;
  EXPECT_TRUE(fs::exists(a));
  EXPECT_TRUE(DeleteFileA(a));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(DeleteFileA(a));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A number other than 0 is used as given, in hexadecimal, and no file is made.
  EXPECT_EQ(GetTempFileNameA(folder, "dat", 0x1A2B, a), 0x1A2Bu);
  EXPECT_EQ(std::string(a), std::string(folder) + "dat1A2B.tmp");
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(GetTempFileNameA((dir_ + "/missing").c_str(), "dat", 0, a), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  DeleteFileA(b);
}

// Returns the whole buffer of the stated size, embedded nulls included, so that callers can
// compare terminators as well as text. The '#' filling shows up wherever nothing was written.
std::string Profile(const char* section, const char* key, const char* def, DWORD size, const std::string& file,
                    DWORD* result) {
  std::string buffer(size + 4, '#');
  *result = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file.c_str());
  return buffer.substr(0, size);
}

TEST_F(Files, ProfileValuesAndNamesFollowTheDocumentedRules) {
  const std::string file = Write("status.ini",
                                 "orphan=1\r\n; a comment\r\n[PrinterStatus]\r\n  MODEL = TX-52  \r\nquoted=\"a b\"\r\n"
                                 "single='x'\r\nhalf=\"y\r\nempty=\r\n[ Other ]\nk=v\n");
  // Expected texts carry explicit lengths because they contain nulls. A null key lists the key
  // names and a null section the section names, each ended by a null, with one more after the
  // last. The result leaves out that final null: the five keys take 6 + 7 + 7 + 5 + 6 = 31. With a
  // size of 10 the list is cut to 8 characters and two nulls.
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    DWORD size;
    std::string expected;
    DWORD result;
  } cases[] = {
      {"printerstatus", "model", "", 32, std::string("TX-52\0", 6), 5},
      {"PrinterStatus", "QUOTED", "", 32, std::string("a b\0", 4), 3},
      {"PrinterStatus", "single", "", 32, std::string("x\0", 2), 1},
      {"PrinterStatus", "half", "", 32, std::string("\"y\0", 3), 2},
      {"PrinterStatus", "MODEL", "", 4, std::string("TX-\0", 4), 3},  // cut to size - 1
      {"PrinterStatus", "none", "dflt  ", 32, std::string("dflt\0", 5), 4},
      {"Missing", "MODEL", nullptr, 32, std::string("\0", 1), 0},
      {"other", "k", "", 8, std::string("v\0", 2), 1},
      {"", "orphan", "-", 8, std::string("-\0", 2), 1},  // before any section: never found
      {"PrinterStatus", nullptr, "", 64, std::string("MODEL\0quoted\0single\0half\0empty\0\0", 32), 31},
      {"PrinterStatus", nullptr, "", 10, std::string("MODEL\0qu\0\0", 10), 8},  // cut: size - 2
      {"Missing", nullptr, "", 8, std::string("\0\0", 2), 0},
      {nullptr, nullptr, "", 32, std::string("PrinterStatus\0Other\0\0", 21), 20},
  };
  for (const auto& c : cases) {
    DWORD result = 0;
    const std::string got = Profile(c.section, c.key, c.def, c.size, file, &result);
    // Compares only as far as the expected text reaches, its terminators included; what follows in
    // the buffer is not looked at.
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << (c.section ? c.section : "-") << "/" << (c.key ? c.key : "-");
    EXPECT_EQ(result, c.result) << (c.section ? c.section : "-") << "/" << (c.key ? c.key : "-");
  }
}

// A writer holding the file with no sharing keeps the reader out: the default, not half a reply.
TEST_F(Files, AProfileHeldUnsharedReadsAsMissing) {
  const std::string file = Write("held.ini", "[S]\nk=v\n");
  HANDLE writer = Open(file, W, 0);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  DWORD result = 0;
  EXPECT_EQ(Profile("S", "k", "none", 8, file, &result).substr(0, 5), std::string("none\0", 5));
  CloseHandle(writer);
  // The same look-up now finds the value, so the default above was due to the open writer and not
  // to the file's content.
  EXPECT_EQ(Profile("S", "k", "none", 8, file, &result).substr(0, 2), std::string("v\0", 2));
  EXPECT_EQ(Profile("S", "k", "none", 8, dir_ + "/absent.ini", &result).substr(0, 5), std::string("none\0", 5));
}

}  // namespace
