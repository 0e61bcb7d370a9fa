// The built-in image of the private DEVMODE template, held as data, and the locked template.
//
// The image is three tables: the named fields with their built-in values, the bytes that belong
// to features of the driver's other modules (which this library only carries), and the nine
// built-in font substitution pairs. Every byte no table gives is 0.
#include "devmode_template.h"

#include <array>
#include <cstring>

namespace {

// A named scalar field and its built-in value.
struct ScalarValue {
  uint16_t offset;
  uint8_t width;
  DWORD value;
};
template <typename T>
constexpr ScalarValue V(PdmScalar<T> field, DWORD value) {
  return {field.offset, static_cast<uint8_t>(sizeof(T)), value};
}

using namespace pdm;

constexpr ScalarValue kBuiltinValues[] = {
    V(kRecordSize, kPrivateDevmodeSize), V(kVersion, kPrivateDevmodeVersion),
    V(kRecordSizeAgain, kPrivateDevmodeSize),
    V(kOrientation, 1), V(kPaperCode, 9), V(kPaperWidth, 2100), V(kPaperLength, 2970),
    V(kPaperBlockC[0], 43), V(kPaperBlockC[1], 43), V(kPaperBlockC[2], 43), V(kPaperBlockC[3], 43),
    V(kCustomUnit, 0), V(kCustomWidth, 2100), V(kCustomLength, 2970),
    V(kCustomWidthInch, 827), V(kCustomLengthInch, 1169),
    V(kOutPaperSize, kOutPaperSameAsDocument), V(kOutPaperWidth, 2100), V(kOutPaperLength, 2970),
    V(kOutCustomUnit, 0), V(kOutCustomWidth, 2100), V(kOutCustomLength, 2970),
    V(kOutCustomWidthInch, 827), V(kOutCustomLengthInch, 1169),
    V(kZoom, 1), V(kZoomRatio, 100), V(kInTray, 7), V(kMediaType, 257),
    V(kCopies, 1), V(kCollate, 0), V(kUserServerSetting, 1), V(kNup, 0), V(kNupOp, 1),
    V(kNupStyle, 0),
    V(kDoubleSides, 1), V(kBindingSide, 1), V(kBindingEdge, 0), V(kBindShiftSame, 1),
    V(kStaple, 1), V(kHolePunch, 1), V(kOutputTray, 257), V(kOutputOrder, 0), V(kFolding, 3),
    V(kDivideFinish, 1), V(kFoldPageFinish, 1),
    V(kFrontCoverOp, 4), V(kFrontCoverTray, 32767), V(kBackCoverOp, 4), V(kBackCoverTray, 32767),
    V(kOhpInterleave, 1), V(kOhpInterleaveTray, 257), V(kPiFrontCoverTray, 1001),
    V(kPiFrontInsertPage, 1), V(kPiBackCoverTray, 1001), V(kPiBackInsertPage, 1),
    V(kCarbonCopyOrder, 0),
    V(kWatermarkWord48, 1), V(kWatermarkWord52, 72), V(kWatermarkColor, 0x0000FF),
    V(kWatermarkWord72, 1),
    V(kNumberingDensity, 1), V(kNumberingStart, 1), V(kMonoColorChoice3222, 1),
    V(kHeaderPosition, 2), V(kFooterPosition, 2), V(kCopyProtectOp, 1),
    V(kCopyGuardStringKind, 0), V(kCopyGuardFixedString, 1), V(kCopyGuardDeviceString, 1),
    V(kCopyGuardPattern, 1), V(kCopyGuardColor, 1), V(kStampColor, 1),
    V(kMonoColorChoice3409, 1), V(kDateTimePageType, 1), V(kMonoColorChoice3432, 1),
    V(kResolutionX, 600), V(kResolutionY, 600), V(kResolutionThird, 848), V(kBitsPerPixel, 24),
    V(kSmoothing, 1), V(kThinning, 1),
    V(kImgRgbColorMatch, 1), V(kImgHalftone, 1), V(kImgRgbGray, 0),
    V(kTextRgbColorMatch, 0), V(kTextHalftone, 0), V(kTextRgbGray, 1),
    V(kGraphRgbColorMatch, 1), V(kGraphHalftone, 2), V(kGraphRgbGray, 0), V(kGraphics, 1),
    V(kRgbProfile, 1), V(kImgRgbProfile, 1), V(kTextRgbProfile, 1), V(kGraphRgbProfile, 1),
    V(kJobWord7112, 1), V(kRectOutMode, 1), V(kTwoColorGradation, 1), V(kCheckBlankRatio, 0),
    V(kCheckBlankRatioOp, 75), V(kRoundOffThreshold, 5), V(kPrintPreview, 0),
    V(kCustomWidthCopy, 2100), V(kCustomLengthCopy, 2970),
};

// Tray records 0 to 10: media type, weight and colour.
constexpr ScalarValue kTrayValues[] = {
    V(tray::kMediaType, 256), V(tray::kMediaWeight, 257), V(tray::kMediaColor, 257),
};

constexpr uint16_t kSrgbProfileSlots[] = {kTextRgbProfileSlot, kImgRgbProfileSlot, kGraphRgbProfileSlot};

// Bytes of features of the driver's other modules, as offset and bytes in hexadecimal.
struct CarriedBytes {
  uint16_t offset;
  const char* hex;
};
constexpr CarriedBytes kCarriedBytes[] = {
    {1565, "01"}, {2598, "01 01 01 00 01 00 01"}, {2608, "01"}, {2626, "01 01"}, {2645, "01"},
    {2697, "01 01 00 00 00 64 00 7D"}, {2729, "01"}, {3190, "01"}, {3204, "01"},
    {3208, "01 00 01 00 01 00 01 01 01"}, {3220, "01"}, {3376, "01"}, {3384, "01 00 01"},
    {3391, "01"}, {3407, "01"}, {3411, "01 00 01 01 00 01"}, {3420, "01"}, {3424, "01"},
    {3429, "01"}, {3434, "01 00 01 01 00 01"}, {3445, "01 00 01 01"}, {3455, "01"},
    {3463, "01"}, {3468, "01"}, {3472, "01"}, {3606, "FF FF"}, {3696, "02 00 00 01 01"},
    {3702, "64 00 01 01"}, {3707, "64 00 01 00 00 FF FF 00 00 01 00 01"}, {3726, "01 00 01"},
    {3770, "01 01"}, {3787, "01 02"}, {3798, "01 04"}, {5236, "5F 02"}, {7959, "80"},
};

// The built-in font substitution pairs; the four Japanese TrueType names are in code page 932.
struct FontPair {
  const char* trueTypeName;
  const char* printerFontName;
  BYTE printerFontNumber;
};
constexpr FontPair kBuiltinFonts[] = {
    {"Arial", "Arial", 5},
    {"Courier New", "Courier", 11},
    {"Times New Roman", "Times New Roman", 23},
    {"Symbol", "Symbol", 20},
    {"Wingdings", "Wingdings", 26},
    {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", "HGGothic-Bold", 29},
    {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", "HGPGothic-Bold", 30},
    {"\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", "HGMincho-Light", 31},
    {"\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9", "HGPMincho-Light", 32},
};

void Store(BYTE* dm, uint16_t base, const ScalarValue& v) {
  for (unsigned i = 0; i < v.width; ++i) dm[base + v.offset + i] = static_cast<BYTE>(v.value >> (8 * i));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return c - 'a' + 10;
}

struct TemplateState {
  CRITICAL_SECTION lock;
  BYTE bytes[kPrivateDevmodeSize];
  TemplateState() {
    InitializeCriticalSection(&lock);
    Dm_MakeBuiltinTemplate(bytes);
  }
  ~TemplateState() { DeleteCriticalSection(&lock); }
  TemplateState(const TemplateState&) = delete;
  TemplateState& operator=(const TemplateState&) = delete;
};

// Constructed on first use (thread-safe); destroyed when the module is unloaded, after its
// detach has run.
TemplateState& State() {
  static TemplateState state;
  return state;
}

}  // namespace

namespace {

// The font substitution table laid out from the pairs into `dm`: the 27 entries cleared, the nine
// pairs and the count 9 written, and, when `withSums`, each TrueType name field's byte sum.
void LayOutFontTable(BYTE* dm, bool withSums) {
  std::memset(dm + kFontTrueTypeNames, 0, kFontEntries * kFontNameField);
  std::memset(dm + kFontPrinterNumbers, 0, kFontEntries);
  std::memset(dm + kFontPrinterNames, 0, kFontEntries * kFontNameField);
  std::memset(dm + kFontNameSums, 0, kFontEntries * 4);
  unsigned i = 0;
  for (const FontPair& pair : kBuiltinFonts) {
    Pdm_SetText(dm, Pdm_FontTrueTypeName(i), pair.trueTypeName);
    Pdm_SetText(dm, Pdm_FontPrinterName(i), pair.printerFontName);
    Pdm_Set(dm, Pdm_FontPrinterNumber(i), pair.printerFontNumber);
    ++i;
  }
  Pdm_Set(dm, kFontCount, static_cast<WORD>(i));
  if (!withSums) return;
  size_t count = Pdm_Get(dm, kFontCount);
  for (size_t e = 0; e < count && e < kFontEntries; ++e) {
    DWORD sum = 0;
    const BYTE* name = dm + kFontTrueTypeNames + kFontNameField * e;
    for (size_t b = 0; b < kFontNameField; ++b) sum += name[b];
    Pdm_Set(dm, Pdm_FontNameSum(static_cast<unsigned>(e)), sum);
  }
}

using DevmodeImage = std::array<BYTE, kPrivateDevmodeSize>;

// The built-in image laid out from the tables.
void LayOutBuiltinImage(BYTE* dm) {
  std::memset(dm, 0, kPrivateDevmodeSize);
  std::memcpy(dm + kSignature.offset, kPrivateDevmodeSignature, kSignature.size);
  Pdm_SetText(dm, kModelKey, "TX-63_2");
  Pdm_SetText(dm, kPdl, "PS");
  for (const ScalarValue& v : kBuiltinValues) Store(dm, 0, v);
  for (unsigned k = 0; k < kTrayRecordCount; ++k)
    for (const ScalarValue& v : kTrayValues) Store(dm, static_cast<uint16_t>(kTrayRecordsAt + kTrayRecordSize * k), v);
  for (uint16_t slot : kSrgbProfileSlots) Pdm_SetWideText(dm, Pdm_ProfileName(slot), u"sRGB");
  for (const CarriedBytes& run : kCarriedBytes) {
    size_t at = run.offset;
    for (const char* p = run.hex; p[0] && p[1]; p += (p[2] ? 3 : 2))
      dm[at++] = static_cast<BYTE>(HexDigit(p[0]) * 16 + HexDigit(p[1]));
  }
  LayOutFontTable(dm, false);
}

// The built-in image and the font table with its sums depend on the tables alone, so each is laid
// out once and copied wherever it is needed (every attach restores the template and writes the
// font table again).
const DevmodeImage& BuiltinImage() {
  static const DevmodeImage image = [] {
    DevmodeImage dm;
    LayOutBuiltinImage(dm.data());
    return dm;
  }();
  return image;
}
const DevmodeImage& FontTableWithSums() {
  static const DevmodeImage image = [] {
    DevmodeImage dm{};
    LayOutFontTable(dm.data(), true);
    return dm;
  }();
  return image;
}

// The bytes the font table's layout writes: the three entry arrays (contiguous), the count and the
// sums.
constexpr size_t kFontEntriesEnd = kFontPrinterNames + kFontEntries * kFontNameField;
constexpr size_t kFontSumsSize = kFontEntries * 4;

}  // namespace

void Dm_WriteFontSubstitutionTable(BYTE* dm, bool withSums) {
  const BYTE* table = withSums ? FontTableWithSums().data() : BuiltinImage().data();
  std::memcpy(dm + kFontTrueTypeNames, table + kFontTrueTypeNames, kFontEntriesEnd - kFontTrueTypeNames);
  std::memcpy(dm + kFontCount.offset, table + kFontCount.offset, sizeof(WORD));
  std::memcpy(dm + kFontNameSums, table + kFontNameSums, kFontSumsSize);
}

void Dm_MakeBuiltinTemplate(BYTE* dm) { std::memcpy(dm, BuiltinImage().data(), kPrivateDevmodeSize); }

DevmodeTemplateAccess::DevmodeTemplateAccess() { EnterCriticalSection(&State().lock); }
DevmodeTemplateAccess::~DevmodeTemplateAccess() { LeaveCriticalSection(&State().lock); }
BYTE* DevmodeTemplateAccess::bytes() const { return State().bytes; }

void Dm_CopyTemplate(BYTE* dest) {
  DevmodeTemplateAccess access;
  std::memcpy(dest, access.bytes(), kPrivateDevmodeSize);
}

void Dm_RestoreBuiltinTemplate() {
  DevmodeTemplateAccess access;
  Dm_MakeBuiltinTemplate(access.bytes());
}
