// The layout filter's part loop, hooks and page flow.
#include "layout_filter.h"

#include "blank_page_composer.h"
#include "core/com_boundary.h"
#include "core/xd_exception.h"
#include "filter/windows_version.h"
#include "layout_ticket_rewrites.h"
#include "poster_sheet_composer.h"
#include "ticket/print_ticket_reader.h"

#include <win/error.h>

#include <algorithm>
#include <new>
#include <string_view>

namespace xpslayout {
namespace {

// Drives the layout of a job: it pulls parts from the pipeline, lets the sequence's job ticket
// choose between streaming and buffering, and turns pages into composers that are sent when their
// sheet is complete. Job, document and page tickets are read into one shared settings record;
// copies of the job's and document's settings are the baseline for deciding which values a sheet's
// ticket must state. currentComposer_ points at the pending sheet, and the side, cover and page
// counters advance with it, so pages must pass through in document order.
constexpr int kPageScope = 0;
constexpr int kDocumentScope = 1;
constexpr int kJobScope = 2;
constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
// A ticket that lacks one of these features is left out of the layout work: the sequence or
// document is then sent without a rewrite, and a page goes on unchanged.
constexpr const char16_t* kLayoutFeatures[] = {u"PageZQdmPaperSize", u"PageZQdmOutputPaperSize",
                                               u"PageZQdmPaperOrientation"};

LONG Toggled(LONG orientation) { return orientation == kLandscape ? kPortrait : kLandscape; }

template <typename Interface>
win::ComPtr<Interface> As(IUnknown* part) {
  // An empty pointer means that the part does not offer the interface, which lets the part loops
  // tell kinds of parts apart with a plain if.
  win::ComPtr<Interface> view;
  if (FAILED(part->QueryInterface(win::IidOf<Interface>(), view.PutVoid()))) view.Reset();
  return view;
}

constexpr size_t kRecentReads = 4;

bool SameText(const xpsfw::ComBstr& a, const xpsfw::ComBstr& b) {
  // Two null strings are equal, but a null string differs from one that is present and empty.
  if (!a.Get() || !b.Get()) return !a.Get() && !b.Get();
  return a.Length() == b.Length() && std::u16string_view(a.Text(), a.Length()) == std::u16string_view(b.Text(), b.Length());
}

// Every field of the records; the sizes below make a new field fail the build until it is
// compared here too.
static_assert(sizeof(xpsfw::PaperInfo) == 52 && sizeof(LayoutSettings) == 300,
              "a settings field was added: compare it in SamePaper / SameSettings");

bool SamePaper(const xpsfw::PaperInfo& a, const xpsfw::PaperInfo& b) {
  return SameText(a.paperName, b.paperName) && a.nameKind == b.nameKind && SameText(a.deviceName, b.deviceName) &&
         a.width == b.width && a.height == b.height && a.widthDots == b.widthDots && a.heightDots == b.heightDots &&
         a.printableWidthDots == b.printableWidthDots && a.printableHeightDots == b.printableHeightDots &&
         a.marginXDots == b.marginXDots && a.marginYDots == b.marginYDots && a.farMarginXDots == b.farMarginXDots &&
         a.farMarginYDots == b.farMarginYDots;
}

bool SameCover(const CoverSettings& a, const CoverSettings& b) {
  return a.enabled == b.enabled && a.mode == b.mode && a.trayIndex == b.trayIndex && a.nameKind == b.nameKind &&
         SameText(a.deviceName, b.deviceName);
}

// Decides whether a remembered ticket read may be reused. A field left out here would let two
// states that differ just in that field share one entry, and the page would get the settings of
// the wrong one.
bool SameSettings(const LayoutSettings& a, const LayoutSettings& b) {
  const NupSettings &n = a.nup, &m = b.nup;
  const BindShiftSettings &s = a.bindShift, &t = b.bindShift;
  const ImageShiftSettings &i = a.imageShift, &j = b.imageShift;
  return SamePaper(a.paper.input, b.paper.input) && SamePaper(a.paper.output, b.paper.output) &&
         a.paper.outputIsInput == b.paper.outputIsInput && a.paper.outputIsTwiceInput == b.paper.outputIsTwiceInput &&
         a.orientation == b.orientation && a.scalingManual == b.scalingManual &&
         a.scalingPercent == b.scalingPercent && n.enabled == m.enabled && n.type == m.type &&
         n.orderType == m.orderType && n.border == m.border && n.borderType == m.borderType &&
         n.posterMarginLine == m.posterMarginLine && n.bookletBindingType == m.bookletBindingType &&
         n.bookletBorder == m.bookletBorder && a.inputTray.index == b.inputTray.index &&
         a.inputTray.nameKind == b.inputTray.nameKind && SameText(a.inputTray.deviceName, b.inputTray.deviceName) &&
         a.outputTray == b.outputTray && a.rotate180 == b.rotate180 && a.mediaType == b.mediaType &&
         a.duplexType == b.duplexType && a.bookletBinding == b.bookletBinding && a.bookletBorder == b.bookletBorder &&
         a.bindingForFilter.side == b.bindingForFilter.side && a.bindingForFilter.edgeKind == b.bindingForFilter.edgeKind &&
         a.binding.side == b.binding.side && a.binding.edgeKind == b.binding.edgeKind && s.enabled == t.enabled &&
         s.sameLength == t.sameLength && s.frontLength == t.frontLength && s.backLength == t.backLength &&
         s.mode == t.mode && i.enabled == j.enabled && i.frontHorizontal == j.frontHorizontal &&
         i.frontVertical == j.frontVertical && i.backHorizontal == j.backHorizontal &&
         i.backVertical == j.backVertical && SameCover(a.frontCover, b.frontCover) &&
         SameCover(a.backCover, b.backCover) && a.adhesiveBind == b.adhesiveBind &&
         SameText(a.bookletCapability, b.bookletCapability) && SameText(a.imageShiftCapability, b.imageShiftCapability);
}

void TakeTray(TraySelection* tray, const CoverSettings& cover) {
  tray->index = cover.trayIndex;
  tray->nameKind = cover.nameKind;
  tray->deviceName = cover.deviceName;
}

}  // namespace

// The side starts as a back side; the first page, if simplex or duplex, sets it to the front
// through ResetSide.
LayoutXpsFilter::LayoutXpsFilter() { side_.onBackSide = 1; }

LayoutXpsFilter::~LayoutXpsFilter() = default;

// --- the part loop ------------------------------------------------------------------------------

HRESULT LayoutXpsFilter::StartOperation() {
  // Each step runs just when the one before it succeeded, but closing the sender and notifying the
  // pipeline happen on every path. COM is released only if this call initialised it, and after the
  // parts have been handled.
  HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const bool com = SUCCEEDED(result);
  if (SUCCEEDED(result)) result = xpsfw::AtComBoundary([&] { return ConnectReaderWriter(); });
  if (SUCCEEDED(result)) result = xpsfw::AtComBoundary([&] { return LoadUserPrintTicket(); });
  if (SUCCEEDED(result)) result = xpsfw::AtComBoundary([&] { return RunJob(); });
  if (SUCCEEDED(result)) result = xpsfw::AtComBoundary([&] { return OnEndOfParts(); });
  if (consumer_) consumer_->CloseSender();
  // ErrorPath may replace the failure, for example with S_OK when the pipeline is already
  // finishing, so its result is the one returned.
  if (FAILED(result)) result = ErrorPath(result);
  if (com) CoUninitialize();
  NotifyFilterFinished();
  return result;
}

HRESULT LayoutXpsFilter::ErrorPath(HRESULT hr) {
  // The pipeline is already ending the filter. The cancellation code takes the common path.
  if (Finished()) return S_OK;
  // On these systems the job is deleted instead of asking for a shutdown, and the outcome of the
  // deletion becomes the filter's result.
  if (xpsfw::IsNt6OrLaterWithoutServicePack()) return xpsfw::AtComBoundary([&] { return DeleteJob(); });
  RequestShutdown(hr);
  return hr;
}

HRESULT LayoutXpsFilter::RunJob() {
  // The reader and writer come from ConnectReaderWriter, so StartOperation has to run that step
  // first.
  if (!provider_ || !consumer_) return E_PENDING;
  // Up to the sequence: the job ticket decides the mode.
  while (!state_.jobSettingsLocked) {
    win::ComPtr<IUnknown> part;
    HRESULT hr = provider_->GetXpsPart(part.Put());
    if (FAILED(hr)) return hr;
    // A null part marks the end of the input. Together with a cancelled filter it ends the loop as
    // a success, since neither is an error of the job.
    if (!part || Finished()) return S_OK;
    if (auto document = As<IXpsDocument>(part.Get())) {
      hr = ProcessXpsDocument(document.Get());
    } else if (auto sequence = As<IFixedDocumentSequence>(part.Get())) {
      hr = xpsfw::AtComBoundary([&] { return ProcessFixedDocumentSequence(sequence.Get()); });
    } else if (As<IFixedDocument>(part.Get()) || As<IFixedPage>(part.Get())) {
      return E_FAIL;  // a document or a page before the sequence
    } else {
      hr = consumer_->SendXpsUnknown(part.Get());
    }
    if (FAILED(hr)) return hr;
  }
  // The choice is made once, after the sequence hook has set both flags. Booklets need the pages
  // before sides can be filled, and a back cover needs the page count to know which pages are
  // last.
  if (bookletMode_ || bufferForBackCover_) return RunBuffered();
  for (;;) {
    win::ComPtr<IUnknown> part;
    HRESULT hr = provider_->GetXpsPart(part.Put());
    if (FAILED(hr)) return hr;
    if (!part || Finished()) return S_OK;
    if (auto document = As<IFixedDocument>(part.Get())) {
      hr = xpsfw::AtComBoundary([&] { return ProcessFixedDocument(document.Get()); });
    } else if (auto page = As<IFixedPage>(part.Get())) {
      hr = xpsfw::AtComBoundary([&] { return ProcessFixedPage(page.Get()); });
    } else {
      hr = consumer_->SendXpsUnknown(part.Get());
    }
    if (FAILED(hr)) return hr;
  }
}

HRESULT LayoutXpsFilter::RunBuffered() {
  for (;;) {
    win::ComPtr<IUnknown> part;
    HRESULT hr = provider_->GetXpsPart(part.Put());
    if (FAILED(hr)) return hr;
    if (!part || Finished()) break;
    if (auto document = As<IFixedDocument>(part.Get())) {
      documents_.push_back(document);
      // Records how many pages came before the document, which is the index of its first page:
      // documents of 3 and 2 pages give 0 and 3.
      documentFirstPage_.push_back(static_cast<uint32_t>(pages_.size()));
    } else if (auto page = As<IFixedPage>(part.Get())) {
      pages_.push_back(page);
    } else if (FAILED(hr = consumer_->SendXpsUnknown(part.Get()))) {
      return hr;
    }
  }
  // A cancelled job drops what was buffered instead of laying out part of it.
  if (Finished()) return S_OK;
  if (!bookletMode_) return RunBackCoverBuffering();
  std::vector<std::unique_ptr<BookletEntry>> entries, blanks;
  std::vector<BookletEntry*> slots;
  HRESULT hr = BuildBookletEntries(&entries);
  if (SUCCEEDED(hr)) hr = BuildBookletSlots(&slots, &entries, &blanks);
  // Of the buffered documents just the first is sent here, straight to the consumer and without
  // the ticket rewrite of ProcessFixedDocument; the booklet's sheets follow it.
  if (SUCCEEDED(hr) && !documents_.empty()) hr = consumer_->SendFixedDocument(documents_.front().Get());
  if (SUCCEEDED(hr)) hr = EmitBookletSheets(slots);
  return hr;
}

HRESULT LayoutXpsFilter::RunBackCoverBuffering() {
  bufferedPageCount_ = static_cast<uint32_t>(pages_.size());
  const CoverSettings& front = jobSettings_.frontCover;
  uint32_t coverPages = 0;
  if (front.enabled) coverPages = front.mode == kCoverPrintDuplex ? 2 : front.mode == kCoverPrintSimplex ? 1 : 0;
  // A short job may have fewer pages than its cover wants: a cover printed on both sides asks for
  // 2, but a job of one page leaves 1.
  frontCoverPages_ = std::min(coverPages, bufferedPageCount_);
  CoverSettings& back = jobSettings_.backCover;
  HRESULT hr = S_OK;
  if (bufferedPageCount_ > 0 && documents_.empty()) return E_FAIL;  // pages without a document
  // When the front cover takes up the whole job, no page is left to print on a back cover, so it
  // is switched off. A blank back cover needs no page and stays on.
  if (frontCoverPages_ == bufferedPageCount_) {
    if (back.mode != kCoverBlank) {
      back.enabled = 0;
      bufferForBackCover_ = 0;
    }
  } else if (back.enabled && (back.mode == kCoverPrintDuplex ||
                              (back.mode == kCoverPrintSimplex && jobSettings_.duplexType == kDuplex))) {
    // The back cover's sheets take the values of the last page's ticket.
    hr = ticketLevels_.ProcessDocumentTicket(documents_.back().Get());
    if (SUCCEEDED(hr)) hr = ticketLevels_.ProcessPageTicket(pages_.back().Get());
    win::ComPtr<IXMLDOMDocument2> ticket;
    if (SUCCEEDED(hr)) hr = ticketLevels_.GetTicket(kPageScope, ticket.Put());
    if (SUCCEEDED(hr)) hr = ReadSettings(ticket.Get(), &state_);
    if (SUCCEEDED(hr)) hr = BuildSheetTicketValues(state_.current, &backCoverTicketValues_);
    if (FAILED(hr)) return hr;
  }
  // Every document is sent just before its first page; one that starts no page goes at once.
  size_t next = 0;
  // With first pages {0, 2, 2} and three pages, document 0 goes out before page 0, and documents 1
  // and 2 both before page 2.
  for (uint32_t i = 0; i < bufferedPageCount_ && SUCCEEDED(hr); ++i) {
    while (next < documents_.size() && documentFirstPage_[next] == i && SUCCEEDED(hr))
      hr = ProcessFixedDocument(documents_[next++].Get());
    if (SUCCEEDED(hr)) hr = ProcessFixedPage(pages_[i].Get());
  }
  while (SUCCEEDED(hr) && next < documents_.size()) hr = ProcessFixedDocument(documents_[next++].Get());
  return hr;
}

// A partly filled N-up sheet is still waiting when the parts run out, because PlaceAndCompose
// sends a sheet early only when it is full.
HRESULT LayoutXpsFilter::OnEndOfParts() { return nupComposer_ ? FlushPendingSheet() : S_OK; }

// --- the sequence and document hooks -----------------------------------------------------------

HRESULT LayoutXpsFilter::HasLayoutFeatures(int scope, bool* found) {
  *found = true;
  // One missing feature is enough to clear the result, while a failed check ends the search with
  // its error and the caller must not use *found.
  for (const char16_t* feature : kLayoutFeatures) {
    int here = 0;
    HRESULT hr = ticketLevels_.CheckPartFeature(feature, scope, &here);
    if (FAILED(hr)) return hr;
    if (!here) *found = false;
  }
  return S_OK;
}

HRESULT LayoutXpsFilter::ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) {
  if (!sequence) {
    // Locked even without a sequence, so that the state no longer reads as waiting for the job
    // ticket.
    state_.jobSettingsLocked = 1;
    return E_POINTER;
  }
  // The result of this block is dropped on purpose of the flow: whatever the ticket steps give,
  // the sequence is still sent and the job goes on with the settings read so far.
  xpsfw::AtComBoundary([&]() -> HRESULT {
    bool found = false;
    HRESULT hr = ticketLevels_.ProcessJobTicket(sequence);
    if (SUCCEEDED(hr)) hr = HasLayoutFeatures(kJobScope, &found);
    if (FAILED(hr) || !found) return hr;
    win::ComPtr<IXMLDOMDocument2> ticket;
    if (FAILED(hr = ticketLevels_.GetTicket(kJobScope, ticket.Put()))) return hr;
    xpsfw::PrintTicketReader reader(ticket.Get());
    hr = reader.GetFilterResolution(&filterResolution_);
    // A ticket without a resolution is no error; the value held in filterResolution_ is used.
    if (FAILED(hr) && hr != kNotFound) return hr;
    side_.resolution = filterResolution_;
    side_.fullBleed = ReadFullBleed(ticket.Get());
    if (FAILED(hr = ReadSettings(ticket.Get(), &state_))) return hr;
    LayoutSettings& current = state_.current;
    bookletMode_ = current.duplexType == kBooklet ? 1 : 0;
    bufferForBackCover_ = current.backCover.enabled;
    if (FAILED(hr = jobSettings_.CopyFrom(current))) return hr;
    // Until a document ticket is read, the job's settings stand in as the document's, so later
    // comparisons have a baseline.
    if (FAILED(hr = documentSettings_.CopyFrom(current))) return hr;
    TicketRewrite plan;
    if (SUCCEEDED(PlanJobRewrite(jobSettings_, current, state_.halfSizeOutput, bookletMode_, ticket.Get(), &plan)))
      RewriteJobTicket(this, sequence, plan.flags, plan.values);  // a failure keeps the sequence's own ticket
    return S_OK;
  });
  HRESULT sent = consumer_->SendFixedDocumentSequence(sequence);
  // Set last because it ends the first loop of RunJob and makes later ticket reads count as
  // document or page level, no longer as the job's.
  state_.jobSettingsLocked = 1;
  return sent;
}

