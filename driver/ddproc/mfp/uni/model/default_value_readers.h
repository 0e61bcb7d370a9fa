// Default-value readers: the model data's default of one feature.
//
// Every option section of the model data names its default option (the section header's title
// record); every range section carries a default number. These readers fetch that key or number
// and, for a key, translate it into a value through an option list. They write only when they
// find something, so a destination keeps its previous value (the template's built-in default)
// whenever the model data gives none.
#pragma once

#include "option_item.h"

#include <win/types.h>

struct ModelInfo;
struct VpdFile;
struct VpdSectionHeader;

// Longest default key, NUL included; keys of 127 characters or more count as missing.
inline constexpr size_t kDefaultKeyCapacity = 128;
// Units of an option's display text that the word reader copies.
inline constexpr size_t kDefaultTextUnits = 40;

// The key of the section's title record (its default option) into `key` (128 bytes, zeroed first);
// false for a missing or empty key.
bool Dm_ReadDefaultKey(VpdFile* file, const char* section, char* key);
// The same key of a section already opened (its header).
bool Dm_ReadTitleKey(VpdFile* file, const VpdSectionHeader& header, char* key);
// The i32 at byte 12 of the section's title record read as a record of `recordSize` bytes.
bool Dm_ReadOptionDefault(VpdFile* file, const char* section, DWORD recordSize, LONG* value);
// The default number of the section's range record.
bool Dm_ReadRangeDefault(VpdFile* file, const char* section, LONG* value);
// The first item of `list` (up to its first empty key) whose key equals the section's default key
// without regard to case, over the whole string; null when the section, key or item is missing.
BYTE* Dm_FindDefaultItem(VpdFile* file, const char* section, const OptionList& list);

// The default item's value as one byte.
void Dm_DefaultOptionByte(VpdFile* file, const char* section, const OptionList& list, BYTE* out);
// The default item's value as u16 and, when `text` is given, the first 40 units of its display
// text (zero-padded to 40 units, not terminated when the text has 40 or more). 1 when found.
BOOL Dm_DefaultOptionWord(VpdFile* file, const char* section, const OptionList& list, WORD* out,
                          char16_t* text);
// The default item of a 272-byte location list into the private DEVMODE: "OvlForm_Location" into
// the overlay-form location, "Prof_Location" into the five profile-slot locations; any other
// section writes nothing.
void Dm_DefaultLocation(VpdFile* file, const char* section, const OptionList& list, BYTE* privateDevmode);
// When the model enables "PaperArrangement" and has its list: the title record's value (148-byte
// form), when not 0, into the paper-arrangement byte of the private DEVMODE.
void Dm_DefaultPaperArrangement(VpdFile* file, const ModelInfo* model, BYTE* privateDevmode);
