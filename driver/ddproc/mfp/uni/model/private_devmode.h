// The private DEVMODE: the driver's own part of the printer DEVMODE.
//
// All modules of the driver exchange print settings through this one packed, little-endian
// record of exactly 8088 bytes ("SPLX", version 1), in which every print feature has a fixed
// offset and width. This header is the one place that names those offsets; everything else reads
// and writes the record through the accessors below, at byte offsets (most fields are not
// aligned). Bytes that no name covers belong to the driver's other modules: they are copied,
// stored and merged with the record and never interpreted here.
#pragma once

#include <win/types.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

inline constexpr size_t kPrivateDevmodeSize = 8088;
inline constexpr DWORD kPrivateDevmodeVersion = 1;
inline constexpr char kPrivateDevmodeSignature[4] = {'S', 'P', 'L', 'X'};

// A field of a fixed width at a byte offset (of the record, or of a sub-record).
template <typename T>
struct PdmScalar {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
  uint16_t offset;
};
// A run of bytes the record only carries (enciphered secrets, tokens, slots).
struct PdmBytes {
  uint16_t offset;
  uint16_t size;
};
// NUL-padded 8-bit text of `chars` bytes, and UTF-16 text of `chars` units.
struct PdmText {
  uint16_t offset;
  uint16_t chars;
};
struct PdmWideText {
  uint16_t offset;
  uint16_t chars;
};

