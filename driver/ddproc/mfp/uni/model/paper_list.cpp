// The paper list of a queue: paper records, user-defined papers and usable spooler forms, and
// the translations between index, code, name and size.
#include "paper_list.h"

#include "default_for_context.h"
#include "model_info.h"
#include "orientation_rules.h"
#include "paper_records.h"
#include "private_devmode.h"
#include "device_settings.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/text.h>

#include <algorithm>
#include <cstring>

using namespace pdm;

namespace {

// Longest form name taken from the spooler (its names are terminated; this only bounds a walk).
constexpr size_t kFormNameMax = 260;

// Joins two little-endian bytes; the cast to SHORT restores the sign, so FF FF reads as -1.
LONG ReadI16(const BYTE* p) { return static_cast<SHORT>(p[0] | (p[1] << 8)); }
// The top byte is widened to DWORD before the shift, so a value of 0x80 or more does not overflow
// a signed int.
LONG ReadI32(const BYTE* p) { return static_cast<LONG>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24)); }
// The records follow a two-byte count.
const BYTE* CustomRecord(const BYTE* buffer, size_t r) { return buffer + 2 + r * kCustomPaperRecordSize; }
// A name that fills its field has no terminator, so the walk also ends at the field's length.
std::u16string CustomName(const BYTE* rec) {
  std::u16string name;
  for (size_t i = 0; i < kCustomPaperNameChars; ++i) {
    const char16_t c = static_cast<char16_t>(rec[2 * i] | (rec[2 * i + 1] << 8));
    if (!c) break;
    name.push_back(c);
  }
  return name;
}
// Rounds to the nearest tenth of a millimetre: 210049 gives 2100 and 210050 gives 2101.
LONG ThousandthsToTenths(LONG v) { return (v + 50) / 100; }

// Returns null at the item with the empty key, which is what ends the loops that count `i`
// upwards.
const PaperRecord* PaperAt(const ModelInfo& model, DWORD i) {
  const BYTE* item = Mdl_ListItem(model.PaperSizeList, i);
  if (!item || Opt_ItemKeyEmpty(item)) return nullptr;
  return reinterpret_cast<const PaperRecord*>(item);
}
std::u16string RecordName(const PaperRecord& r) {
  return std::u16string(r.displayName, win::StrLenBounded(r.displayName, std::size(r.displayName)));
}

// The limits are in tenths of a millimetre and form sizes in thousandths, hence the factor 100.
bool Within(LONG v, WORD lo, WORD hi) { return v >= 100L * lo && v <= 100L * hi; }

HANDLE ResolveHandle(const BYTE* privateDm, HANDLE printer) {
  // A handle passed by the caller wins over the one stored in the private DEVMODE.
  if (printer) return printer;
  if (!privateDm) return nullptr;
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(Pdm_Get(privateDm, kPrinterHandle)));
}

// The spooler's forms, level 1, in one block.
std::vector<BYTE> EnumerateForms(HANDLE printer, DWORD* count) {
  *count = 0;
  DWORD needed = 0, returned = 0;
  // This first call has no buffer and serves to learn the size needed.
  EnumFormsW(printer, 1, nullptr, 0, &needed, &returned);
  if (!needed) return {};
  std::vector<BYTE> block(needed);
  // If the forms have grown since the first call, this one can fail; the result is then empty and
  // the count stays 0.
  if (!EnumFormsW(printer, 1, block.data(), needed, &needed, &returned)) return {};
  *count = returned;
  return block;
}

// Rounded a * b / c for a positive c, as the platform's MulDiv.
LONG MulDivRounded(LONG a, LONG b, LONG c) {
  // The product is formed in 64 bits, and half of `c` is added away from zero: 5 * 1 / 2 gives 3
  // and -5 * 1 / 2 gives -3.
  const long long p = static_cast<long long>(a) * b;
  return static_cast<LONG>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

}  // namespace

bool Ppr_ReadCustomPaperData(HANDLE printer, BYTE* buffer) {
  if (!buffer) return false;
  // Cleared before the printer is checked, so without a printer the buffer reads as holding no
  // records.
  std::memset(buffer, 0, kCustomPaperDataSize);
  if (!printer) return false;
  DWORD type = 0, needed = 0;
  const DWORD rc = GetPrinterDataW(printer, kCustomPaperValueName, &type, buffer, kCustomPaperDataSize, &needed);
  if (rc == ERROR_SUCCESS) return true;
  if (rc != ERROR_MORE_DATA || needed <= kCustomPaperDataSize) return false;
  // A longer value counts; only its first 902 bytes are kept.
  std::vector<BYTE> whole(needed);
  if (GetPrinterDataW(printer, kCustomPaperValueName, &type, whole.data(), needed, &needed) != ERROR_SUCCESS) return false;
  std::memcpy(buffer, whole.data(), kCustomPaperDataSize);
  return true;
}

