// Built-in option lists: the fixed option vocabulary of the features.
//
// The lists are held as data: one table of rows, where a list row opens a list (its name and item
// form) and the option rows that follow give its keys, values, display texts and extras; a run row
// stands for consecutive keys made from a format and consecutive values. The on/off features are a
// second table of names, each with the two items "<name>OFF" 0 and "<name>ON" 1. From these tables
// the library materialises the item bytes of every list once; attach restores them (the display
// texts that the load writes into the colour lists are reset with them), so each attach starts from
// the built-in contents.
#pragma once

#include "option_item.h"

#include <win/types.h>

#include <cstddef>
#include <span>

// How the three twin keys of a colour-profile option are made.
enum class ProfileTwins : BYTE {
  kNone,
  kPerObject,  // "ColAdj_x" stands for "Text_x", "Img_x", "Graph_x"
  kShared,     // all three twins are the key without "ColAdj_"
};

struct BuiltinRow {
  enum Kind : BYTE { kList, kOption, kRun, kExtraList } kind;
  // kList / kExtraList: the list's name; kOption: the key; kRun: a key format with one %d.
  const char* key;
  // kList: the item form; kOption / kRun: the (first) value.
  LONG value;
  // kOption: display text (null = empty).
  const char16_t* text;
  // 146-byte form: extra word; 145-byte form: flag; 241-byte form: downloaded flag.
  WORD extra;
  // kRun: first and last number put into the key format.
  DWORD firstNumber;
  DWORD lastNumber;
  // kList of the 241-byte form: twin rule and the shared twin keys of downloaded profiles.
  ProfileTwins twins;
  const char* dlTwins[3];
};

// The rows of every list with items of its own (feature lists and the extra lists that stand
// outside the feature table: the device-printed cover lists and the short RGB profile lists).
std::span<const BuiltinRow> Opt_BuiltinRows();
// The features whose list is the on/off pair.
std::span<const char* const> Opt_OnOffFeatures();

// Names of the lists that are not features.
inline constexpr const char* kFrontCoverDeviceList = "FrontCover_op_PJL";
inline constexpr const char* kBackCoverDeviceList = "BackCover_op_PJL";
inline constexpr const char* kTextRgbShortList = "Text_RGBProf_Short";
inline constexpr const char* kImageRgbShortList = "Img_RGBProf_Short";
inline constexpr const char* kGraphicsRgbShortList = "Graph_RGBProf_Short";

// The materialised list of a name (a feature with a built-in list, an on/off feature or one of the
// extra lists), or null. The bytes live as long as the process.
BYTE* Opt_BuiltinList(const char* name);
// Rewrites every built-in list from the tables (undoing display texts written since).
void Opt_RestoreBuiltinLists();