HRESULT LayoutXpsFilter::ProcessFixedDocument(IFixedDocument* document) {
  if (!document) return E_POINTER;
  bool found = false;
  HRESULT hr = ticketLevels_.ProcessDocumentTicket(document);
  if (SUCCEEDED(hr)) hr = HasLayoutFeatures(kDocumentScope, &found);
  if (SUCCEEDED(hr) && found) {
    win::ComPtr<IXMLDOMDocument2> ticket;
    hr = ticketLevels_.GetTicket(kDocumentScope, ticket.Put());
    if (SUCCEEDED(hr)) hr = ReadSettings(ticket.Get(), &state_);
    // The copy is what sheets are compared with later: a sheet's ticket needs a flag where its
    // value differs from the document's.
    if (SUCCEEDED(hr) && SUCCEEDED(documentSettings_.CopyFrom(state_.current))) {
      win::ComPtr<IPartPrintTicket> own;
      TicketRewrite plan;
      // A document without a ticket of its own is not given a rewritten one.
      if (SUCCEEDED(document->GetPrintTicket(own.Put())) && own &&
          SUCCEEDED(PlanDocumentRewrite(documentSettings_, state_.halfSizeOutput, ticket.Get(), &plan)))
        RewriteDocumentTicket(this, document, plan.flags, plan.values);
    }
  }
  // Sent whatever the ticket steps gave; a bad document ticket does not stop the job.
  return consumer_->SendFixedDocument(document);
}

