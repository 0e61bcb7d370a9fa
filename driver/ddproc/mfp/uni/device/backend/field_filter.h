// The character rules of the driver's edit fields: which characters a field keeps. The table
// has one row per edit field of the dialogs (40 rows: a field name, the dialog control id and the
// field's rules); the back ends filter texts that come from the user's stored settings through it
// before the dialogs show them.
#pragma once

#include <win/types.h>

enum class FieldRule : BYTE {
  kNone,            // no rules: the filter cannot run
  kDigits,          // decimal digits
  kDigitsLetters,   // ASCII digits and letters
  kPrintable,       // printable characters without the path and wildcard ones \ / : * ? " < > |
};

struct EditFieldRow {
  char name[64];
  DWORD controlId;
  FieldRule rule;
};
constexpr DWORD kEditFieldRows = 40;
extern const EditFieldRow kEditFields[kEditFieldRows];

// Removes from `text` (wide, terminated, at most `capacity` units) the characters the field's
// rules do not allow, and keeps an ANSI copy in `ansi` (`ansiBytes`, terminated; may be null).
// 1 when the filter ran (the field has a row with rules), with *removed set when characters went;
// 0 when it cannot run (no such field, or no rules).
DWORD Fld_FilterText(const char* fieldName, char16_t* text, size_t capacity, char* ansi, size_t ansiBytes,
                     DWORD* removed);
