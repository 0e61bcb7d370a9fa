// vpdc refuses descriptions it cannot compile faithfully, naming the line, and writes nothing.
#include <gtest/gtest.h>

#include <random>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string errors;
  bool wrote;
};

Outcome Compile(const std::string& description) {
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path() / ("vpdc-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++serial));
  fs::create_directories(dir);
  std::ofstream(dir / "model.txt", std::ios::binary) << description;
  const char* bin = std::getenv("VLDR_BIN_DIR");
  std::string command = "'" + (fs::path(bin ? bin : ".") / "vpdc").string() + "' '" + (dir / "model.txt").string() +
                        "' -o '" + (dir / "out.vpd").string() + "' 2> '" + (dir / "errors.txt").string() + "'";
  Outcome o{std::system(command.c_str()), {}, fs::exists(dir / "out.vpd")};
  std::stringstream errors;
  errors << std::ifstream(dir / "errors.txt").rdbuf();
  o.errors = errors.str();
  fs::remove_all(dir);
  return o;
}

TEST(Vpdc, RefusesWhatItCannotWriteFaithfully) {
  struct Case {
    const char* what;
    const char* description;
    const char* message;
  } cases[] = {
      {"section name longer than 31", "section ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\nend\n", ":1: section name"},
      {"text too long for its field", "section F\n list setting\n row KeyThatIsLongerThanThirtyTwoCharacters x\nend\n", ":3: text does not fit"},
      {"number out of range", "schema s 4\n v u8 0\nend\nsection S\n records s\n row 256\nend\n", ":6: value 256"},
      {"field outside the record", "schema s 4\n v u32 2\nend\n", ":2: field v lies outside"},
      {"unknown schema", "section S\n records nothing\nend\n", ":2: unknown schema"},
      {"unknown field", "section S\n list setting\n row colour=red\nend\n", ":3: schema setting has no field"},
      {"too many values", "section S\n list setting\n row a b c\nend\n", ":3: more values"},
      {"8-bit text outside Latin-1", "section S\n string \"\\u0416\"\nend\n", ":2: 8-bit text cannot hold"},
      {"missing end", "section S\n string a\n", "has no 'end'"},
      {"rows in a strings section", "section S\n row 1\nend\n", "needs a record kind"},
      {"unterminated text", "section S\n string \"abc\nend\n", ":2: unterminated text"},
  };
  for (const Case& c : cases) {
    Outcome o = Compile(c.description);
    EXPECT_NE(o.status, 0) << c.what;
    EXPECT_FALSE(o.wrote) << c.what;
    EXPECT_NE(o.errors.find(c.message), std::string::npos) << c.what << ": " << o.errors;
  }
  Outcome ok = Compile("# a model with one empty section\nsection Empty\nend\n");
  // Every white-space character separates words (a vertical tab or form feed once made the
  // reader stand still and grow without end).
  Outcome blanks = Compile("section\vEmpty\f\nend\n");
  EXPECT_EQ(blanks.status, 0) << blanks.errors;
  EXPECT_EQ(ok.status, 0) << ok.errors;
  EXPECT_TRUE(ok.wrote);
}

// What vpdc reads must be a description file; the description itself is never overwritten.
TEST(Vpdc, RefusesInputsThatAreNoDescriptionFile) {
  const fs::path dir = fs::temp_directory_path() / ("vpdc-input-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "folder");
  const std::string text = "section Empty\nend\n";
  std::ofstream(dir / "model.txt", std::ios::binary) << text;
  const char* bin = std::getenv("VLDR_BIN_DIR");
  const std::string vpdc = "'" + (fs::path(bin ? bin : ".") / "vpdc").string() + "' ";
  const struct {
    fs::path input, output;
    std::string message;
  } cases[] = {
      {dir / "folder", dir / "out.vpd", "is a folder"},
      {dir / "model.txt", dir / "model.txt", "is the description itself"},
      {dir / "model.txt", dir / "." / "model.txt", "is the description itself"},
      {dir / "model.txt", dir / "folder", "output " + (dir / "folder").string() + " is a folder"},
  };
  // A file that happens to bear the name of the temporary file is left alone.
  std::ofstream(dir / "out.vpd.tmp") << "kept";
  std::string compile = vpdc + "'" + (dir / "model.txt").string() + "' -o '" + (dir / "out.vpd").string() + "'";
  EXPECT_EQ(std::system(compile.c_str()), 0);
  std::stringstream kept;
  kept << std::ifstream(dir / "out.vpd.tmp").rdbuf();
  EXPECT_EQ(kept.str(), "kept");
  EXPECT_FALSE(fs::exists(dir / "out.vpd.tmp1"));
  fs::remove(dir / "out.vpd");
  for (const auto& c : cases) {
    std::string command = vpdc + "'" + c.input.string() + "' -o '" + c.output.string() + "' 2> '" + (dir / "err").string() + "'";
    EXPECT_NE(std::system(command.c_str()), 0) << c.input;
    std::stringstream errors, kept;
    errors << std::ifstream(dir / "err").rdbuf();
    EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
    EXPECT_FALSE(fs::exists(dir / "out.vpd"));
    kept << std::ifstream(dir / "model.txt").rdbuf();
    EXPECT_EQ(kept.str(), text);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
  }
  fs::remove_all(dir);
}

}  // namespace