// --- the page flow ------------------------------------------------------------------------------

bool LayoutXpsFilter::OneUp() const {
  // A page whose N-in-1 is off, or of a type that is neither N-up nor a poster (a "Booklet"
  // N-in-1 outside booklet mode), stands alone on its sheet.
  const NupSettings& nup = state_.current.nup;
  return !nup.IsNup() && !nup.IsPoster();
}

HRESULT LayoutXpsFilter::ProcessFixedPage(IFixedPage* page) { return PageFlow(page); }

HRESULT LayoutXpsFilter::PageFlow(IFixedPage* page) {
  LayoutSettings& current = state_.current;
  bool reran = false, passOn = false;
  HRESULT result = xpsfw::AtComBoundary([&]() -> HRESULT {
    if (!page) return E_POINTER;
    // The settings as the page before left them. They show what changed with this page and are put
    // back if the page has to be run a second time.
    LayoutSettings previous;
    HRESULT hr = previous.CopyFrom(current);
    if (SUCCEEDED(hr)) hr = ticketLevels_.ProcessPageTicket(page);
    bool found = false;
    if (SUCCEEDED(hr)) hr = HasLayoutFeatures(kPageScope, &found);
    if (FAILED(hr)) return hr;
    if (!found) {
      passOn = true;
      return S_OK;
    }
    pageTicket_.Reset();
    if (FAILED(hr = ticketLevels_.GetTicket(kPageScope, pageTicket_.Put()))) return hr;
    if (FAILED(hr = ReadPageTicketSettings())) {
      // A missing ticket value sends the page on unchanged; other failures end the page with an
      // error.
      passOn = hr == kNotFound;
      return passOn ? S_OK : hr;
    }
    flags_ = state_.halfSizeOutput ? kTicketMediaSize | kTicketOutputPaper : 0;
    turnPage_ = false;
    blankBackCover_ = false;
    markOneSided_ = false;
    if (coverPageFlag_) current.nup.enabled = 0;
    // The page lists are matched against the number of the output sheet side, not of the input
    // page: with 2-up, input pages 3 and 4 share one number. A number in both lists counts as
    // simplex.
    if (state_.pages.simplexPages.Contains(outputPageNumber_)) current.duplexType = kSimplex;
    else if (state_.pages.duplexPages.Contains(outputPageNumber_)) current.duplexType = kDuplex;

    // A page that does not join the pending N-up sheet flushes it and is then built afresh; its
    // side and cover bookkeeping must count once, so what this pass did is taken back first.
    const LONG sideBefore = side_.onBackSide;
    std::unique_ptr<CombinationPairCounter> counterBefore;
    if (state_.combinationCounter) counterBefore = std::make_unique<CombinationPairCounter>(*state_.combinationCounter);

    // An N-up page that finds a sheet pending shares that sheet's side, so the side moves on only
    // when a new output page is due.
    if (!nupComposer_ || !current.nup.IsNup()) TrackSheetSide(previous);
    if (!bookletMode_) {
      if (current.DiffersInMediaOrDuplex(previous)) ResetSide();
      if (FAILED(hr = HandleFrontCover())) return hr;
      if (FAILED(hr = HandleBackCover())) return hr;
    } else {
      // All pages of a booklet go on the job's output paper, and a page whose orientation differs
      // from the job's is turned to fit its cell.
      current.paper.output = jobSettings_.paper.output;
      if (current.orientation != jobSettings_.orientation) turnPage_ = true;
    }
    if (!bookletMode_ && nupComposer_) {
      if (!current.nup.IsNup() || current.DiffersForSheet(previous)) {
        // Side, counter and settings go back to their state before this pass, then the old sheet
        // is sent. The second run finds no N-up composer, so it cannot come back here and the
        // recursion stays one level deep.
        side_.onBackSide = sideBefore;
        if (counterBefore) *state_.combinationCounter = *counterBefore;
        if (FAILED(hr = current.CopyFrom(previous))) return hr;
        if (FAILED(hr = FlushPendingSheet())) return hr;
        reran = true;
        return PageFlow(page);
      }
      // The page joins the sheet that its one-sided mark is for.
      if (markOneSided_) nupComposer_->AddTicketFlags(kTicketOneSided);
    }
    bool ownTicket = false;
    win::ComPtr<IPartPrintTicket> own;
    // Having no ticket is normal. Whether the page has its own decides later if orientation is
    // compared with the page's or the document's settings.
    hr = page->GetPrintTicket(own.Put());
    if (FAILED(hr) && hr != kNotFound) return hr;
    ownTicket = SUCCEEDED(hr) && own;
    return PlaceAndCompose(page, previous, ownTicket);
  });
  if (reran) return result;  // the re-run counted the page
  if (passOn && SUCCEEDED(result)) {
    // The page goes on unchanged, after the sheet that holds the pages before it.
    result = bookletMode_ ? S_OK : FlushPendingSheet();
    if (SUCCEEDED(result)) result = consumer_->SendFixedPage(page);
  }
  // Counts input pages, also those passed on or failed, because the cover rules work by position
  // in the input.
  ++pagesDone_;
  return result;
}

