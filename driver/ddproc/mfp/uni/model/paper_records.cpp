// Paper and media records: the three loaders and the "PaperSize" section readers.
#include "paper_records.h"

#include "model_info.h"
#include "option_item.h"
#include "vpd_file.h"

#include <win/text.h>

#include <cstring>

namespace {

// Offsets inside the file records.
namespace paper_file {
constexpr size_t kKey = 0, kText = 8, kValue = 16, kWidth = 24, kLength = 28, kWord32 = 32,
                 kWord36 = 36, kFlagA = 40, kBlockA = 44, kFlagB = 124, kBlockB = 128,
                 kBlockC = 136, kBlockD = 152, kBlockE = 272, kFlagC = 288, kFlagD = 292,
                 kFlagE = 296, kAlternative = 308, kTextField = 312, kWord440 = 440,
                 kWord448 = 448, kSecondKey = 452, kSecondWords = 484, kSecondText = 496,
                 kFlagF = 624, kBlockF = 628, kCountries = 700;
}
namespace output_file {
constexpr size_t kKey = 0, kText = 8, kValue = 16, kAlternative = 308, kWord312 = 312, kWord320 = 320;
}
namespace media_file {
constexpr size_t kKey = 0, kText = 8, kValue = 12, kText2 = 28, kSecondKey = 156, kFlags = 188;
}

DWORD U32(const BYTE* record, size_t offset) { return Opt_GetU32(record, offset); }

void Words(DWORD* dst, const BYTE* record, size_t offset, size_t count) {
  for (size_t i = 0; i < count; ++i) dst[i] = U32(record, offset + 4 * i);
}

void Head(OptionHead& head, DWORD size, VpdFile* file, DWORD keyOffset, LONG value) {
  head.size = size;
  if (keyOffset) Vpd_ReadText(file, keyOffset, head.key, sizeof head.key);
  head.value = value;
  head.kind = kOptionKind;
}

void Wide(VpdFile* file, DWORD offset, WCHAR* dst, size_t chars) {
  if (offset) Vpd_ReadWideTextToField(file, offset, reinterpret_cast<BYTE*>(dst), chars);
}

// A char field of the file record copied into a field of the same width, terminated.
void Chars(char* dst, size_t field, const BYTE* record, size_t offset) {
  Opt_GetChars(record, offset, field, dst, field);
}

// Opens an indexed section and allocates its list; false when absent, refused or unallocated.
bool OpenList(VpdFile* file, const char* section, DWORD itemSize, ModelList& list,
              VpdSectionHeader& header) {
  if (!file || !Vpd_OpenSectionHeader(file, section, &header)) return false;
  if (!Mdl_CountFitsIndex(file, header)) return false;
  return Mdl_AllocList(list, header.count, itemSize);
}

DWORD RecordOffset(VpdFile* file, const VpdSectionHeader& header, DWORD i) {
  return Vpd_U32At(file, header.indexOffset + 4 * i);
}


void FillPaper(VpdFile* file, const BYTE* r, PaperRecord& p, ModelInfo& model) {
  using namespace paper_file;
  Head(p.head, sizeof(PaperRecord), file, U32(r, kKey), static_cast<LONG>(U32(r, kValue)));
  Wide(file, U32(r, kText), p.displayName, 48);
  std::memcpy(p.displayName2, p.displayName, sizeof p.displayName);
  Wide(file, U32(r, kAlternative), p.alternativeName, 48);
  std::memcpy(p.alternativeName2, p.alternativeName, sizeof p.alternativeName);
  p.width = U32(r, kWidth);
  p.length = U32(r, kLength);
  if (Vpd_TextEqualNoCase(p.head.key, "UserPaper")) {
    CustomPaperInfo& c = model.CustomPaper;
    c.width = p.width;
    c.word32 = U32(r, kWord32);
    c.length = p.length;
    c.word36 = U32(r, kWord36);
    if (U32(r, kFlagC)) Words(c.blockC, r, kBlockC, 4);
    if (U32(r, kFlagD)) Words(c.blockD, r, kBlockD, 30);
    if (U32(r, kFlagE)) Words(c.blockE, r, kBlockE, 4);
  }
  p.flagA = U32(r, kFlagA);
  if (p.flagA) Words(p.blockA, r, kBlockA, 18);
  p.flagB = U32(r, kFlagB);
  if (p.flagB) Words(p.blockB, r, kBlockB, 2);
  p.flagC = U32(r, kFlagC);
  p.flagD = U32(r, kFlagD);
  p.flagE = U32(r, kFlagE);
  if (p.flagC) Words(p.blockC, r, kBlockC, 4);
  if (p.flagD) Words(p.blockD, r, kBlockD, 30);
  if (p.flagE) Words(p.blockE, r, kBlockE, 4);
  Chars(p.text, sizeof p.text, r, kTextField);
  p.word440 = U32(r, kWord440);
  p.word448 = U32(r, kWord448);
  Chars(p.secondKey, sizeof p.secondKey, r, kSecondKey);
  Words(p.secondSizeWords, r, kSecondWords, 3);
  Chars(p.secondText, sizeof p.secondText, r, kSecondText);
  p.flagF = U32(r, kFlagF);
  if (p.flagF) Words(p.blockF, r, kBlockF, 18);
  std::memset(p.countryCodes, 0, sizeof p.countryCodes);
  for (size_t i = 0; i < 47; ++i) {
    p.countryCodes[i] = U32(r, kCountries + 4 * i);
    if (!p.countryCodes[i]) break;
  }
  p.secondSizeFlag = p.secondKey[0] && p.secondSizeWords[0] && p.secondText[0];
}

}  // namespace

