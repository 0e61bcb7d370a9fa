// Whole-file reads with checks: what is refused, with the path in the message, and what is read.
#include <plat/file_read.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks that plat::ReadRegularFile refuses what it should with a message naming the path and
// cause, that it reads files up to the limit whole, and that plat::SameFile sees through links and
// path spellings. Each test gets a fresh folder from SetUp, fills it through Make, and loses it
// with all its contents in TearDown.
class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/file-read-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string Make(const std::string& name, const std::string& content) {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string dir;
};

TEST_F(FileReadTest, RefusalsNameThePathAndTheCause) {
  std::string folder = dir + "/folder";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::string fifo = dir + "/fifo";
  // Nothing ever writes to this pipe, so a reader that opened it in blocking mode would hang here
  // instead of refusing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::string huge = Make("huge", "");  // past 4 GiB, sparse: beyond what a 32-bit offset holds
  // The length is 4294967297; squeezed into 32 bits it would read as 1 and slip under the 2 MiB
  // limit.
  ASSERT_EQ(truncate64(huge.c_str(), (off64_t{1} << 32) + 1), 0);
  const struct {
    std::string path;
    uint64_t limit;
    const char* cause;
  } cases[] = {
      {dir + "/missing", 100, "No such file"},
      {folder, 100, "is a folder"},
      {fifo, 100, "is not a regular file"},
      {Make("big", std::string(101, 'x')), 100, "larger than the limit of 100 bytes"},
      {Make("big2", std::string(2049, 'x')), 2048, "larger than the limit of 2 KiB"},
      {huge, 2 << 20, "larger than the limit of 2 MiB"},
  };
  for (const auto& c : cases) {
    // Starts with one byte, so the emptiness check below shows that a refusal clears the output.
    std::vector<uint8_t> bytes{1};
    std::string error;
    EXPECT_FALSE(plat::ReadRegularFile(c.path, c.limit, &bytes, &error)) << c.path;
    EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());
  }
}

TEST_F(FileReadTest, FilesUpToTheLimitAreReadWhole) {
  // The limit equals the length each time, so the limit itself is allowed; the empty file is read
  // with a limit of 0.
  for (const std::string& content : {std::string(), std::string("a"), std::string(200000, 'q')}) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(plat::ReadRegularFile(Make("f", content), content.size(), &bytes, &error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  }
}

TEST_F(FileReadTest, SameFileThroughAnotherName) {
  // Both hold the same byte, so equal content alone must not make two files the same.
  std::string a = Make("a", "1"), b = Make("b", "1");
  std::string link = dir + "/link";
  ASSERT_EQ(symlink(a.c_str(), link.c_str()), 0);
  EXPECT_TRUE(plat::SameFile(a, link));
  EXPECT_TRUE(plat::SameFile(a, dir + "/./a"));
  EXPECT_FALSE(plat::SameFile(a, b));
  EXPECT_FALSE(plat::SameFile(a, dir + "/missing"));
}

}  // namespace