size_t Ppr_CustomPaperCount(const BYTE* buffer) {
  if (!buffer) return 0;
  // The stored count is data from the printer: a negative one counts as 0 and a large one is cut
  // to kCustomPaperMaxRecords, which bounds every loop over the records.
  return static_cast<size_t>(std::clamp<LONG>(ReadI16(buffer), 0, kCustomPaperMaxRecords));
}

BOOL Ppr_IsUsableForm(const ModelInfo& model, const BYTE* customPaper, const FORM_INFO_1W& form, DWORD* classFlag) {
  // Cleared first, so each rejection below leaves the flag at 0.
  if (classFlag) *classFlag = 0;
  const LONG cx = form.Size.cx, cy = form.Size.cy;
  PaperExtent minimum{}, maximum{};
  Mdl_GetCustomPaperRange(&model, &minimum, &maximum);
  bool class1 = false, class2 = false, class3 = false;
  // The model's overall range comes first; outside it all three classes stay false and just an
  // exact size match can admit the form.
  if (cx >= 100 * minimum.width && cx <= 100 * maximum.width && cy >= 100 * minimum.length &&
      cy <= 100 * maximum.length) {
    class1 = Within(cx, model.UserPaperWidth.minimum, model.UserPaperWidth.maximum) &&
             Within(cy, model.UserPaperLength.minimum, model.UserPaperLength.maximum);
    class2 = model.UseLongLengthPaper && Within(cx, model.LongPaperWidth.minimum, model.LongPaperWidth.maximum) &&
             Within(cy, model.LongPaperLength.minimum, model.LongPaperLength.maximum);
    class3 = model.UseLargeCustomPaper && Within(cx, model.LargePaperWidth.minimum, model.LargePaperWidth.maximum) &&
             Within(cy, model.LargePaperLength.minimum, model.LargePaperLength.maximum);
  }
  bool matched = false;
  // A form outside class 1 may still qualify by having exactly the size of a paper record: 210000
  // by 297000 matches a record of 2100 by 2970, while 210010 by 297000 does not.
  if (!class1)
    for (DWORD i = 0; const PaperRecord* r = PaperAt(model, i); ++i)
      if (100L * static_cast<LONG>(r->width) == cx && 100L * static_cast<LONG>(r->length) == cy) {
        matched = true;
        break;
      }
  if (model.Paper_L_LargerThan_W && cx > cy) return 0;
  if (!class1 && !class2 && !class3 && !matched) return 0;
  const std::u16string name = form.pName ? std::u16string(form.pName, win::StrLenBounded(form.pName, kFormNameMax)) : u"";
  // A form that shares its name with a paper record, or with a user-defined paper below, is
  // dropped so that the list does not show the name twice. The comparison is exact, including
  // case.
  for (DWORD i = 0; const PaperRecord* r = PaperAt(model, i); ++i)
    if (RecordName(*r) == name) return 0;
  for (size_t r = 0; r < Ppr_CustomPaperCount(customPaper); ++r)
    if (CustomName(CustomRecord(customPaper, r)) == name) return 0;
  // A form admitted by class 3 or by its size alone is usable but leaves the flag at 0.
  if (classFlag) *classFlag = (class1 || class2) ? 1 : 0;
  return 1;
}

void PaperList::AddRecords() {
  // The records must come first in the list: an index below records_ is then also the item's index
  // in the model's PaperSizeList, on which Ppr_MarginsFromIndex relies.
  for (DWORD i = 0; const PaperRecord* r = PaperAt(*model_, i); ++i)
    entries_.push_back({r->head.value, r, RecordName(*r), static_cast<LONG>(r->width), static_cast<LONG>(r->length)});
  records_ = static_cast<LONG>(entries_.size());
}

void PaperList::AddUserPapers(const BYTE* custom) {
  for (size_t r = 0; custom && r < Ppr_CustomPaperCount(custom); ++r) {
    const BYTE* rec = CustomRecord(custom, r);
    entries_.push_back({ReadI16(rec + kCustomPaperCodeAt), nullptr, CustomName(rec),
                        ThousandthsToTenths(ReadI32(rec + kCustomPaperWidthAt)),
                        ThousandthsToTenths(ReadI32(rec + kCustomPaperLengthAt))});
  }
  // The count is what was added after the records, so this has to run after AddRecords and before
  // the forms are appended.
  customCount_ = static_cast<LONG>(entries_.size()) - records_;
}

PaperList::PaperList(const ModelInfo* model, const BYTE* privateDm, const BYTE* customPaper)
    : model_(model), privateDevmode_(privateDm) {
  // Without a model the list stays empty: At gives null and IndexFromCode gives -1.
  if (!model) return;
  AddRecords();
  AddUserPapers(customPaper);
}