HRESULT LayoutXpsFilter::ReadTicketSettings(IXMLDOMDocument2* ticket) {
  // Before the job lock, and for a null ticket, nothing is remembered and the read is done
  // directly.
  if (!state_.jobSettingsLocked || !ticket) return ReadSettings(ticket, &state_);
  auto take = [&](std::vector<std::unique_ptr<SettingsRead>>::iterator it) -> HRESULT {
    SettingsRead& read = **it;
    HRESULT hr = state_.current.CopyFrom(read.after);
    if (FAILED(hr)) return hr;
    // Moves the entry to the front so that the least recently used one is at the end: a hit on C
    // in {A, B, C} gives {C, A, B}. The reference stays valid because the rotation moves the
    // pointers, not the records.
    std::rotate(recentReads_.begin(), it, it + 1);
    return read.result;
  };
  // The same DOM object is tried first, which saves serialising it. This relies on a ticket not
  // being edited in place after it was read, as its text is not compared here.
  for (auto it = recentReads_.begin(); it != recentReads_.end(); ++it)
    if ((*it)->dom.Get() == ticket && SameSettings((*it)->before, state_.current)) return take(it);
  xpsfw::ComBstr markup;
  HRESULT hr = ticket->get_xml(markup.Put());
  if (FAILED(hr) || !markup.Get()) return ReadSettings(ticket, &state_);
  const std::u16string_view text(markup.Text(), markup.Length());
  // A different DOM object with the same markup also counts, provided the settings before the read
  // were equal, since the read starts from them.
  for (auto it = recentReads_.begin(); it != recentReads_.end(); ++it)
    if ((*it)->ticket == text && SameSettings((*it)->before, state_.current)) return take(it);
  auto read = std::make_unique<SettingsRead>();
  read->dom = ticket;
  read->ticket.assign(text);
  // Taken before the read, which overwrites state_.current; the earlier settings are part of the
  // key.
  if (FAILED(hr = read->before.CopyFrom(state_.current))) return hr;
  read->result = ReadSettings(ticket, &state_);
  // If the outcome cannot be copied, the read itself still stands and is merely not remembered.
  if (FAILED(hr = read->after.CopyFrom(state_.current))) return read->result;
  hr = read->result;
  recentReads_.insert(recentReads_.begin(), std::move(read));
  // A fifth entry pushes out the one that was used longest ago.
  if (recentReads_.size() > kRecentReads) recentReads_.pop_back();
  return hr;
}

