// Test support: a page ticket's watermark markup end to end with fixed text runs, as the filter
// builds it for a page: settings, paper, orientation and resolution read from the ticket, the
// parameters, the element, the page Canvas and the resource dictionary part's bytes. Used by the
// watermark_markup driver and the fuzz target.
#pragma once

#include "fixed_text_runs.h"

#include <win/hresult.h>

#include <string>

namespace xpswmk::testing {

struct WatermarkMarkup {
  std::string page;            // UTF-8
  std::string dictionary;      // UTF-8, as written into the dictionary part
  std::string dictionaryPart;  // the dictionary part's name, without a leading "/"
};

// A run without glyphs gets one glyph per code unit of the ticket's text (glyph ids 3, 4, ...),
// each its own cluster. A ticket whose watermark is not on gives HRESULT_FROM_WIN32(
// ERROR_NOT_FOUND), as for the filter.
HRESULT MarkupFromTicket(const std::string& ticketXml, FixedRun run, const char16_t* fontPart,
                         WatermarkMarkup* markup);

}  // namespace xpswmk::testing