PaperList::PaperList(const ModelInfo* model, const BYTE* privateDm, const BYTE* settings, HANDLE printer)
    : model_(model), privateDevmode_(privateDm) {
  if (!model) return;
  AddRecords();
  const HANDLE handle = ResolveHandle(privateDm, printer);
  BYTE custom[kCustomPaperDataSize];
  const bool haveCustom = Ppr_ReadCustomPaperData(handle, custom);
  // When the read fails, null is passed and no user papers are added.
  AddUserPapers(haveCustom ? custom : nullptr);
  const bool formsCount = settings && Pdm_Get(settings, dset::kServerForms) != 0 && handle;
  if (!formsCount) return;
  DWORD count = 0;
  const std::vector<BYTE> block = EnumerateForms(handle, &count);
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(block.data());
  // One slot for each form of the spooler, -1 where the form is not usable. With 80 entries so far
  // and the second of three forms rejected, the slots become 80, -1, 81.
  formIndex_.assign(count, -1);
  for (DWORD n = 0; n < count; ++n) {
    if (!Ppr_IsUsableForm(*model, haveCustom ? custom : nullptr, forms[n], nullptr)) continue;
    formIndex_[n] = static_cast<LONG>(entries_.size());
    // The code carries the form's one-based place among all the spooler's forms, not among the
    // usable ones, so rejected forms leave gaps in the codes.
    entries_.push_back({static_cast<LONG>(kPaperCodeFormBit | (n + 1)), nullptr,
                        std::u16string(forms[n].pName, win::StrLenBounded(forms[n].pName, kFormNameMax)),
                        ThousandthsToTenths(forms[n].Size.cx), ThousandthsToTenths(forms[n].Size.cy)});
  }
}