HRESULT LayoutXpsFilter::PlaceAndCompose(IFixedPage* page, const LayoutSettings& previous, bool ownTicket) {
  LayoutSettings& current = state_.current;
  if (pagesDone_ == 0) firstSheetOrientation_ = current.orientation;
  if (current.nup.IsNup() && !nupComposer_) {
    // The first page, or one after a page that was not N-up, lets the composer settle the sheet's
    // orientation, which is then remembered. Later sheets in a run of N-up pages are given that
    // orientation, so the run keeps one.
    nupFromFirstConstructor_ = pagesDone_ == 0 || !previous.nup.IsNup();
    nupComposer_ = nupFromFirstConstructor_
                       ? std::make_unique<NupComposer>(current.nup, &resourceCopier_, &filterResolution_)
                       : std::make_unique<NupComposer>(current.nup, &firstSheetOrientation_, &resourceCopier_,
                                                       &filterResolution_);
  }
  std::unique_ptr<PageComposer> composer;
  HRESULT hr = CreatePageComposer(current, side_, page, &composer);
  if (SUCCEEDED(hr)) hr = PlacePage(current, side_, composer.get());
  if (SUCCEEDED(hr) && turnPage_) {
    hr = RotateSheet90(current, composer.get());
    // The settings follow the turned page, so the orientation comparisons further on see what is
    // really on the sheet.
    current.orientation = Toggled(current.orientation);
  }
  if (FAILED(hr)) return hr;
  bool startsOutputPage = false;
  if (current.nup.IsNup()) {
    if (FAILED(hr = nupComposer_->AddPage(composer.get(), &current))) return hr;
    // The N-up composer owns the page once AddPage succeeds; releasing earlier would leak it on a
    // failure, and not releasing would free it twice.
    composer.release();
    currentComposer_ = nupComposer_.get();
    if (nupFromFirstConstructor_ && nupComposer_->PageCount() == 1)
      firstSheetOrientation_ = nupComposer_->SheetOrientation();
    // The per-sheet work runs once for each sheet: with 2-up, pages 1 and 3 start one and pages 2
    // and 4 just join.
    startsOutputPage = nupComposer_->PageCount() == 1;
  } else {
    SheetTicketValues values;
    if (FAILED(hr = BuildSheetTicketValues(current, &values))) return hr;
    if (FAILED(hr = composer->SetTicketValues(&values))) return hr;
    pageComposer_ = std::move(composer);
    currentComposer_ = pageComposer_.get();
    startsOutputPage = true;
  }
  if (!bookletMode_ && startsOutputPage && FAILED(hr = StartOutputPage(turnPage_, ownTicket))) return hr;
  // The turn by 180 degrees: of the output page outside booklet mode; in booklet mode of the
  // pages whose rotation differs from the job's, the sheets staying as they are.
  if ((!bookletMode_ && startsOutputPage) ||
      (bookletMode_ && rotationDiffers_ && (OneUp() || (nupComposer_ && nupComposer_->PageCount() == 1)))) {
    if (FAILED(hr = ApplyRotate180(current, currentComposer_))) return hr;
  }
  // In booklet mode the composer stays pending instead of being sent from here.
  if (bookletMode_) return S_OK;
  if (current.nup.IsNup()) {
    // A sheet with free cells waits for the next page or for the end of the parts.
    if (!currentComposer_->IsFull()) return S_OK;
    lastSheetOrientation_ = nupComposer_->SheetOrientation();
    hr = FlushPendingSheet();
  } else {
    lastSheetOrientation_ = nupComposer_ ? nupComposer_->SheetOrientation() : current.orientation;
    hr = FlushPendingSheet();
  }
  if (FAILED(hr) || !blankBackCover_) return hr;
  // The blank back cover after the last page.
  if (FAILED(hr = FlushPendingSheet())) return hr;
  // The cover starts from the job's settings but takes the paper and orientation of the last
  // sheet, so that it matches what it closes, and the tray set for the back cover.
  LayoutSettings cover;
  if (FAILED(hr = cover.CopyFrom(jobSettings_))) return hr;
  cover.paper.output = current.paper.output;
  TakeTray(&cover.inputTray, jobSettings_.backCover);
  cover.orientation = lastSheetOrientation_;
  return EmitBlankSheet(cover, jobSettings_.duplexType == kDuplex ? kTicketInputBin | kTicketOneSided : kTicketInputBin);
}