namespace pdm {
// Header and document paper.
inline constexpr PdmScalar<DWORD> kRecordSize{0};
inline constexpr PdmBytes kSignature{4, 4};
inline constexpr PdmScalar<DWORD> kVersion{8};
inline constexpr PdmScalar<DWORD> kRecordSizeAgain{12};
inline constexpr PdmText kModelKey{16, 16};
inline constexpr PdmText kPdl{32, 32};
// Printer handle of the queue as the driver's other modules stored it. A record that comes from a
// document or a store carries a stale or foreign value here: it is outside input and never used
// as a handle where the caller passes one.
inline constexpr PdmScalar<DWORD> kPrinterHandle{64};
inline constexpr PdmScalar<BYTE> kOrientation{72};
inline constexpr PdmScalar<WORD> kPaperCode{74};
inline constexpr PdmScalar<WORD> kPaperWidth{76};
inline constexpr PdmScalar<WORD> kPaperLength{78};
inline constexpr PdmScalar<WORD> kPaperBlockC[4] = {{80}, {82}, {84}, {86}};
inline constexpr PdmScalar<BYTE> kCustomUnit{88};
inline constexpr PdmScalar<WORD> kCustomWidth{89};
inline constexpr PdmScalar<WORD> kCustomLength{91};
inline constexpr PdmScalar<LONG> kCustomWidthInch{96};
inline constexpr PdmScalar<LONG> kCustomLengthInch{100};
inline constexpr PdmScalar<WORD> kOutPaperSize{104};
inline constexpr PdmScalar<WORD> kOutPaperWidth{106};
inline constexpr PdmScalar<WORD> kOutPaperLength{108};
inline constexpr PdmScalar<BYTE> kOutCustomUnit{110};
inline constexpr PdmScalar<WORD> kOutCustomWidth{111};
inline constexpr PdmScalar<WORD> kOutCustomLength{113};
inline constexpr PdmScalar<LONG> kOutCustomWidthInch{116};
inline constexpr PdmScalar<LONG> kOutCustomLengthInch{120};
inline constexpr PdmScalar<BYTE> kZoom{124};
inline constexpr PdmScalar<WORD> kZoomRatio{126};
inline constexpr PdmScalar<WORD> kInTray{128};
inline constexpr PdmScalar<WORD> kMediaType{130};
inline constexpr WORD kOutPaperSameAsDocument = 357;

// Paper settings per tray: eleven TrayPaperRecords of 45 bytes from 135. Record 0 holds the
// document's media choices, records 1 to 10 the per-tray slots.
inline constexpr uint16_t kTrayRecordsAt = 135;
inline constexpr uint16_t kTrayRecordSize = 45;
inline constexpr uint16_t kTrayRecordCount = 11;
namespace tray {
inline constexpr PdmText kKey{0, 32};
inline constexpr PdmScalar<DWORD> kValue{32};
inline constexpr PdmScalar<WORD> kMediaType{36};
inline constexpr PdmScalar<WORD> kMediaWeight{38};
inline constexpr PdmScalar<WORD> kReserved{40};
inline constexpr PdmScalar<WORD> kMediaColor{42};
inline constexpr PdmScalar<BYTE> kPrePunched{44};
}  // namespace tray

// Copies, secure print, box, options.
inline constexpr PdmScalar<WORD> kCopies{630};
inline constexpr PdmScalar<BYTE> kCollate{632};
inline constexpr PdmScalar<BYTE> kOutputMethod{635};
inline constexpr PdmWideText kSecurePrintId{636, 17};
inline constexpr PdmBytes kSecurePrintPassword{670, 162};
inline constexpr PdmScalar<WORD> kSecurePrintPasswordLength{832};
inline constexpr PdmWideText kBoxFileName{834, 31};
inline constexpr PdmWideText kBoxNumber{896, 17};
inline constexpr PdmScalar<BYTE> kPaperOption1{930};
inline constexpr PdmScalar<BYTE> kPaperOption2{931};
inline constexpr PdmScalar<WORD> kUserServerSetting{1228};
inline constexpr PdmScalar<BYTE> kNup{1561};
inline constexpr PdmScalar<BYTE> kNupOp{1562};
inline constexpr PdmScalar<BYTE> kNupStyle{1563};

// Finishing, binding, covers, layout.
inline constexpr PdmScalar<BYTE> kDoubleSides{2594};
inline constexpr PdmScalar<BYTE> kAdhesiveBinding{2595};
inline constexpr PdmScalar<BYTE> kBindingSide{2596};
inline constexpr PdmScalar<BYTE> kBindingEdge{2611};
inline constexpr PdmScalar<BYTE> kBindShiftSame{2612};
inline constexpr PdmScalar<BYTE> kBindShiftUnit{2613};
inline constexpr PdmScalar<WORD> kBindShiftFront{2614};
inline constexpr PdmScalar<WORD> kBindShiftBack{2616};
inline constexpr PdmScalar<WORD> kBindShiftFrontInch{2618};
inline constexpr PdmScalar<WORD> kBindShiftBackInch{2620};
inline constexpr PdmScalar<BYTE> kImageShiftUnit{2624};
inline constexpr PdmScalar<WORD> kImageShiftFrontH{2628};
inline constexpr PdmScalar<WORD> kImageShiftFrontV{2630};
inline constexpr PdmScalar<WORD> kImageShiftFrontHInch{2636};
inline constexpr PdmScalar<WORD> kImageShiftFrontVInch{2638};
inline constexpr PdmScalar<WORD> kImageShiftBackH{2646};
inline constexpr PdmScalar<WORD> kImageShiftBackV{2648};
inline constexpr PdmScalar<WORD> kImageShiftBackHInch{2654};
inline constexpr PdmScalar<WORD> kImageShiftBackVInch{2656};
inline constexpr PdmScalar<BYTE> kStaple{2673};
inline constexpr PdmScalar<BYTE> kHolePunch{2675};
inline constexpr PdmScalar<WORD> kOutputTray{2676};
inline constexpr PdmScalar<BYTE> kOutputOrder{2678};
inline constexpr PdmScalar<BYTE> kFolding{2682};
inline constexpr PdmScalar<BYTE> kRotate180{2684};
inline constexpr PdmScalar<BYTE> kCombination{2685};
inline constexpr PdmScalar<WORD> kDivideFinish{2688};
inline constexpr PdmScalar<WORD> kFoldPageFinish{2690};
inline constexpr PdmScalar<BYTE> kPaperArrangement{2696};
inline constexpr PdmScalar<BYTE> kFrontCoverOp{2707};
inline constexpr PdmScalar<WORD> kFrontCoverTray{2708};
inline constexpr PdmScalar<BYTE> kBackCoverOp{2711};
inline constexpr PdmScalar<WORD> kBackCoverTray{2712};
inline constexpr PdmScalar<BYTE> kOhpInterleave{2715};
inline constexpr PdmScalar<WORD> kOhpInterleaveTray{2716};
inline constexpr PdmScalar<WORD> kPiFrontCoverTray{2719};
inline constexpr PdmScalar<WORD> kPiFrontInsertPage{2721};
inline constexpr PdmScalar<WORD> kPiBackCoverTray{2724};
inline constexpr PdmScalar<WORD> kPiBackInsertPage{2726};
inline constexpr PdmScalar<WORD> kCarbonCopyOrder{2732};

// Watermark.
inline constexpr PdmScalar<WORD> kWatermarkIndex{2742};
inline constexpr PdmWideText kWatermarkText1{2776, 32};
inline constexpr PdmWideText kWatermarkText2{2840, 129};
inline constexpr PdmWideText kWatermarkText3{3098, 32};
inline constexpr PdmScalar<WORD> kWatermarkWord48{3162};
inline constexpr PdmScalar<WORD> kWatermarkWord52{3164};
inline constexpr PdmScalar<DWORD> kWatermarkColor{3166};
inline constexpr PdmScalar<WORD> kWatermarkWord60{3170};
inline constexpr PdmScalar<DWORD> kWatermarkWord64{3172};
inline constexpr PdmScalar<DWORD> kWatermarkWord68{3176};
inline constexpr PdmScalar<WORD> kWatermarkWord72{3188};

// Stamps, numbering, header and footer, copy guard.
inline constexpr PdmScalar<BYTE> kNumberingDensity{3196};
inline constexpr PdmScalar<WORD> kNumberingStart{3200};
inline constexpr PdmScalar<WORD> kMonoColorChoice3222{3222};
inline constexpr PdmScalar<BYTE> kHeaderPosition{3224};
inline constexpr PdmScalar<BYTE> kFooterPosition{3225};
inline constexpr PdmScalar<BYTE> kCopyProtectOp{3227};
inline constexpr PdmBytes kPassCopyPassword{3228, 146};
inline constexpr PdmScalar<WORD> kPassCopyPasswordLength{3374};
inline constexpr PdmScalar<BYTE> kCopyGuardStringKind{3377};
inline constexpr PdmScalar<BYTE> kCopyGuardFixedString{3378};
inline constexpr PdmScalar<BYTE> kCopyGuardDeviceString{3379};
inline constexpr PdmScalar<BYTE> kCopyGuardPattern{3394};
inline constexpr PdmScalar<WORD> kCopyGuardColor{3396};
inline constexpr PdmScalar<WORD> kCopyGuardDensity{3398};
inline constexpr PdmScalar<WORD> kStampColor{3402};
inline constexpr PdmScalar<WORD> kStampDensity{3404};
inline constexpr PdmScalar<WORD> kMonoColorChoice3409{3409};
inline constexpr PdmScalar<WORD> kDateTimePageType{3430};
inline constexpr PdmScalar<WORD> kMonoColorChoice3432{3432};
inline constexpr PdmScalar<DWORD> kOverlayFormLocation{3692};

// Colour.
inline constexpr PdmScalar<BYTE> kColorMode3701{3701};
inline constexpr PdmScalar<BYTE> kColorMode3706{3706};
inline constexpr PdmScalar<BYTE> kSelectColor{3729};
inline constexpr PdmScalar<BYTE> kColorSetting{3730};
inline constexpr PdmScalar<BYTE> kPureBlack[4] = {{3745}, {3756}, {3767}, {3780}};
inline constexpr PdmScalar<BYTE> kDensity{3783};
inline constexpr PdmScalar<BYTE> kBrightness{3784};
inline constexpr PdmScalar<BYTE> kContrast{3785};
inline constexpr PdmScalar<BYTE> kResolutionIndex{3789};
inline constexpr PdmScalar<WORD> kResolutionX{3790};
inline constexpr PdmScalar<WORD> kResolutionY{3792};
inline constexpr PdmScalar<WORD> kResolutionThird{3794};
inline constexpr PdmScalar<WORD> kBitsPerPixel{3796};
inline constexpr PdmScalar<BYTE> kSmoothing{3806};
inline constexpr PdmScalar<BYTE> kThinning{3809};
inline constexpr PdmScalar<BYTE> kPrintWithBlack{3811};
inline constexpr PdmScalar<BYTE> kEdgeType{3812};
inline constexpr PdmScalar<BYTE> kEdgeTypeOp{3813};
inline constexpr PdmScalar<BYTE> kAutoTrapping{3814};
inline constexpr PdmScalar<BYTE> kBlackOverPrint{3815};
inline constexpr PdmScalar<BYTE> kBlackOverPrintOp{3816};
inline constexpr PdmScalar<BYTE> kImgRgbColorMatch{3817};
inline constexpr PdmScalar<BYTE> kImgHalftone{3818};
inline constexpr PdmScalar<BYTE> kImgRgbGray{3819};
inline constexpr PdmScalar<BYTE> kTextRgbColorMatch{3821};
inline constexpr PdmScalar<BYTE> kTextHalftone{3822};
inline constexpr PdmScalar<BYTE> kTextRgbGray{3823};
inline constexpr PdmScalar<BYTE> kGraphRgbColorMatch{3825};
inline constexpr PdmScalar<BYTE> kGraphHalftone{3826};
inline constexpr PdmScalar<BYTE> kGraphRgbGray{3827};
inline constexpr PdmScalar<BYTE> kGraphics{3829};
inline constexpr PdmScalar<WORD> kSimulationProfile{3830};
inline constexpr PdmScalar<WORD> kDestinationProfile{4004};
inline constexpr PdmScalar<DWORD> kProfileLocation{4180};
inline constexpr PdmScalar<WORD> kRgbProfile{4184};
inline constexpr PdmScalar<WORD> kImgRgbProfile{4186};
inline constexpr PdmScalar<WORD> kTextRgbProfile{4188};
inline constexpr PdmScalar<WORD> kGraphRgbProfile{4190};
inline constexpr PdmScalar<WORD> kTextDestination{4708};
inline constexpr PdmScalar<WORD> kImgDestination{4710};
inline constexpr PdmScalar<WORD> kGraphDestination{4712};
inline constexpr PdmScalar<BYTE> kImgEdge{5230};
inline constexpr PdmScalar<BYTE> kTextEdge{5231};
inline constexpr PdmScalar<BYTE> kGraphEdge{5232};
inline constexpr PdmScalar<BYTE> kMatchPaperColor{5233};
inline constexpr PdmScalar<WORD> kSimuCmykGray{5234};
inline constexpr PdmScalar<BYTE> kFontSubstitute{5238};
inline constexpr PdmScalar<BYTE> kFontDownload{5239};

// Profile slots of 172 bytes: the option's display name from byte 0 (the builder writes at most
// 40 units), the "Prof_Location" value at 164, a word the library does not set at 168.
inline constexpr uint16_t kProfileSlotSize = 172;
inline constexpr uint16_t kSimulationProfileSlot = 3832;
inline constexpr uint16_t kDestinationProfileSlot = 4006;
inline constexpr uint16_t kTextRgbProfileSlot = 4192;
inline constexpr uint16_t kImgRgbProfileSlot = 4364;
inline constexpr uint16_t kGraphRgbProfileSlot = 4536;
inline constexpr uint16_t kTextDestinationSlot = 4714;
inline constexpr uint16_t kImgDestinationSlot = 4886;
inline constexpr uint16_t kGraphDestinationSlot = 5058;
namespace profile {
inline constexpr PdmWideText kName{0, 82};
inline constexpr size_t kNameWritten = 40;
inline constexpr PdmScalar<DWORD> kLocation{164};
inline constexpr PdmScalar<DWORD> kReserved{168};
}  // namespace profile
// The five slots whose location the profile-location default fills.
inline constexpr uint16_t kLocatedProfileSlots[5] = {kSimulationProfileSlot, kDestinationProfileSlot,
                                                     kTextRgbProfileSlot, kImgRgbProfileSlot,
                                                     kGraphRgbProfileSlot};

// Font substitution table.
inline constexpr size_t kFontEntries = 27;
inline constexpr size_t kFontNameField = 32;
inline constexpr uint16_t kFontTrueTypeNames = 5240;
inline constexpr uint16_t kFontPrinterNumbers = 6104;
inline constexpr uint16_t kFontPrinterNames = 6131;
inline constexpr PdmScalar<WORD> kFontCount{6996};
inline constexpr uint16_t kFontNameSums = 7000;

// Job control and user.
inline constexpr PdmScalar<DWORD> kJobWord7112{7112};
inline constexpr PdmScalar<BYTE> kRectOutMode{7116};
inline constexpr PdmScalar<BYTE> kTwoColorGradation{7117};
inline constexpr PdmScalar<BYTE> kCheckBlankRatio{7118};
inline constexpr PdmScalar<BYTE> kCheckBlankRatioOp{7119};
inline constexpr PdmScalar<BYTE> kRoundOffThreshold{7121};
inline constexpr PdmScalar<BYTE> kPrintPreview{7122};
inline constexpr PdmScalar<BYTE> kUserType{7384};
inline constexpr PdmWideText kUserName{7386, 81};
inline constexpr PdmBytes kUserPassword{7548, 162};
inline constexpr PdmScalar<WORD> kUserPasswordLength{7710};
inline constexpr PdmWideText kDepartmentName{7712, 13};
inline constexpr PdmBytes kDepartmentPassword{7738, 162};
inline constexpr PdmScalar<WORD> kDepartmentPasswordLength{7900};
inline constexpr PdmScalar<BYTE> kSingleSignOn{7907};
inline constexpr PdmScalar<BYTE> kMiddleServerUserType{7908};
inline constexpr PdmScalar<DWORD> kSecurityContextId{7912};
inline constexpr PdmBytes kSingleSignOnToken{7916, 37};
inline constexpr PdmScalar<WORD> kCustomWidthCopy{7954};
inline constexpr PdmScalar<WORD> kCustomLengthCopy{7956};
inline constexpr PdmScalar<BYTE> kLandscapeRotation{7958};
inline constexpr PdmWideText kApplicationName{8026, (kPrivateDevmodeSize - 8026) / 2};
}  // namespace pdm

