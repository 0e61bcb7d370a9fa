// Fixtures of the feature-model loaders: record schemas of the model-data sections and a helper
// that compiles a small description with them and opens it.
#pragma once

#include "vpd_fixture.h"

#include <string>

namespace modeltest {

// The record forms of the sections the loaders read.
// The device-option record form (option key and display text), for models with a "DeviceOption"
// section.
inline const char* const kDevOptionSchema = R"(
schema devoption 28
  name text  0
  text wtext 8
end
)";

inline const char* const kSchemas = R"(
schema standard 148
  key   text       0
  text  wtext      8
  value i32        12
  text2 char[128]  16
end
schema tray 156
  key   text       0
  text  wtext      8
  value i32        12
  flag  u32        24
  text2 char[128]  28
end
schema numbers 28
  key   text  0
  text  wtext 8
  value i32   12
  a     u32   16
  b     u32   20
  c     u32   24
end
schema colormode 28
  key   text      0
  text  wtext     8
  value i32       12
  flags bytes[10] 16
end
schema resolution 40
  key    text  0
  text   wtext 8
  x      u32   20
  y      u32   24
  z      u32   28
  bits   u32   32
  planes u32   36
end
schema icon 16
  key  text  0
  text wtext 8
  icon u32   12
end
schema alltray 156
  key  text      0
  bin  u32       12
  text char[128] 28
end
schema paper 1136
  key        text      0
  text       wtext     8
  value      i32       16
  width      u32       24
  length     u32       28
  word32     u32       32
  word36     u32       36
  flagA      u32       40
  a0         u32       44
  flagB      u32       124
  b0         u32       128
  c0         u32       136
  c3         u32       148
  d0         u32       152
  e0         u32       272
  flagC      u32       288
  flagD      u32       292
  flagE      u32       296
  alt        wtext     308
  label      char[128] 312
  w440       u32       440
  w448       u32       448
  secondKey  char[32]  452
  second0    u32       484
  second1    u32       488
  second2    u32       492
  secondText char[128] 496
  flagF      u32       624
  f0         u32       628
  country0   u32       700
  country1   u32       704
  country2   u32       708
end
schema outpaper 324
  key   text  0
  text  wtext 8
  value i32   16
  alt   wtext 308
  w312  u32   312
  w320  u32   320
end
schema mediatype 200
  key       text      0
  text      wtext     8
  value     i32       12
  text2     char[128] 28
  secondKey char[32]  156
  flags     bytes[10] 188
end
schema machineentry 160
  key   char[32]  0
  value char[128] 32
end
schema machinegroup 40
  name    char[32]            0
  count   u32                 32
  entries array:machineentry  36
end
schema country 8
  code u32 0
end
schema pair 8
  minimum u32 0
  maximum u32 4
end
)";

// Compiles the schemas and `sections` into a file of the folder and opens it (image path).
class ModelFile {
 public:
  explicit ModelFile(const std::string& sections) {
    path_ = vpdtest::CompileModel(folder_, std::string(kSchemas) + sections);
    file_ = Vpd_OpenFile(vpdtest::Wide(path_).c_str());
    EXPECT_NE(file_, nullptr);
  }
  ~ModelFile() { Vpd_CloseFile(file_); }
  ModelFile(const ModelFile&) = delete;
  ModelFile& operator=(const ModelFile&) = delete;
  VpdFile* get() const { return file_; }

 private:
  vpdtest::TempFolder folder_;
  std::filesystem::path path_;
  VpdFile* file_ = nullptr;
};

}  // namespace modeltest