HRESULT LayoutXpsFilter::StartOutputPage(bool turned, bool ownTicket) {
  LayoutSettings& current = state_.current;
  if (turned) {
    // The orientation has already been toggled for a turned page. It is stated when it differs
    // from the document's, and always when the page has its own ticket, whose orientation no
    // longer holds.
    if (documentSettings_.orientation != current.orientation || ownTicket) flags_ |= kTicketOrientation;
  } else {
    SheetTicketValues values;
    HRESULT hr = currentComposer_->GetTicketValues(&values);
    if (FAILED(hr)) return hr;
    // The sheet is compared with the ticket that would otherwise apply: a landscape 2-up sheet of
    // portrait pages needs the flag, a portrait sheet under a portrait ticket does not.
    const LONG against = ownTicket ? current.orientation : documentSettings_.orientation;
    if (values.orientation != against) {
      flags_ |= kTicketOrientation;
      current.orientation = values.orientation;
    }
  }
  if (ownTicket) {
    flags_ |= PaperRuleFlags(current.paper, ReadFullBleed(pageTicket_.Get()));
    if (current.paper.outputIsInput) flags_ |= kTicketOutputPaper;
  }
  // Flags and bind shift are applied to the composer before a poster is built from it, while the
  // image shift below is applied to the poster itself.
  currentComposer_->AddTicketFlags(flags_);
  HRESULT hr = ApplyBindShift(current, side_, currentComposer_);
  if (FAILED(hr)) return hr;
  if (current.nup.IsPoster()) {
    // The poster takes the page composer's place.
    auto poster = std::make_unique<PosterSheetComposer>(currentComposer_, current.nup, &resourceCopier_,
                                                        &filterResolution_);
    pageComposer_ = std::move(poster);
    currentComposer_ = pageComposer_.get();
  }
  if (FAILED(hr = ApplyImageShift(current, currentComposer_, side_.onBackSide))) return hr;
  // Updated at the end, so that placing and shifting this sheet still see the binding of the sheet
  // before it through side_.
  lastSheetBinding_.bindingForFilter = current.bindingForFilter;
  lastSheetBinding_.binding = current.binding;
  side_.lastSheetBinding = &lastSheetBinding_;
  return S_OK;
}