const PaperEntry* PaperList::At(LONG index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

LONG PaperList::IndexFromCode(LONG code) const {
  for (LONG i = 0; i < records_; ++i)
    if (entries_[i].code == code) return i;
  // The search covers just the user papers, which sit between the records and the forms.
  if (Ppr_IsUserPaperCode(code))
    for (LONG i = records_; i < records_ + customCount_; ++i)
      if (entries_[i].code == code) return i;
  // Codes with bits outside 0x1FFF, negative ones included, are refused. The low 12 bits are the
  // one-based form number, so number 3 reads formIndex_[2], which may itself be -1.
  if ((code & kPaperCodeFormBit) && !(code & ~0x1FFF)) {
    const LONG n = code & 0xFFF;
    if (n >= 1 && static_cast<size_t>(n) <= formIndex_.size()) return formIndex_[n - 1];
  }
  return -1;
}

LONG PaperList::CodeFromIndex(LONG index) const {
  const PaperEntry* e = At(index);
  // An index outside the list gives code 0.
  return e ? e->code : 0;
}

void PaperList::NameFromIndex(LONG index, WCHAR* dest, size_t capacity) const {
  const PaperEntry* e = At(index);
  if (!e || !dest) return;
  // A name that fills `capacity` exactly, or is cut to it, gets no terminator, so callers must
  // bound their reads. For an index outside the list `dest` is left untouched.
  const size_t n = std::min(capacity, e->name.size());
  std::copy_n(e->name.data(), n, dest);
  if (n < capacity) dest[n] = 0;
}

bool PaperList::SizeFromIndex(LONG index, LONG* width, LONG* length) const {
  const PaperEntry* e = At(index);
  if (!e) return false;
  LONG w = e->width, l = e->length;
  // The custom paper's size is what the user set in the private DEVMODE; the record's own size
  // serves when there is none. The record test leaves out user papers and forms.
  if (e->record && e->code == kPaperCodeCustom && privateDevmode_) {
    w = Pdm_Get(privateDevmode_, kCustomWidth);
    l = Pdm_Get(privateDevmode_, kCustomLength);
  }
  if (width) *width = w;
  if (length) *length = l;
  return true;
}

LONG Ppr_CountPapers(const DEVMODEW*, const BYTE* privateDm, const BYTE* settings, void*, HANDLE printer) {
  // The list is built anew on every call, which reads the printer data and, if enabled, the
  // spooler's forms; loops over many indexes do better to hold one PaperList.
  return PaperList(g_ModelInfo, privateDm, settings, printer).Count();
}

LONG Ppr_IndexFromCode(const DEVMODEW*, const BYTE* privateDm, const BYTE* settings, void*, LONG code) {
  // No printer is passed, so the handle stored in the private DEVMODE is used to find user papers
  // and forms.
  return PaperList(g_ModelInfo, privateDm, settings, nullptr).IndexFromCode(code);
}

LONG Ppr_CodeFromIndex(const DEVMODEW*, const BYTE* privateDm, const BYTE* settings, void*, LONG index, HANDLE printer) {
  return PaperList(g_ModelInfo, privateDm, settings, printer).CodeFromIndex(index);
}

void Ppr_NameFromIndex(const DEVMODEW*, const BYTE* privateDm, const BYTE* settings, void*, LONG index, WCHAR* dest,
                       size_t capacity, HANDLE printer) {
  PaperList(g_ModelInfo, privateDm, settings, printer).NameFromIndex(index, dest, capacity);
}

void Ppr_SizeFromIndex(const DEVMODEW*, const BYTE* privateDm, const BYTE* settings, void*, LONG index, LONG* width,
                       LONG* length, HANDLE printer) {
  // For an index outside the list, `width` and `length` keep what the caller put there.
  PaperList(g_ModelInfo, privateDm, settings, printer).SizeFromIndex(index, width, length);
}

void Ppr_MarginsFromIndex(const ModelInfo& model, LONG index, DWORD edges[4]) {
  // User papers and forms lie past the end of the model's records, so they get null here and take
  // the edges of CustomPaper, as a negative index does.
  const PaperRecord* r = index >= 0 ? PaperAt(model, static_cast<DWORD>(index)) : nullptr;
  for (int i = 0; i < 4; ++i) edges[i] = r ? r->blockC[i] : model.CustomPaper.blockC[i];
}

BOOL Ppr_SizeAndMarginsFromCode(const ModelInfo& model, const BYTE* dm, LONG code, bool output, LONG size[2],
                                LONG edges[4]) {
  auto defaults = [&] {
    for (int i = 0; i < 4; ++i) edges[i] = static_cast<LONG>(model.CustomPaper.blockC[i]);
  };
  if (code == kPaperCodeCustom) {
    size[0] = Pdm_Get(dm, output ? kOutCustomWidth : kCustomWidth);
    size[1] = Pdm_Get(dm, output ? kOutCustomLength : kCustomLength);
    defaults();
    return 1;
  }
  // These codes have no paper record, so the size comes from the copy kept in the DEVMODE and the
  // edges from CustomPaper.
  if (Ppr_IsUserPaperCode(code) || (code & kPaperCodeFormBit)) {
    size[0] = Pdm_Get(dm, output ? kOutPaperWidth : kCustomWidthCopy);
    size[1] = Pdm_Get(dm, output ? kOutPaperLength : kCustomLengthCopy);
    defaults();
    return 1;
  }
  const PaperRecord* r = Mdl_FindPaperByValue(model, code);
  // An unknown code returns 0 with `size` and `edges` unset, so the result must be checked before
  // they are read.
  if (!r) return 0;
  size[0] = static_cast<LONG>(r->width);
  size[1] = static_cast<LONG>(r->length);
  for (int i = 0; i < 4; ++i) edges[i] = static_cast<LONG>(r->blockC[i]);
  return 1;
}

LONG Ppr_FitZoom(const ModelInfo& model, const DEVMODEW*, const BYTE* dm) {
  LONG docSize[2], docEdges[4];
  if (!Ppr_SizeAndMarginsFromCode(model, dm, Pdm_Get(dm, kPaperCode), false, docSize, docEdges)) return 100;
  const WORD out = Pdm_Get(dm, kOutPaperSize);
  if (out == 358) return 100;
  LONG outSize[2], outEdges[4];
  PaperGeometry booklet{};
  // This must precede the same-as-document test: a booklet page is smaller than the sheet, so the
  // document may need scaling even when both use the same paper.
  if (Lay_BookletPageSize(model, dm, &booklet)) {
    outSize[0] = booklet.width;
    outSize[1] = booklet.length;
    std::copy_n(booklet.edges, 4, outEdges);
  } else if (out == 356 || out == kOutPaperSameAsDocument) {
    return 100;
  } else if (!Ppr_SizeAndMarginsFromCode(model, dm, out, true, outSize, outEdges)) {
    return 100;
  }
  // Edges 0 and 2 reduce the width, edges 1 and 3 the length, which leaves the printable area.
  const LONG docW = docSize[0] - docEdges[0] - docEdges[2], docL = docSize[1] - docEdges[1] - docEdges[3];
  const LONG outW = outSize[0] - outEdges[0] - outEdges[2], outL = outSize[1] - outEdges[1] - outEdges[3];
  // A document without a printable area cannot be fitted; it keeps full size.
  if (docW <= 0 || docL <= 0) return 100;
  // The smaller ratio lets both directions fit: a printable area of 2870 by 4000 going to 2000 by
  // 2870 gives 70 and 72 percent, so the zoom is 70.
  return std::min(MulDivRounded(outW, 100, docW), MulDivRounded(outL, 100, docL));
}
