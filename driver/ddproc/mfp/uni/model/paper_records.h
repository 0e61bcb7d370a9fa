// Paper and media records: paper sizes, output paper sizes and media types of the model.
//
// The three richest lists of the model data. Each record begins with the option head and holds
// display names, dimensions in the private DEVMODE's unit, per-size blocks of numbers and, for
// papers, the locale countries whose default paper it is. They are read from the "PaperSize"
// (1136-byte file records), "OutPaperSize" (324) and "MediaType2" (200) sections into arrays of
// the ModelInfo; their layouts are fixed and pinned here.
#pragma once

#include "model_list.h"

#include <win/types.h>

#include <cstddef>

struct ModelInfo;
struct VpdFile;

struct OptionHead {
  DWORD size;
  char key[32];
  LONG value;
  DWORD reserved;
  WORD kind;
  WORD kindHigh;
};
static_assert(sizeof(OptionHead) == 48);

struct PaperRecord {
  OptionHead head;
  WCHAR displayName[48];
  WCHAR displayName2[48];
  WCHAR alternativeName[48];
  WCHAR alternativeName2[48];
  char text[128];
  DWORD width;   // in the unit of the private DEVMODE's paper size fields
  DWORD length;
  DWORD flagA;
  DWORD blockA[18];
  DWORD flagB;
  DWORD blockB[2];
  DWORD blockC[4];
  DWORD blockD[30];
  DWORD blockE[4];
  DWORD flagC;
  DWORD flagD;
  DWORD flagE;
  DWORD word440;
  DWORD word448;
  DWORD secondSizeFlag;
  char secondKey[32];
  DWORD secondSizeWords[3];
  char secondText[128];
  DWORD flagF;
  DWORD blockF[18];
  DWORD countryCodes[47];  // 0 ends the list early
};
static_assert(sizeof(PaperRecord) == 1268);
static_assert(offsetof(PaperRecord, displayName) == 48 && offsetof(PaperRecord, alternativeName) == 240 &&
              offsetof(PaperRecord, text) == 432 && offsetof(PaperRecord, width) == 560 &&
              offsetof(PaperRecord, flagA) == 568 && offsetof(PaperRecord, blockA) == 572 &&
              offsetof(PaperRecord, flagB) == 644 && offsetof(PaperRecord, blockB) == 648 &&
              offsetof(PaperRecord, blockC) == 656 && offsetof(PaperRecord, blockD) == 672 &&
              offsetof(PaperRecord, blockE) == 792 && offsetof(PaperRecord, flagC) == 808 &&
              offsetof(PaperRecord, word440) == 820 && offsetof(PaperRecord, secondSizeFlag) == 828 &&
              offsetof(PaperRecord, secondKey) == 832 && offsetof(PaperRecord, secondSizeWords) == 864 &&
              offsetof(PaperRecord, secondText) == 876 && offsetof(PaperRecord, flagF) == 1004 &&
              offsetof(PaperRecord, blockF) == 1008 && offsetof(PaperRecord, countryCodes) == 1080);

struct OutputPaperRecord {
  OptionHead head;
  WCHAR displayName[48];
  WCHAR displayName2[48];
  WCHAR alternativeName[48];
  WCHAR alternativeName2[48];
  DWORD word312;
  DWORD word320;
};
static_assert(sizeof(OutputPaperRecord) == 440 && offsetof(OutputPaperRecord, word312) == 432);

struct MediaTypeRecord {
  OptionHead head;
  WCHAR displayName[32];
  char text2[128];
  char secondKey[32];
  DWORD flags[10][4];
};
static_assert(sizeof(MediaTypeRecord) == 432 && offsetof(MediaTypeRecord, text2) == 112 &&
              offsetof(MediaTypeRecord, secondKey) == 240 && offsetof(MediaTypeRecord, flags) == 272);

// Sizes of the file records.
inline constexpr DWORD kPaperFileRecordSize = 1136;
inline constexpr DWORD kOutputPaperFileRecordSize = 324;
inline constexpr DWORD kMediaTypeFileRecordSize = 200;

// The three loaders, run by the ModelInfo builder in this order.
void Mdl_LoadPaperSizes(VpdFile* file, ModelInfo& model);
void Mdl_LoadOutputPaperSizes(VpdFile* file, ModelInfo& model);
void Mdl_LoadMediaTypes(VpdFile* file, ModelInfo& model);

// The "PaperSize" record with the wanted key (whole, without regard to case), or the default
// paper's record (the section's title-record offset) without a key or when none matches. 1, or 0
// when the section is absent. `fileRecord` (1136 bytes) may be null.
BOOL Mdl_ReadPaperRecord(VpdFile* file, const char* wantedKey, LONG* value, BYTE* fileRecord);
// The default paper's value when above 0, else -1 (also without the section).
LONG Mdl_GetDefaultPaperValue(VpdFile* file);

// Lookups in the model's lists.
const PaperRecord* Mdl_FindPaperByValue(const ModelInfo& model, LONG value);
const PaperRecord* Mdl_FindPaperByKey(const ModelInfo& model, const char* key);
const MediaTypeRecord* Mdl_FindMediaTypeByKey(const ModelInfo& model, const char* key);
