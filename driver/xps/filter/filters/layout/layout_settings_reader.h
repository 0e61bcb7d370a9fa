// The layout settings reader: one merged ticket DOM (job, document or page level) into the
// current LayoutSettings, and, while the job ticket is read, the job-level companions the filter
// keeps beside it (covers, capabilities, combination, adhesive binding, chapter starts and
// per-page settings into the page sets, half- and quarter-size output).
//
// LayoutReadState is what of the filter the reader works on; the filter holds one for the whole
// job. Every read overwrites only the fields it names, so fields a sparse page ticket lacks keep
// the values of the previous read.
#pragma once

#include "combination_pair_counter.h"
#include "layout_settings.h"
#include "per_page_settings.h"

#include <win/msxml.h>

#include <memory>

namespace xpslayout {

struct LayoutReadState {
  LayoutSettings current;
  // Set by the page flow once the job ticket is read: the job-level steps no longer run.
  LONG jobSettingsLocked = 0;
  LONG halfSizeOutput = 0;
  LONG quarterSizeOutput = 0;
  LONG combinationEnabled = 0;
  std::unique_ptr<CombinationPairCounter> combinationCounter;
  PageSets pages;
};

// Whether a paper read from the ticket can be laid out: PaperInfo::IsValid, positive sizes and
// printable sizes, and margins that are not negative and leave the printable area on the sheet.
bool IsUsablePaper(const xpsfw::PaperInfo& paper);

// The page-level settings: papers, orientation, N-in-1, output tray, rotation, media type,
// duplex type, bindings, input tray, then NormalizeSettings. A failure to read the papers or the
// orientation is returned; an output or input paper that is not usable gives
// HRESULT_FROM_WIN32(ERROR_NOT_FOUND). Otherwise the input tray's result: S_OK, or S_FALSE when
// the tray fell back to index 0, or ERROR_NOT_FOUND for a tray outside the list without a
// device name.
HRESULT ReadPageSettings(IXMLDOMDocument2* ticket, LayoutSettings* settings);

// ReadPageSettings, then scaling and bind shift, the job-level steps (only while
// jobSettingsLocked is 0), the booklet fold, half- and quarter-size output papers, image shift and
// NormalizeSettings. A failure means the level's layout is not to be rewritten; S_OK and S_FALSE
// are both success.
HRESULT ReadSettings(IXMLDOMDocument2* ticket, LayoutReadState* state);

}  // namespace xpslayout