HRESULT LayoutXpsFilter::FlushPendingSheet() {
  // With nothing pending the call does nothing, so callers may flush without checking first.
  if (!currentComposer_) return S_OK;
  HRESULT hr = currentComposer_->EmitSheet(consumer_.Get());
  if (FAILED(hr)) return hr;
  // Advanced only after a successful send. On a failure the composers and the number stay as they
  // were.
  ++outputPageNumber_;
  currentComposer_ = nullptr;
  pageComposer_.reset();
  nupComposer_.reset();
  return S_OK;
}

HRESULT LayoutXpsFilter::EmitBlankSheet(const LayoutSettings& settings, uint32_t flags) {
  double size[2];
  Rect content;
  OutputSheetGeometry(settings, filterResolution_, size, &content);
  BlankPageComposer blank(size, &content);
  // The caller's flags are extended wherever the blank sheet differs from the document, for
  // instance when its tray index is 2 and the document's is 1; equal values are left to the
  // document's ticket.
  if (documentSettings_.orientation != settings.orientation) flags |= kTicketOrientation;
  if (settings.paper.output.SameAs(documentSettings_.paper.output)) {
    // A user paper is stated even when it equals the document's output paper.
    if (settings.paper.output.IsUserPaper()) flags |= kTicketMediaSize;
  } else {
    flags |= kTicketMediaSize | kTicketOutputPaper;
  }
  if (settings.inputTray.index != documentSettings_.inputTray.index) flags |= kTicketInputBin;
  if (settings.mediaType != documentSettings_.mediaType) flags |= kTicketMediaType;
  if (settings.outputTray != documentSettings_.outputTray) flags |= kTicketOutputBin;
  flags |= kTicketBlankPage;
  blank.AddTicketFlags(flags);
  SheetTicketValues values;
  HRESULT hr = BuildSheetTicketValues(settings, &values);
  if (SUCCEEDED(hr)) hr = blank.SetTicketValues(&values);
  // Blank sheets bypass FlushPendingSheet, so neither the output page number nor the count of
  // pages done moves.
  if (SUCCEEDED(hr)) hr = blank.EmitSheet(consumer_.Get());
  return hr;
}

// --- sheet sides and covers ---------------------------------------------------------------------

void LayoutXpsFilter::ResetSide() {
  side_.onBackSide = 0;
  // The pair count restarts with the sheet; otherwise an odd number of earlier pages would make
  // the side turn one page too soon.
  if (state_.combinationCounter) state_.combinationCounter->Reset();
}

void LayoutXpsFilter::TrackSheetSide(const LayoutSettings& previous) {
  const LayoutSettings& current = state_.current;
  if (current.duplexType == kSimplex) {
    ResetSide();
  } else if (current.duplexType == kDuplex) {
    // The first duplex page after a page of another kind starts on a front side.
    if (pagesDone_ == 0 || previous.duplexType != kDuplex) {
      ResetSide();
    } else {
      CombinationPairCounter* counter = state_.combinationCounter.get();
      // With a 2In1 combination the side turns every second page.
      if (!counter || !counter->IsArmed() || counter->CountPage()) side_.onBackSide = side_.onBackSide ? 0 : 1;
    }
  }
  // Checked last, so a listed page starts on the front whatever the duplex rules gave.
  if (!state_.pages.newSheetPages.Empty() && state_.pages.newSheetPages.Contains(outputPageNumber_)) ResetSide();
}

HRESULT LayoutXpsFilter::HandleFrontCover() {
  const CoverSettings& cover = jobSettings_.frontCover;
  if (!cover.enabled) return S_OK;
  LayoutSettings& current = state_.current;
  const bool duplexJob = jobSettings_.duplexType == kDuplex;
  // A printed cover page stands alone on its side, fed from the cover's tray. Its duplex setting
  // is removed when cover and job agree on the number of sides; a one-sided cover in a duplex job
  // is marked one-sided instead.
  if (pagesDone_ == 0 && (cover.mode == kCoverPrintSimplex || cover.mode == kCoverPrintDuplex)) {
    current.nup.enabled = 0;
    TakeTray(&current.inputTray, cover);
    flags_ |= kTicketInputBin;
    if ((!duplexJob && cover.mode == kCoverPrintSimplex) || (duplexJob && cover.mode == kCoverPrintDuplex))
      flags_ |= kTicketRemoveDuplex;
    if (duplexJob && cover.mode == kCoverPrintSimplex) flags_ |= kTicketOneSided;
    // Kept for the second page, which becomes the back of a cover printed on both sides.
    return BuildSheetTicketValues(current, &frontCoverTicketValues_);
  }
  if (pagesDone_ == 0 && cover.mode == kCoverBlank) {
    LayoutSettings blank;
    HRESULT hr = blank.CopyFrom(jobSettings_);
    if (FAILED(hr)) return hr;
    // The blank cover goes out before the first page and takes that page's orientation and paper,
    // so the two match.
    blank.orientation = current.orientation;
    blank.paper.output = current.paper.output;
    TakeTray(&blank.inputTray, cover);
    xpsfw::PrintTicketReader reader(pageTicket_.Get());
    xpsfw::ComBstr printing, edge;
    reader.GetFrontCoverCapability(&printing);
    reader.GetBindingEdgeCapability(&edge);
    if (std::u16string(printing.Text()) != kCapabilityPrinter && std::u16string(edge.Text()) == u"3Bind" &&
        current.nup.IsNup() && current.nup.IsRotatedGrid())
      blank.orientation = Toggled(blank.orientation);
    return EmitBlankSheet(blank, flags_ | (duplexJob ? kTicketInputBin | kTicketOneSided : kTicketInputBin));
  }
  if (pagesDone_ == 1 && cover.mode == kCoverPrintDuplex) {
    current.nup.enabled = 0;
    TakeTray(&current.inputTray, cover);
    flags_ |= kTicketInputBin;
    TakeCoverSheetValues(frontCoverTicketValues_);
    flags_ |= kTicketRemoveDuplex;
    // The second input page is the back of the cover sheet, whichever side TrackSheetSide had
    // given it.
    side_.onBackSide = 1;
    return S_OK;
  }
  // TrackSheetSide would let a duplex page 2 continue on the cover's back; the reset starts it on
  // a fresh sheet.
  if (pagesDone_ == 1 && cover.mode == kCoverPrintSimplex && duplexJob) ResetSide();
  return S_OK;
}

