// The tables of the USB tray status: which keys of the reply describe which tray, and the item
// keys that the printer's values stand for.
#include "tray_status.h"

#include <iterator>

namespace {

// Size, direction, media type, weight, colour, hole and second side of each tray. The large-
// capacity tray is described by the TRAY5 keys on some models and by the TRAY6 keys on others.
constexpr TrayKeyRow kTrayKeys[] = {
    {"InTray1", {"TRAY1PAPERSIZE", "TRAY1PAPERDIRECTION", "TRAY1PAPERTYPE", "TRAY1PAPERWEIGHT", "TRAY1PAPERCOLOR", "TRAY1PAPERHOLE", "TRAY1PAPERSECONDSIDE"}},
    {"InTray2", {"TRAY2PAPERSIZE", "TRAY2PAPERDIRECTION", "TRAY2PAPERTYPE", "TRAY2PAPERWEIGHT", "TRAY2PAPERCOLOR", "TRAY2PAPERHOLE", "TRAY2PAPERSECONDSIDE"}},
    {"InTray3", {"TRAY3PAPERSIZE", "TRAY3PAPERDIRECTION", "TRAY3PAPERTYPE", "TRAY3PAPERWEIGHT", "TRAY3PAPERCOLOR", "TRAY3PAPERHOLE", "TRAY3PAPERSECONDSIDE"}},
    {"InTray4", {"TRAY4PAPERSIZE", "TRAY4PAPERDIRECTION", "TRAY4PAPERTYPE", "TRAY4PAPERWEIGHT", "TRAY4PAPERCOLOR", "TRAY4PAPERHOLE", "TRAY4PAPERSECONDSIDE"}},
    {"InTray5", {"TRAY5PAPERSIZE", "TRAY5PAPERDIRECTION", "TRAY5PAPERTYPE", "TRAY5PAPERWEIGHT", "TRAY5PAPERCOLOR", "TRAY5PAPERHOLE", "TRAY5PAPERSECONDSIDE"}},
    {"InTrayManual", {"TRAY7PAPERSIZE", "TRAY7PAPERDIRECTION", "TRAY7PAPERTYPE", "TRAY7PAPERWEIGHT", "TRAY7PAPERCOLOR", "TRAY7PAPERHOLE", "TRAY7PAPERSECONDSIDE"}},
    {"InTrayLCT", {"TRAY5PAPERSIZE", "TRAY5PAPERDIRECTION", "TRAY5PAPERTYPE", "TRAY5PAPERWEIGHT", "TRAY5PAPERCOLOR", "TRAY5PAPERHOLE", "TRAY5PAPERSECONDSIDE"}},
    {"InTrayLCT", {"TRAY6PAPERSIZE", "TRAY6PAPERDIRECTION", "TRAY6PAPERTYPE", "TRAY6PAPERWEIGHT", "TRAY6PAPERCOLOR", "TRAY6PAPERHOLE", "TRAY6PAPERSECONDSIDE"}},
};

// Lookup in tray_status.cpp compares the whole value with its case, so "A4" gives "OutA4" while
// "a4" gives nothing and the tray keeps the size it had, at first the unknown default. Mind the
// pairs that look alike: "JISB5" is "OutB5_JIS", but plain "B5" is "OutEnvelopeB5". An item key
// may have at most 31 characters, because Put cuts it to fit the 32-byte field with its
// terminator.
constexpr ValuePair kSizes[] = {
    {"A3", "OutA3"},
    {"A4", "OutA4"},
    {"A5", "OutA5"},
    {"A6", "OutA6"},
    {"JISB4", "OutB4_JIS"},
    {"JISB5", "OutB5_JIS"},
    {"JISB6", "OutB6"},
    {"P12X18", "Out12x18inch"},
    {"LEDGER", "Out11x17inch"},
    {"LEGAL", "Out8half14"},
    {"LETTER", "Out8half11"},
    {"EXECUTIVE", "Out7qtr10half"},
    {"INVOICE", "Out5half8half"},
    {"ROC8K", "Out8K"},
    {"ROC16K", "Out16K"},
    {"B5", "OutEnvelopeB5"},
    {"C5", "OutEnvelopeC5"},
    {"DL", "OutEnvelopeDL"},
    {"MONARCH", "OutEnvelopeMonarch"},
    {"COM10", "OutEnvelope10"},
    {"JPOST", "OutJpnPostcard"},
    {"POST4X6", "Out4x6PostCard"},
    {"P8X13", "Out8x13"},
    {"P8QUATX13", "Out8qtr13"},
    {"P8HALFX13HALF", "OutOficioMexico"},
    {"P8HALFX13", "Out8half13"},
    {"P220MMX330MM", "Out220330mm"},
    {"P8EIGHTHX13QUAT", "Out8hq13qtr"},
    {"WIDEA3", "OutA3W"},
    {"WIDEA4", "OutA4W"},
    {"WIDEA5", "OutA5W"},
    {"WIDEJISB4", "OutB4W"},
    {"WIDEJISB5", "OutB5W"},
    {"WIDEP11X17", "Out11x17W"},
    {"WIDEP8HALFX11", "Out8half11W"},
    {"WIDEP5HALFX8HALF", "Out5half8halfW"},
    {"SRA3", "OutSRA3"},
    {"FBA4TAB", "OutA4TAB"},
    {"FBLETTERTAB", "Out8half11TAB"},
    {"C4", "OutENV_C4"},
    {"C6", "OutEnvelopeC6"},
    {"CHOUKEI3", "OutEnvelopeChou3"},
    {"CHOUKEI4", "OutEnvelopeChou4"},
    {"YOUKEI3", "OutEnvelopeYou3"},
    {"YOUKEI4", "OutEnvelopeYou4"},
    {"KAKU1", "OutJENV_KAKU1"},
    {"KAKU2", "OutJENV_KAKU2"},
    {"KAKU3", "OutJENV_KAKU3"},
    {"CUSTOMSIZE", "OutUserPaper"},
};

// Any other direction finds no pair and leaves the orientation as it was, so a tray without a LEF
// or SEF value ends with "MediaTypeList_Orient_Unknown".
constexpr ValuePair kDirections[] = {
    {"LEF", "MediaTypeList_Portrait"},
    {"SEF", "MediaTypeList_Landscape"},
};

// The first row that holds wins, so a row naming a colour or second side must stand before the
// general row of its type, which would otherwise hide it. PAPER with both colour and second side
// ON gives "Color", as that row comes first and accepts any second side; PAPER with colour OFF and
// no second side falls through to "Plain". Types with a single row, such as ENVELOPE, ignore the
// second side. CUSTOM1 to CUSTOM19 map to the custom media of the same number, but CUSTOM20 maps
// to "Recycled".
constexpr MediaTypeRow kMediaTypes[] = {
    {"PAPER", "ON", nullptr, "Color"},
    {"PAPER", nullptr, "ON", "PlainPaper2nd"},
    {"PAPER", nullptr, nullptr, "Plain"},
    {"SPECIAL", nullptr, nullptr, "Special"},
    {"ENVELOPE", nullptr, nullptr, "Envelope"},
    {"LETTERHEAD", nullptr, nullptr, "Letterhead"},
    {"SINGLESIDEDONLY", nullptr, nullptr, "SingleSided"},
    {"THIN", nullptr, nullptr, "Thin"},
    {"THICK", nullptr, "ON", "Thick1_2nd"},
    {"THICK", nullptr, nullptr, "Thick1"},
    {"THICK2", nullptr, "ON", "Thick2_2nd"},
    {"THICK2", nullptr, nullptr, "Thick2"},
    {"THICK3", nullptr, "ON", "Thick3_2nd"},
    {"THICK3", nullptr, nullptr, "Thick3"},
    {"THICK4", nullptr, "ON", "Thick4_2nd"},
    {"THICK4", nullptr, nullptr, "Thick4"},
    {"TRANSPARENCY", nullptr, nullptr, "OHP"},
    {"THICKPLUS", nullptr, "ON", "Thick1Plus_2nd"},
    {"THICKPLUS", nullptr, nullptr, "Thick1Plus"},
    {"USERSET1", nullptr, "ON", "User1_Plain_2nd"},
    {"USERSET1", nullptr, nullptr, "User1_Plain"},
    {"USERSET2", nullptr, "ON", "User2_Plain_2nd"},
    {"USERSET2", nullptr, nullptr, "User2_Plain"},
    {"USERSET3", nullptr, "ON", "User3_Thick1_2nd"},
    {"USERSET3", nullptr, nullptr, "User3_Thick1"},
    {"USERSET4", nullptr, "ON", "User4_Thick1Plus_2nd"},
    {"USERSET4", nullptr, nullptr, "User4_Thick1Plus"},
    {"USERSET5", nullptr, "ON", "User5_Thick2_2nd"},
    {"USERSET5", nullptr, nullptr, "User5_Thick2"},
    {"USERSET6", nullptr, "ON", "User6_Thick3_2nd"},
    {"USERSET6", nullptr, nullptr, "User6_Thick3"},
    {"CUSTOM1", nullptr, "ON", "CustomMedia01_2nd"},
    {"CUSTOM1", nullptr, nullptr, "CustomMedia01"},
    {"CUSTOM2", nullptr, "ON", "CustomMedia02_2nd"},
    {"CUSTOM2", nullptr, nullptr, "CustomMedia02"},
    {"CUSTOM3", nullptr, "ON", "CustomMedia03_2nd"},
    {"CUSTOM3", nullptr, nullptr, "CustomMedia03"},
    {"CUSTOM4", nullptr, "ON", "CustomMedia04_2nd"},
    {"CUSTOM4", nullptr, nullptr, "CustomMedia04"},
    {"CUSTOM5", nullptr, "ON", "CustomMedia05_2nd"},
    {"CUSTOM5", nullptr, nullptr, "CustomMedia05"},
    {"CUSTOM6", nullptr, "ON", "CustomMedia06_2nd"},
    {"CUSTOM6", nullptr, nullptr, "CustomMedia06"},
    {"CUSTOM7", nullptr, "ON", "CustomMedia07_2nd"},
    {"CUSTOM7", nullptr, nullptr, "CustomMedia07"},
    {"CUSTOM8", nullptr, "ON", "CustomMedia08_2nd"},
    {"CUSTOM8", nullptr, nullptr, "CustomMedia08"},
    {"CUSTOM9", nullptr, "ON", "CustomMedia09_2nd"},
    {"CUSTOM9", nullptr, nullptr, "CustomMedia09"},
    {"CUSTOM10", nullptr, "ON", "CustomMedia10_2nd"},
    {"CUSTOM10", nullptr, nullptr, "CustomMedia10"},
    {"CUSTOM11", nullptr, "ON", "CustomMedia11_2nd"},
    {"CUSTOM11", nullptr, nullptr, "CustomMedia11"},
    {"CUSTOM12", nullptr, "ON", "CustomMedia12_2nd"},
    {"CUSTOM12", nullptr, nullptr, "CustomMedia12"},
    {"CUSTOM13", nullptr, "ON", "CustomMedia13_2nd"},
    {"CUSTOM13", nullptr, nullptr, "CustomMedia13"},
    {"CUSTOM14", nullptr, "ON", "CustomMedia14_2nd"},
    {"CUSTOM14", nullptr, nullptr, "CustomMedia14"},
    {"CUSTOM15", nullptr, "ON", "CustomMedia15_2nd"},
    {"CUSTOM15", nullptr, nullptr, "CustomMedia15"},
    {"CUSTOM16", nullptr, "ON", "CustomMedia16_2nd"},
    {"CUSTOM16", nullptr, nullptr, "CustomMedia16"},
    {"CUSTOM17", nullptr, "ON", "CustomMedia17_2nd"},
    {"CUSTOM17", nullptr, nullptr, "CustomMedia17"},
    {"CUSTOM18", nullptr, "ON", "CustomMedia18_2nd"},
    {"CUSTOM18", nullptr, nullptr, "CustomMedia18"},
    {"CUSTOM19", nullptr, "ON", "CustomMedia19_2nd"},
    {"CUSTOM19", nullptr, nullptr, "CustomMedia19"},
    {"CUSTOM20", nullptr, "ON", "Recycled_2nd"},
    {"CUSTOM20", nullptr, nullptr, "Recycled"},
    {"TAB", nullptr, nullptr, "TAB"},
};

// Adding or removing a size or media row stops the build until the number here is changed too.
// Only the row counts are checked, not the order of the media rows, and the tray-key and direction
// tables are not covered.
static_assert(std::size(kSizes) == 49 && std::size(kMediaTypes) == 72);

}  // namespace

