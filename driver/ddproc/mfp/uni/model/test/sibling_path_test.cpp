// Sibling paths: the module path's last component is replaced; a path that does not fit is
// refused rather than cut.
#include "sibling_path.h"

#include <win/text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Both slash and backslash count as separators, and a module name without one is refused because
// it gives no folder.
TEST(SiblingPath, ReplacesTheLastComponent) {
  // The sibling name has 12 characters. 247 + 12 is 259, which with the terminator fills MAX_PATH
  // exactly; 250 + 12 is 262 and too long, although the module path itself, at 255, would fit.
  const std::u16string folder250 = u"/" + std::u16string(248, u'f') + u"/";  // 250 characters
  const std::u16string folder247 = u"/" + std::u16string(245, u'f') + u"/";  // 247 characters
  struct Case {
    std::u16string module;
    BOOL result;
    std::u16string path;
  } cases[] = {
      {u"/opt/driver/VLDRPROC.DLL", TRUE, u"/opt/driver/VLDRMODS.DLL"},
      {u"/opt/driver/renamed-proc.so", TRUE, u"/opt/driver/VLDRMODS.DLL"},
      {u"/VLDRPROC.DLL", TRUE, u"/VLDRMODS.DLL"},
      {u"C:\\Windows\\System32\\spool\\VLDRPROC.DLL", TRUE, u"C:\\Windows\\System32\\spool\\VLDRMODS.DLL"},
      {u"VLDRPROC.DLL", FALSE, u""},
      {u"", FALSE, u""},
      {folder247 + u"VLDRPROC.DLL", TRUE, folder247 + u"VLDRMODS.DLL"},  // 259 characters
      {folder250 + u"A.DLL", FALSE, u""},                               // would need 262
  };
  for (const Case& c : cases) {
    WCHAR dest[MAX_PATH];
    // The marker shows that a refused path leaves an empty string and not the old contents.
    dest[0] = u'x';
    EXPECT_EQ(Mod_BuildSiblingPathFrom(dest, c.module.c_str(), u"VLDRMODS.DLL"), c.result) << win::Utf16ToUtf8(c.module);
    EXPECT_EQ(std::u16string(dest), c.path) << win::Utf16ToUtf8(c.module);
    // A null destination just asks whether the path would fit, with the same answer.
    EXPECT_EQ(Mod_BuildSiblingPathFrom(nullptr, c.module.c_str(), u"VLDRMODS.DLL"), c.result);
  }
  WCHAR dest[MAX_PATH];
  EXPECT_FALSE(Mod_BuildSiblingPathFrom(dest, u"/opt/VLDRPROC.DLL", u""));
  EXPECT_FALSE(Mod_BuildSiblingPathFrom(dest, nullptr, u"VLDRMODS.DLL"));
}

}  // namespace
