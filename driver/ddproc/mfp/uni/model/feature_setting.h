// The "FeatureSetting" section: the model's switches and variants.
//
// The section holds 64-byte entries {char key[32]; char value[32]}. Every known key has one or
// more rows in a table {key, field, default, rule}; a small interpreter applies a row's rule to an
// entry's value. Reading goes in three steps: every switch field first receives its default, then
// the entries are applied in file order (a key that occurs twice: the later entry wins; rules that
// look at other fields see the values read so far), and finally `FixUserNamePassword` is cleared
// when no bit of `FixUserNamePasswordTargetAuth` is set.
//
// The same 64-byte entry form serves the other keyed sections ("DevInfo", "PaperSizeFigure" and
// the "MyTab_" keys of "FeatureSetting"), read through Mdl_ForEachSetting.
#pragma once

#include <win/types.h>

#include <functional>

struct ModelInfo;
struct VpdFile;

// The three steps, one by one (Mdl_ReadFeatureSettings runs them on the file's section).
void Mdl_WriteFeatureDefaults(ModelInfo& model);
// Applies one entry. Key and value are fixed 32-byte fields that need not be terminated. False
// when the table does not know the key (the entry changes nothing then).
bool Mdl_ApplyFeatureSetting(ModelInfo& model, const char* key, const char* value);
void Mdl_FinishFeatureSettings(ModelInfo& model);

// Defaults, then the section's entries in file order, then the clean-up. A null file or a missing
// section leaves the defaults. An entry whose key the switch table does not know goes to
// `otherKey` when one is given (the ModelInfo builder reads the tab permissions of the same
// section with it, so the section is walked once).
void Mdl_ReadFeatureSettings(VpdFile* file, ModelInfo& model,
                             const std::function<void(const char* key, const char* value)>& otherKey = nullptr);

// Calls `apply` with the terminated key and value of every 64-byte entry of a keyed section, in
// file order; an entry count that the file cannot hold is cut to what it holds.
void Mdl_ForEachSetting(VpdFile* file, const char* section,
                        const std::function<void(const char* key, const char* value)>& apply);

// Calls `visit` once per numeric field of the key table, in table order, with the field's key and
// its value in the block (for readers that list the model's switches, such as the inspector).
void Mdl_ForEachFeatureField(const ModelInfo& model,
                             const std::function<void(const char* key, DWORD value)>& visit);

// The n from 1 to 255 for which the text equals the format (one %d, no leading zeros) filled
// with n, compared without regard to case as whole strings; 0 when there is none.
DWORD Mdl_ParseFormatNumber(const char* text, const char* format);
// "TYPE" followed by n.
inline DWORD Mdl_ParseTypeNumber(const char* text) { return Mdl_ParseFormatNumber(text, "TYPE%d"); }
// 1 when the text is not empty and every character lies from 0x20 to 0x7E.
BOOL Mdl_IsPrintableText(const char* text);
// Decimal reading as the C library's atoi reads (blanks, sign, digits), but saturating at the
// limits of a 32-bit signed number instead of overflowing.
LONG Mdl_ParseIntSaturating(const char* text);