// Usb_FillTray must walk all of these rows and not stop at the first tray name that matches,
// because InTrayLCT has two. It also sizes its record of seen media keys by this count, one entry
// per row, so that a type from a TRAY5 key is never combined with a second side from a TRAY6 key.
const TrayKeyRow* Usb_TrayKeys(size_t* count) {
  *count = std::size(kTrayKeys);
  // The table has static storage: the pointer stays valid for as long as the module is loaded, and
  // the caller must not free it. The array's length is lost in the pointer, so the count has to
  // travel with it.
  return kTrayKeys;
}

// The count is written without a check, here and in the other three accessors, so the caller must
// pass a valid address.
const ValuePair* Usb_SizeValues(size_t* count) {
  *count = std::size(kSizes);
  return kSizes;
}

// Shares the pair type with the sizes, so one Lookup serves both tables; the caller must keep each
// count with its own table.
const ValuePair* Usb_DirectionValues(size_t* count) {
  *count = std::size(kDirections);
  return kDirections;
}

// MediaType scans these rows from the start each time a type, colour or second-side record arrives
// for a tray, so the order of the table reaches the caller unchanged.
const MediaTypeRow* Usb_MediaTypes(size_t* count) {
  *count = std::size(kMediaTypes);
  return kMediaTypes;
}