void LayoutXpsFilter::TakeCoverSheetValues(const SheetTicketValues& cover) {
  // The back of a printed cover is bound, fed and delivered as its front, and turned with it.
  LayoutSettings& current = state_.current;
  // The binding is taken over in any case; media type, output bin and paper get their ticket flag
  // only where they differ from this page's.
  current.bindingForFilter.side = cover.bindingSide;
  current.bindingForFilter.edgeKind = cover.bindingEdge;
  // The page is turned later, in PlaceAndCompose, which also toggles its orientation setting.
  if (cover.orientation != current.orientation) turnPage_ = true;
  if (cover.mediaType != current.mediaType) {
    current.mediaType = cover.mediaType;
    flags_ |= kTicketMediaType;
  }
  if (cover.outputBin != current.outputTray) {
    current.outputTray = cover.outputBin;
    flags_ |= kTicketOutputBin;
  }
  if (!cover.outputPaper.SameAs(current.paper.output)) {
    current.paper.output = cover.outputPaper;
    flags_ |= kTicketMediaSize;
  }
}

void LayoutXpsFilter::MarkOneSidedBeforeBackCover() {
  // Applies when the sheet before the back cover has just its front in use in a duplex job. The
  // flag serves a page that starts its own sheet, markOneSided_ one that joins a pending N-up
  // sheet.
  if (jobSettings_.duplexType != kDuplex || side_.onBackSide != 0) return;
  flags_ |= kTicketOneSided;
  markOneSided_ = true;
}

HRESULT LayoutXpsFilter::HandleBackCover() {
  const CoverSettings& cover = jobSettings_.backCover;
  if (!cover.enabled) return S_OK;
  LayoutSettings& current = state_.current;
  // pagesDone_ counts the pages before this one: of 10 buffered pages, 9 done means the last, 8
  // the second last and 7 the third last.
  const bool last = bufferedPageCount_ == pagesDone_ + 1;
  const bool secondLast = bufferedPageCount_ == pagesDone_ + 2;
  const bool thirdLast = bufferedPageCount_ == pagesDone_ + 3;
  if (cover.mode == kCoverBlank) {
    // Just noted here, since the blank sheet must follow the last page; PlaceAndCompose emits it
    // after sending that page.
    if (last) blankBackCover_ = true;
    return S_OK;
  }
  if (cover.mode == kCoverPrintSimplex) {
    if (secondLast) MarkOneSidedBeforeBackCover();
    if (!last) return S_OK;
    current.nup.enabled = 0;
    flags_ |= kTicketInputBin;
    if (jobSettings_.duplexType == kDuplex) {
      if (nupComposer_) {
        // The cover does not join the pending N-up sheet, whose pages must go out before the blank
        // sheet below.
        HRESULT hr = FlushPendingSheet();
        if (FAILED(hr)) return hr;
        side_.onBackSide = side_.onBackSide ? 0 : 1;
      }
      LayoutSettings blank;
      HRESULT hr = blank.CopyFrom(current);
      if (FAILED(hr)) return hr;
      TakeTray(&blank.inputTray, cover);
      // In a duplex job the blank takes the front of the cover sheet and the last page is then
      // printed on its back.
      if (FAILED(hr = EmitBlankSheet(blank, flags_))) return hr;
      flags_ |= kTicketRemoveDuplex;
      side_.onBackSide = 1;
    } else {
      flags_ |= kTicketRemoveDuplex;
    }
    TakeTray(&current.inputTray, cover);
    return S_OK;
  }
  if (cover.mode == kCoverPrintDuplex) {
    if (thirdLast) MarkOneSidedBeforeBackCover();
    if (!last && !secondLast) return S_OK;
    current.nup.enabled = 0;
    TakeTray(&current.inputTray, cover);
    flags_ |= kTicketInputBin | kTicketRemoveDuplex;
    // The last two pages share one cover sheet: the second last is its front and takes the values
    // read ahead from the last page's ticket, the last is its back.
    if (secondLast) {
      TakeCoverSheetValues(backCoverTicketValues_);
      ResetSide();
    } else {
      side_.onBackSide = 1;
    }
  }
  return S_OK;
}

}  // namespace xpslayout