// Offset of a field of tray record k (0 to 10).
template <typename T>
constexpr PdmScalar<T> Pdm_TrayField(unsigned k, PdmScalar<T> field) {
  return {static_cast<uint16_t>(pdm::kTrayRecordsAt + pdm::kTrayRecordSize * k + field.offset)};
}
constexpr PdmText Pdm_TrayKey(unsigned k) {
  return {static_cast<uint16_t>(pdm::kTrayRecordsAt + pdm::kTrayRecordSize * k), pdm::tray::kKey.chars};
}
// Fields of the profile slot at `slot`.
template <typename T>
constexpr PdmScalar<T> Pdm_ProfileField(uint16_t slot, PdmScalar<T> field) {
  return {static_cast<uint16_t>(slot + field.offset)};
}
constexpr PdmWideText Pdm_ProfileName(uint16_t slot) {
  return {slot, pdm::profile::kName.chars};
}
// Font table entry i.
constexpr PdmText Pdm_FontTrueTypeName(unsigned i) {
  return {static_cast<uint16_t>(pdm::kFontTrueTypeNames + pdm::kFontNameField * i), pdm::kFontNameField};
}
constexpr PdmText Pdm_FontPrinterName(unsigned i) {
  return {static_cast<uint16_t>(pdm::kFontPrinterNames + pdm::kFontNameField * i), pdm::kFontNameField};
}
constexpr PdmScalar<BYTE> Pdm_FontPrinterNumber(unsigned i) {
  return {static_cast<uint16_t>(pdm::kFontPrinterNumbers + i)};
}
constexpr PdmScalar<DWORD> Pdm_FontNameSum(unsigned i) {
  return {static_cast<uint16_t>(pdm::kFontNameSums + 4 * i)};
}

