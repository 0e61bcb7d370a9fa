// The input-tray table and the tray-key lists.
//
// A built-in table of the paper sources the printer family can have: each row gives a tray's key,
// its paper-bin number and, per paper-source column (front cover, back cover, separator page,
// transparency interleave, post-inserter front and back cover, per-page paper source), the option
// key under which that column offers the tray. The load writes the model's bins and tray texts
// into the table ("ALL_InTray"); the table is restored to its built-in contents at the start of
// every attach. The seven tray-key lists of the ModelInfo translate a column's option keys into
// bins through it.
#pragma once

#include "model_list.h"

#include <win/types.h>

struct ModelInfo;
struct VpdFile;

#pragma pack(push, 1)
struct InputTrayRow {
  char key[32];
  SHORT bin;
  char text[128];  // not terminated when the text fills all 128 bytes
  char columnKeys[7][32];
};
#pragma pack(pop)
static_assert(sizeof(InputTrayRow) == 386);

inline constexpr size_t kInputTrayRows = 11;
inline constexpr size_t kTrayColumns = 7;
// Item size of the tray-key lists.
inline constexpr DWORD kTrayKeyItemSize = 144;

// The process-wide table: kInputTrayRows rows and an all-zero terminator row.
InputTrayRow* Tray_Table();
void Tray_RestoreTable();
// The automatic tray's bin (the first row's).
LONG Tray_AutoBin();

// Column index (0..6) of a column section name, or -1.
int Tray_ColumnOfSection(const char* section);
// The bin of the first row whose key in the column equals the option key; 1 when found.
BOOL Tray_FindBinByColumn(const char* columnSection, const char* optionKey, LONG* value);
// Stores the low 16 bits of the bin and at most 128 bytes of the text into the row of the key.
void Tray_SetFromModelData(const char* trayKey, DWORD bin, const char* text128);
// Builds the tray-key list of one column from its section into the ModelInfo.
void Tray_LoadKeyList(VpdFile* file, ModelInfo& model, int column);
// The bin of the column's default option (the key of the section's title record); 1 when found.
BOOL Tray_DefaultBinForColumn(VpdFile* file, const char* columnSection, LONG* value);
// Fills the ten per-tray slots of the private DEVMODE template from the model's InTray list.
void Tray_FillDevmodeTraySlots(const ModelInfo& model, BYTE* privateDevmodeTemplate);

// A tray text read within its 128-byte field, terminated.
void Tray_CopyText(const InputTrayRow& row, char* dst, size_t capacity);

// The column sections, in column order, and the ModelInfo list each fills.
struct TrayColumn {
  const char* section;
  ModelList ModelInfo::*list;
  DWORD listBit;
};
extern const TrayColumn kTrayColumnTable[kTrayColumns];