void Mdl_LoadPaperSizes(VpdFile* file, ModelInfo& model) {
  VpdSectionHeader header{};
  ModelList& list = model.PaperSizeList;
  if (!OpenList(file, "PaperSize", sizeof(PaperRecord), list, header)) return;
  auto* papers = reinterpret_cast<PaperRecord*>(list.items);
  BYTE buffer[kPaperFileRecordSize];
  for (DWORD i = 0; i < header.count; ++i)
    FillPaper(file, Vpd_RecordOrZerosAt(file, RecordOffset(file, header, i), sizeof buffer, buffer), papers[i], model);
  papers[header.count].head.size = sizeof(PaperRecord);
}

void Mdl_LoadOutputPaperSizes(VpdFile* file, ModelInfo& model) {
  using namespace output_file;
  VpdSectionHeader header{};
  ModelList& list = model.OutPaperSizeList;
  if (!OpenList(file, "OutPaperSize", sizeof(OutputPaperRecord), list, header)) return;
  auto* papers = reinterpret_cast<OutputPaperRecord*>(list.items);
  BYTE buffer[kOutputPaperFileRecordSize];
  for (DWORD i = 0; i < header.count; ++i) {
    const BYTE* r = Vpd_RecordOrZerosAt(file, RecordOffset(file, header, i), sizeof buffer, buffer);
    OutputPaperRecord& p = papers[i];
    Head(p.head, sizeof p, file, U32(r, kKey), static_cast<LONG>(U32(r, kValue)));
    Wide(file, U32(r, kText), p.displayName, 48);
    std::memcpy(p.displayName2, p.displayName, sizeof p.displayName);
    Wide(file, U32(r, kAlternative), p.alternativeName, 48);
    std::memcpy(p.alternativeName2, p.alternativeName, sizeof p.alternativeName);
    p.word312 = U32(r, kWord312);
    p.word320 = U32(r, kWord320);
  }
  papers[header.count].head.size = sizeof(OutputPaperRecord);
}

void Mdl_LoadMediaTypes(VpdFile* file, ModelInfo& model) {
  using namespace media_file;
  VpdSectionHeader header{};
  ModelList& list = model.MediaTypeList;
  if (!OpenList(file, "MediaType2", sizeof(MediaTypeRecord), list, header)) return;
  auto* media = reinterpret_cast<MediaTypeRecord*>(list.items);
  BYTE buffer[kMediaTypeFileRecordSize];
  DWORD i = 0;
  for (; i < header.count; ++i) {
    DWORD at = RecordOffset(file, header, i);
    if (!at) break;
    const BYTE* r = Vpd_RecordOrZerosAt(file, at, sizeof buffer, buffer);
    if (!U32(r, kKey)) break;
    MediaTypeRecord& m = media[i];
    Head(m.head, sizeof m, file, U32(r, kKey), static_cast<LONG>(U32(r, kValue)));
    Wide(file, U32(r, kText), m.displayName, 32);
    Chars(m.text2, sizeof m.text2, r, kText2);
    Chars(m.secondKey, sizeof m.secondKey, r, kSecondKey);
    for (int j = 0; j < 10; ++j)
      for (int bit = 0; bit < 4; ++bit) m.flags[j][bit] = (r[kFlags + j] >> bit) & 1;
  }
  media[i].head.size = sizeof(MediaTypeRecord);
}

BOOL Mdl_ReadPaperRecord(VpdFile* file, const char* wantedKey, LONG* value, BYTE* fileRecord) {
  VpdSectionHeader header{};
  if (!file || !Vpd_OpenSectionHeader(file, "PaperSize", &header)) return FALSE;
  char wanted[128] = {};
  if (wantedKey) win::StrCopy(wanted, sizeof wanted, wantedKey);
  BYTE buffer[kPaperFileRecordSize];
  const BYTE* record = nullptr;
  if (wanted[0]) {
    const DWORD count = Vpd_BoundCount(file, header.indexOffset, 4, header.count);
    for (DWORD i = 0; i < count && !record; ++i) {
      const BYTE* candidate = Vpd_RecordOrZerosAt(file, RecordOffset(file, header, i), sizeof buffer, buffer);
      char key[128] = {};
      DWORD keyOffset = U32(candidate, paper_file::kKey);
      if (keyOffset && Vpd_ReadText(file, keyOffset, key, sizeof key) && Vpd_TextEqualNoCase(key, wanted))
        record = candidate;
    }
  }
  if (!record) record = Vpd_RecordOrZerosAt(file, header.titleOffset, sizeof buffer, buffer);
  if (value) *value = static_cast<LONG>(U32(record, paper_file::kValue));
  if (fileRecord) std::memcpy(fileRecord, record, kPaperFileRecordSize);
  return TRUE;
}

LONG Mdl_GetDefaultPaperValue(VpdFile* file) {
  LONG value = 0;
  if (!Mdl_ReadPaperRecord(file, nullptr, &value, nullptr)) return -1;
  return value > 0 ? value : -1;
}

const PaperRecord* Mdl_FindPaperByValue(const ModelInfo& model, LONG value) {
  BYTE* item = Opt_FindByValue(Mdl_ListView(model.PaperSizeList), value);
  return reinterpret_cast<const PaperRecord*>(item);
}

const PaperRecord* Mdl_FindPaperByKey(const ModelInfo& model, const char* key) {
  return reinterpret_cast<const PaperRecord*>(Opt_FindByKey(Mdl_ListView(model.PaperSizeList), key));
}

const MediaTypeRecord* Mdl_FindMediaTypeByKey(const ModelInfo& model, const char* key) {
  return reinterpret_cast<const MediaTypeRecord*>(Opt_FindByKey(Mdl_ListView(model.MediaTypeList), key));
}