static_assert(Pdm_TrayKey(0).offset == 135 && Pdm_TrayKey(1).offset == 180);
static_assert(Pdm_TrayField(10, pdm::tray::kPrePunched).offset == 629 && pdm::kCopies.offset == 630);
static_assert(Pdm_ProfileField(pdm::kSimulationProfileSlot, pdm::profile::kLocation).offset == 3996);
static_assert(Pdm_ProfileField(pdm::kDestinationProfileSlot, pdm::profile::kLocation).offset == 4170);
static_assert(Pdm_ProfileField(pdm::kTextRgbProfileSlot, pdm::profile::kLocation).offset == 4356);
static_assert(Pdm_ProfileField(pdm::kImgRgbProfileSlot, pdm::profile::kLocation).offset == 4528);
static_assert(Pdm_ProfileField(pdm::kGraphRgbProfileSlot, pdm::profile::kLocation).offset == 4700);
static_assert(pdm::kGraphDestinationSlot + pdm::kProfileSlotSize == pdm::kImgEdge.offset);
static_assert(pdm::kFontTrueTypeNames + pdm::kFontEntries * pdm::kFontNameField == pdm::kFontPrinterNumbers);
static_assert(pdm::kFontPrinterNumbers + pdm::kFontEntries == pdm::kFontPrinterNames);
static_assert(pdm::kFontPrinterNames + pdm::kFontEntries * pdm::kFontNameField < pdm::kFontCount.offset);
static_assert(pdm::kFontNameSums + 4 * pdm::kFontEntries <= pdm::kJobWord7112.offset);
static_assert(pdm::kApplicationName.offset + 2 * pdm::kApplicationName.chars == kPrivateDevmodeSize);

