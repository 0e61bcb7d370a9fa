// Filling a caller's tray from the USB status (tray_status.h).
//
// The records are walked in their order; for every row of the tray-key table that describes the
// caller's tray, a record keyed with one of the row's keys sets its field. The media type depends
// on three keys of the row (type, colour, second side): it is chosen again whenever one of them
// arrives, from the values that row has seen, so the answer does not depend on their order.
#include "tray_status.h"

#include <win/text.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kDefaults[] = {"MediaTypeList_Size_Unknown",  "MediaTypeList_Orient_Unknown",
                                     "MediaTypeList_Type_Unknown",  "MediaTypeList_Weight_Unknown",
                                     "MediaTypeList_Color_Unknown", "MediaTypeList_Hole_Unknown"};
// Weight, colour and hole: one row each, whatever the printer's value.
constexpr const char* kAnyWeight = "NoSettingW";
constexpr const char* kAnyColour = "ColorNoSet";
constexpr const char* kAnyHole = "Punch_OFF";

void Put(char (&field)[32], const char* item) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, item, std::min<size_t>(std::strlen(item), sizeof field - 1));
}

const char* Lookup(const ValuePair* pairs, size_t n, const char (&value)[256]) {
  for (size_t i = 0; i < n; ++i)
    if (Usb_FieldIs(value, pairs[i].device)) return pairs[i].item;
  return nullptr;
}

// What a tray-key row has seen of the three keys of the media type.
struct MediaSeen {
  const char (*type)[256] = nullptr;
  const char (*colour)[256] = nullptr;
  const char (*secondSide)[256] = nullptr;
};

bool Matches(const char* wanted, const char (*seen)[256]) { return !wanted || (seen && Usb_FieldIs(*seen, wanted)); }

const char* MediaType(const MediaSeen& seen) {
  if (!seen.type) return nullptr;
  size_t n = 0;
  const MediaTypeRow* rows = Usb_MediaTypes(&n);
  for (size_t i = 0; i < n; ++i)
    if (Usb_FieldIs(*seen.type, rows[i].type) && Matches(rows[i].colour, seen.colour) &&
        Matches(rows[i].secondSide, seen.secondSide))
      return rows[i].item;
  return nullptr;
}

}  // namespace

void Usb_FillTray(const UsbStatusList* list, UsbTrayStatus* tray) {
  char (*fields[])[32] = {&tray->size, &tray->orientation, &tray->mediaType, &tray->weight, &tray->colour, &tray->hole};
  for (size_t f = 0; f < std::size(fields); ++f) Put(*fields[f], kDefaults[f]);
  tray->filled = 1;
  size_t rowCount = 0, sizeCount = 0, directionCount = 0;
  const TrayKeyRow* rows = Usb_TrayKeys(&rowCount);
  const ValuePair* sizes = Usb_SizeValues(&sizeCount);
  const ValuePair* directions = Usb_DirectionValues(&directionCount);
  std::vector<MediaSeen> seen(rowCount);
  const size_t trayChars = win::StrLenBounded(tray->tray, sizeof tray->tray);
  for (DWORD r = 0; list && r < list->count; ++r) {
    const UsbStatusRecord& record = list->records[r];
    for (size_t row = 0; row < rowCount; ++row) {
      if (!win::FieldEqualNoCase(rows[row].tray, std::strlen(rows[row].tray), tray->tray, trayChars)) continue;
      int key = 0;
      while (key < kTrayKeyCount && !Usb_FieldIs(record.key, rows[row].keys[key])) ++key;
      const char* item = nullptr;
      switch (key) {
        case kTraySize: item = Lookup(sizes, sizeCount, record.value); break;
        case kTrayDirection: item = Lookup(directions, directionCount, record.value); break;
        case kTrayWeight: item = kAnyWeight; break;
        case kTrayHole: item = kAnyHole; break;
        case kTrayColour:
          Put(tray->colour, kAnyColour);
          seen[row].colour = &record.value;
          break;
        case kTrayType: seen[row].type = &record.value; break;
        case kTraySecondSide: seen[row].secondSide = &record.value; break;
        default: continue;
      }
      if (item) Put(*fields[key], item);
      if (key == kTrayType || key == kTrayColour || key == kTraySecondSide)
        if (const char* media = MediaType(seen[row])) Put(tray->mediaType, media);
    }
  }
}
