// Media-type lists: the choices of the six tray-paper properties, and the tray-dialog columns.
//
// The paper-source tray-setting dialogs and the print-start communication describe a tray's paper
// by size, orientation, media type, weight, colour and pre-punching. For each property a list of
// the model's choices is built once at attach; each ends with a choice that stands for an unknown
// value, whose text comes from the model data. Three queries tell the tray dialog which optional
// columns (weight, colour, hole) to show.
#pragma once

#include <win/types.h>

#include <cstddef>

struct ModelInfo;
struct VpdFile;

struct MediaListItem {
  DWORD size;  // 176
  char key[32];
  LONG value;
  DWORD reserved;
  WORD kind;
  WORD kindHigh;
  WCHAR text[48];
  char secondKey[32];  // media types only
};
static_assert(sizeof(MediaListItem) == 176 && offsetof(MediaListItem, text) == 48 &&
              offsetof(MediaListItem, secondKey) == 144);

struct MediaLists {
  MediaListItem* sizes;
  MediaListItem* orientations;
  MediaListItem* mediaTypes;
  MediaListItem* weights;
  MediaListItem* colors;
  MediaListItem* holes;
};
static_assert(sizeof(MediaLists) == 24);

// The process-wide lists of the attached model (null when they could not be built).
extern MediaLists* g_MediaLists;

// Builds the six lists; null when an argument is null or an allocation fails.
MediaLists* Media_BuildLists(VpdFile* file, const ModelInfo* model);
// Frees each list and the block; null is ignored.
void Media_FreeLists(MediaLists* lists);
// The display text of `key` in a chained string section; 1 when a non-empty text was found. The
// output (capacity characters) is cleared first; at most capacity - 1 characters are copied.
BOOL Media_LookupText(VpdFile* file, const char* section, const char* key, WCHAR* text, size_t capacity);

DWORD Mdl_TrayWeightEnabled(const ModelInfo* model);
DWORD Mdl_TrayColorEnabled(const ModelInfo* model);
DWORD Mdl_TrayHoleEnabled(const ModelInfo* model);
