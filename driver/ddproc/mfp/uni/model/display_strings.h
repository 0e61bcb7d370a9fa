// The display texts of the dialogs: three built-in tables whose rows the model data fills.
//
// The common table ("Property_0"), the colour-setting table ("Dlg_ColorSetting") and the
// tray-setting table ("Dlg_PaperSourceTraySetting") fix each row's key and control ids; the
// loader fills only their texts. The tray-setting texts also name the seven column captions of
// the tray dialog's media list. The dialogs hand these tables to the sibling user-interface
// module.
#pragma once

#include <win/types.h>

#include <cstddef>

struct VpdFile;

struct DisplayStringRecord {
  LONG ids[15];   // the first is the control that shows the text (-1: none); the first row lists dialogs
  WCHAR text[64];
  char key[32];   // empty ends the table
};
static_assert(sizeof(DisplayStringRecord) == 220 && offsetof(DisplayStringRecord, text) == 60 &&
              offsetof(DisplayStringRecord, key) == 188);

struct MediaColumnCaption {
  WCHAR text[48];
  char key[32];  // empty ends the list
};
static_assert(sizeof(MediaColumnCaption) == 128);

enum class DisplayTable { Common, ColorSetting, TraySetting };

// The table (its rows and the empty row that ends it).
DisplayStringRecord* Mdl_DisplayTable(DisplayTable which);
MediaColumnCaption* Mdl_MediaColumnCaptions();
// Puts every table and caption back to its built-in contents (start of attach).
void Mdl_RestoreDisplayStrings();

// Fills the texts of `table` from the string records of `section`: 1 when the section exists
// (even with no records), else 0. Texts are cut to the 64-unit field.
BOOL Mdl_LoadDisplayStrings(VpdFile* file, const char* section, DisplayStringRecord* table);
// Copies the text of every tray-setting row without a control (first id -1) into the caption of
// the same key (case-sensitive); captions are cut to 47 units and a terminator.
void Mdl_ApplyMediaColumnCaptions();
