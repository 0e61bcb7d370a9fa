// LayoutXpsFilter: the layout filter of VLDRXLAY. It runs its own part loop, which streams the
// job in one of three modes: plain streaming (every page is imposed as it arrives), booklet mode
// (every document and page is buffered, then emitted as booklet sides) and back-cover buffering
// (every page is buffered so that the last pages are known, then processed in their order).
// The hooks read the layout settings from the merged job, document and page tickets, rewrite
// the job and document tickets, and hand each page to a sheet composer that is emitted as an
// output page when it is full or when the layout changes; covers, blank sheets and the side of
// the sheet each output page stands on are kept here.
#pragma once

#include "booklet_sheet_composer.h"
#include "core/gdiplus_session.h"
#include "filter/xps_filter_base.h"
#include "layout_settings_reader.h"
#include "nup_composer.h"
#include "page_placement.h"
#include "sheet_ticket_values.h"

#include <win/comptr.h>

#include <memory>
#include <string>
#include <vector>

namespace xpslayout {

struct BookletEntry {
  enum Kind : LONG { kBlank = 0, kSinglePage = 1, kNupGroup = 2 };
  LONG kind = kBlank;
  std::vector<uint32_t> groupPages;
  uint32_t pageIndex = 0;
  LONG isCover = 0;
};

class LayoutXpsFilter : public xpsfw::XpsFilterBase {
 public:
  LayoutXpsFilter();
  ~LayoutXpsFilter() override;

  HRESULT STDMETHODCALLTYPE StartOperation() override;
  HRESULT ProcessFixedDocument(IFixedDocument* document) override;
  HRESULT ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) override;
  HRESULT ProcessFixedPage(IFixedPage* page) override;
  HRESULT OnEndOfParts() override;

 private:
  // The loops of the three modes; a failure ends the job through the error path.
  HRESULT RunJob();
  HRESULT RunBuffered();
  HRESULT RunBackCoverBuffering();
  HRESULT ErrorPath(HRESULT hr);

  // The page's steps; a page that does not join the pending N-up sheet flushes it and runs the
  // steps again, counted once.
  HRESULT PageFlow(IFixedPage* page);
  HRESULT PlaceAndCompose(IFixedPage* page, const LayoutSettings& previous, bool ownTicket);
  HRESULT StartOutputPage(bool turned, bool ownTicket);
  // ReadSettings of the page's merged ticket, or the result of an equal earlier read.
  HRESULT ReadPageTicketSettings() { return ReadTicketSettings(pageTicket_.Get()); }
  HRESULT ReadTicketSettings(IXMLDOMDocument2* ticket);
  // Whether the part at the scope carries the three layout features (at or above it).
  HRESULT HasLayoutFeatures(int scope, bool* found);

  HRESULT FlushPendingSheet();
  HRESULT EmitBlankSheet(const LayoutSettings& settings, uint32_t flags);
  void TrackSheetSide(const LayoutSettings& previous);
  void ResetSide();
  HRESULT HandleFrontCover();
  HRESULT HandleBackCover();
  void MarkOneSidedBeforeBackCover();
  // The bindings, media and papers of a printed cover's front for the page on its back.
  void TakeCoverSheetValues(const SheetTicketValues& cover);
  bool OneUp() const;

  // Booklet mode.
  HRESULT BuildBookletEntries(std::vector<std::unique_ptr<BookletEntry>>* entries);
  HRESULT BuildBookletSlots(std::vector<BookletEntry*>* slots, std::vector<std::unique_ptr<BookletEntry>>* entries,
                            std::vector<std::unique_ptr<BookletEntry>>* blanks);
  HRESULT EmitBookletSheets(const std::vector<BookletEntry*>& slots);
  HRESULT AddBookletSlot(const BookletEntry& slot);
  HRESULT TurnForBooklet(SheetComposer* composer);

  xpsfw::GdiplusSession gdiplus_;
  LayoutReadState state_;  // current and the job-level companions of the reader
  LayoutSettings jobSettings_;
  LayoutSettings documentSettings_;
  LONG filterResolution_ = 0;
  std::unique_ptr<SheetComposer> pageComposer_;  // the page's own composer, or a poster
  std::unique_ptr<NupComposer> nupComposer_;
  SheetComposer* currentComposer_ = nullptr;     // one of the two above, or null
  bool nupFromFirstConstructor_ = false;
  std::unique_ptr<BookletSheetComposer> bookletComposer_;
  PageResourceCopier resourceCopier_;
  LONG bookletMode_ = 0;
  LONG bufferForBackCover_ = 0;
  PlacementSide side_;  // onBackSide, the last sheet's bindings, resolution, full bleed
  LayoutSettings lastSheetBinding_;
  uint32_t frontCoverPages_ = 0;
  LONG rotationDiffers_ = 0;
  LONG coverPageFlag_ = 0;
  BindingEdge bookletBinding_;
  SheetTicketValues frontCoverTicketValues_;
  SheetTicketValues backCoverTicketValues_;
  LONG lastSheetOrientation_ = kPortrait;
  LONG firstSheetOrientation_ = kPortrait;
  std::vector<win::ComPtr<IFixedPage>> pages_;
  std::vector<win::ComPtr<IFixedDocument>> documents_;
  std::vector<uint32_t> documentFirstPage_;
  uint32_t pagesDone_ = 0;
  uint32_t bufferedPageCount_ = 0;
  uint32_t outputPageNumber_ = 1;

  // Once the job is read, a read of a page ticket depends on the ticket and on the settings
  // before it (what the ticket does not name stays); the last few reads are kept, newest first.
  // The ticket levels hand out a kept merge again for an equal page ticket, so a read is found
  // by the document it read (held: no other document takes its address) before its markup.
  struct SettingsRead {
    win::ComPtr<IXMLDOMDocument2> dom;
    std::u16string ticket;
    LayoutSettings before;
    LayoutSettings after;
    HRESULT result = S_OK;
  };
  std::vector<std::unique_ptr<SettingsRead>> recentReads_;

  // The page being processed.
  win::ComPtr<IXMLDOMDocument2> pageTicket_;
  uint32_t flags_ = 0;
  bool turnPage_ = false;
  bool blankBackCover_ = false;
  bool markOneSided_ = false;
};

}  // namespace xpslayout