// Little-endian access at a field's offset. `dm` points to a whole record (8088 bytes) or, for
// the sub-record fields, to the sub-record.
template <typename T>
T Pdm_Get(const BYTE* dm, PdmScalar<T> field) {
  using U = std::make_unsigned_t<T>;
  U v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<U>(v | (static_cast<U>(dm[field.offset + i]) << (8 * i)));
  return static_cast<T>(v);
}
template <typename T>
void Pdm_Set(BYTE* dm, PdmScalar<T> field, std::type_identity_t<T> value) {
  using U = std::make_unsigned_t<T>;
  U v = static_cast<U>(value);
  for (size_t i = 0; i < sizeof(T); ++i) dm[field.offset + i] = static_cast<BYTE>(v >> (8 * i));
}
// Text fields: the whole field is rewritten, NUL-padded; at most chars - 1 characters are kept
// so the text stays terminated. Returns false when the text was cut.
bool Pdm_SetText(BYTE* dm, PdmText field, const char* text);
bool Pdm_SetWideText(BYTE* dm, PdmWideText field, const char16_t* text);
// Writes exactly `count` units of `text` (fewer when it ends earlier), zero-padding the rest of
// the first `count` units and leaving the remainder of the field as it is. Used where the record
// keeps a fixed-length prefix that need not be terminated.
void Pdm_SetWidePrefix(BYTE* dm, PdmWideText field, const char16_t* text, size_t count);
// Copies a text field out, terminated within `capacity` (text ends at its NUL or the field end).
void Pdm_GetText(const BYTE* dm, PdmText field, char* dest, size_t capacity);
void Pdm_GetWideText(const BYTE* dm, PdmWideText field, char16_t* dest, size_t capacity);
void Pdm_ClearBytes(BYTE* dm, PdmBytes field);
