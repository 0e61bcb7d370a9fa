// WatermarkFilter: the filter of VLDRXWMK. For each page whose merged ticket asks for it, the
// filter builds the watermark element from the page's settings, attaches the element's font and
// resource dictionary parts (created once per job and shared by every page that draws the same
// watermark) and rewrites the page's markup with the element inserted before the end of its
// FixedPage. Pages whose tickets never mention the watermark pass without being parsed; a page
// whose watermark cannot be built goes on unchanged. The job's resolution is read once, at the
// FixedDocumentSequence. First-page-only means the first page of every FixedDocument.
#pragma once

#include "resource_part_cache.h"
#include "text_runs.h"
#include "watermark_element.h"
#include "watermark_settings.h"

#include "core/gdiplus_session.h"
#include "filter/xps_filter_base.h"
#include "ticket/paper_info.h"

#include <win/msxml.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>

namespace xpswmk {

inline constexpr char16_t kWatermarkFeature[] = u"PageZQdmWatermark";
inline constexpr char16_t kWatermarkStem[] = u"Watermark";

// Makes the text runs of one page's element: the module's run cache, or a double in tests. A
// null result means the runs could not be made.
using TextRunsFactory = std::function<std::unique_ptr<TextRuns>()>;

// The module's text runs (the run cache on the installed fonts).
std::unique_ptr<TextRuns> NewTextRuns();

class WatermarkFilter : public xpsfw::XpsFilterBase {
 public:
  explicit WatermarkFilter(TextRunsFactory runs = NewTextRuns);
  ~WatermarkFilter() override;

  HRESULT ProcessFixedDocument(IFixedDocument* document) override;
  HRESULT ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) override;
  HRESULT ProcessFixedPage(IFixedPage* page) override;

  // The hooks' error filter: the five codes that end a page (E_NOTIMPL, E_POINTER, E_UNEXPECTED,
  // E_HANDLE, E_OUTOFMEMORY) pass; everything else, successes included, becomes S_FALSE (the page
  // goes on without a watermark).
  static HRESULT FilterError(HRESULT hr);
  // The page's element from its merged ticket: the settings, the input paper (the only paper the
  // watermark uses) and the orientation, in this order, the first failure returned;
  // HRESULT_FROM_WIN32(ERROR_NOT_FOUND) when the watermark is not on.
  HRESULT CreateElement(IXMLDOMDocument2* ticket, std::unique_ptr<WatermarkElement>* element);

  LONG ResolutionIndex() const { return resolutionIndex_; }
  const ResourcePartCache& ResourceParts() const { return resourceParts_; }

 private:
  // Parses the page through the rewriter into the page's new markup. Everything that can fail
  // before the page's write stream is opened is made first; once it is open, a failure fails
  // the page, so a page whose markup was replaced by a part of it is never sent. opened is set
  // once the write stream is open.
  HRESULT RewritePage(IFixedPage* page, WatermarkElement* element, bool* opened);

  // What the element is made of, read from one merged page ticket.
  struct ElementInputs {
    WatermarkSettings settings;
    xpsfw::PaperInfoPair paper;
    LONG orientation = 1;
  };
  // The settings, the input paper and the orientation of the ticket, in this order, the first
  // failure returned. Pages of a job mostly repeat a few tickets, so the inputs of the last
  // tickets read are kept under the ticket's markup and reused for an equal ticket.
  HRESULT ReadElementInputs(IXMLDOMDocument2* ticket, ElementInputs* inputs);

  LONG resolutionIndex_ = 0;
  xpsfw::GdiplusSession gdiplus_;
  LONG firstPageOfDocument_ = 0;
  ResourcePartCache resourceParts_;  // the job's shared font and dictionary parts
  static constexpr size_t kRecentTickets = 4;
  std::list<std::pair<std::u16string, ElementInputs>> recentInputs_;  // the most recent first
  TextRunsFactory runsFactory_;
};

}  // namespace xpswmk
