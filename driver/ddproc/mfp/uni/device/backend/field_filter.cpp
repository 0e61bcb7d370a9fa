// The edit fields' character rules (field_filter.h).
#include "backend/field_filter.h"

#include <win/text.h>

#include <cstring>

// Control ids as the dialogs' templates give them; the rules are this program's.
const EditFieldRow kEditFields[kEditFieldRows] = {
    {"Paper_Name", 1101, FieldRule::kPrintable},
    {"UserPaper_Width", 1102, FieldRule::kDigits},
    {"UserPaper_Length", 1103, FieldRule::kDigits},
    {"Copies", 1104, FieldRule::kDigits},
    {"SecurePrintId", 1105, FieldRule::kDigitsLetters},
    {"SecPassword", 1106, FieldRule::kDigits},
    {"BoxFileName", 1107, FieldRule::kPrintable},
    {"BoxNum", 1108, FieldRule::kDigits},
    {"BoxPassword", 1109, FieldRule::kDigitsLetters},
    {"UserName", 1110, FieldRule::kPrintable},
    {"UserPassword", 1111, FieldRule::kPrintable},
    {"DepartmentName", 1112, FieldRule::kDigitsLetters},
    {"DepartmentPassword", 1113, FieldRule::kDigitsLetters},
    {"RecipientUserName", 1114, FieldRule::kPrintable},
    {"PassCopyPassword", 1115, FieldRule::kDigitsLetters},
    {"WatermarkText", 1116, FieldRule::kNone},
    {"WatermarkSize", 1117, FieldRule::kDigits},
    {"WatermarkAngle", 1118, FieldRule::kDigits},
    {"HeaderText", 1119, FieldRule::kNone},
    {"FooterText", 1120, FieldRule::kNone},
    {"NumberingStart", 1121, FieldRule::kDigits},
    {"Margin_Top", 1122, FieldRule::kDigits},
    {"Margin_Bottom", 1123, FieldRule::kDigits},
    {"Margin_Left", 1124, FieldRule::kDigits},
    {"Margin_Right", 1125, FieldRule::kDigits},
    {"Shift_Width", 1126, FieldRule::kDigits},
    {"Shift_Length", 1127, FieldRule::kDigits},
    {"FaxNumber", 1128, FieldRule::kDigits},
    {"FaxSubAddress", 1129, FieldRule::kDigits},
    {"FaxName", 1130, FieldRule::kPrintable},
    {"EmailAddress", 1131, FieldRule::kPrintable},
    {"OverlayFileName", 1132, FieldRule::kPrintable},
    {"ExpenseCode", 1133, FieldRule::kDigitsLetters},
    {"ExpenseCodePassword", 1134, FieldRule::kDigitsLetters},
    {"TreeDomainName", 1135, FieldRule::kPrintable},
    {"DocumentName", 1136, FieldRule::kPrintable},
    {"SnmpReadCommunityName", 1137, FieldRule::kPrintable},
    {"TSRADriverUserPassword", 1138, FieldRule::kPrintable},
    {"CustomMediaNameEdit", 1139, FieldRule::kPrintable},
    {"MacAddress", 1140, FieldRule::kDigitsLetters},
};

namespace {

bool Allowed(FieldRule rule, char16_t c) {
  const bool digit = c >= u'0' && c <= u'9';
  const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  switch (rule) {
    case FieldRule::kDigits: return digit;
    case FieldRule::kDigitsLetters: return digit || letter;
    case FieldRule::kPrintable:
      return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !std::strchr("\\/:*?\"<>|", c < 0x80 ? static_cast<int>(c) : 1);
    case FieldRule::kNone: return true;
  }
  return true;
}

}  // namespace

DWORD Fld_FilterText(const char* fieldName, char16_t* text, size_t capacity, char* ansi, size_t ansiBytes,
                     DWORD* removed) {
  if (removed) *removed = 0;
  if (!fieldName || !text || capacity == 0) return 0;
  const EditFieldRow* row = nullptr;
  for (const EditFieldRow& r : kEditFields)
    if (std::strncmp(r.name, fieldName, sizeof r.name) == 0) row = &r;
  if (!row || row->rule == FieldRule::kNone) return 0;
  size_t out = 0;
  for (size_t i = 0; i < capacity && text[i]; ++i) {
    if (Allowed(row->rule, text[i])) text[out++] = text[i];
    else if (removed) *removed = 1;
  }
  for (size_t i = out; i < capacity && text[i]; ++i) text[i] = 0;
  text[out < capacity ? out : capacity - 1] = 0;
  if (ansi && ansiBytes) {
    std::memset(ansi, 0, ansiBytes);
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(out < capacity ? out : capacity - 1), ansi,
                        static_cast<int>(ansiBytes - 1), nullptr, nullptr);
  }
  return 1;
}
