// WatermarkSettings: the one text watermark of a page as the merged page ticket configures it
// through the private PageZQdmWatermark features, and its reader. Every integer the ticket gives
// is checked against its range after reading, so that no colour, opacity or size text built from
// it can come out malformed: such a ticket reads as E_FAIL and the page goes without watermark.
#pragma once

#include "core/com_bstr.h"
#include "ticket/print_ticket_reader.h"

#include <win/types.h>

namespace xpswmk {

enum WatermarkFrame : LONG { kFrameNone = 0, kFrameCircle = 1, kFrameSquare = 2 };

// The font styles of the ticket, in the order of their option names.
enum WatermarkFontStyle : LONG { kFontRegular = 0, kFontItalic = 1, kFontBold = 2, kFontBoldItalic = 3 };

// Ranges of the ticket's integers. The font size is bounded so that the text, its frame and the
// tiles drawn from them stay within a page's reach.
inline constexpr LONG kMaxColourComponent = 255;
inline constexpr LONG kMaxPercent = 100;
inline constexpr LONG kMinFontSizePoint = 1;
inline constexpr LONG kMaxFontSizePoint = 1000;

inline constexpr char16_t kDefaultWatermarkFont[] = u"sans-serif";

struct WatermarkSettings {
  WatermarkSettings();

  // Fills settings from the merged page ticket, stopping at the first failing read (fields read
  // before it keep their new values). A feature or value the ticket lacks, or an empty text:
  // HRESULT_FROM_WIN32(ERROR_NOT_FOUND); an unknown frame type or a value out of range: E_FAIL.
  static HRESULT Read(const xpsfw::PrintTicketReader& reader, WatermarkSettings* settings);

  LONG enabled = 1;
  LONG positionX = 0;  // percent of half the printable width; 0 is the centre
  LONG positionY = 0;  // percent of half the printable height; positive is up
  LONG transparentPercent = 0;
  LONG angle = 0;  // degrees, counter-clockwise
  LONG fontSizePoint = 12;
  xpsfw::ComBstr text;
  xpsfw::ComBstr fontName;
  LONG fontStyle = kFontRegular;
  LONG colourFromDensity = 0;  // 1: the colour is the grey of densityPercent
  xpsfw::ComBstr colour;       // "#RRGGBB"
  LONG densityPercent = 100;
  LONG frame = kFrameNone;
  LONG firstPageOnly = 0;
  LONG repeat = 0;
};

}  // namespace xpswmk
