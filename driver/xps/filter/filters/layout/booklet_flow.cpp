// Booklet mode of the layout filter: the buffered pages become entries (single pages, N-up
// groups, covers), the entries are padded into slots whose count is a multiple of four by the
// cover rules, and the slots are emitted as booklet sides (1, n), (2, n - 1), ...
#include "core/com_bstr.h"
#include "core/part_name_generator.h"
#include "layout_filter.h"

#include <win/error.h>

#include <algorithm>
#include <numeric>

namespace xpslayout {
namespace {

constexpr int kPageScope = 0;
constexpr int kDocumentScope = 1;

LONG Toggled(LONG orientation) { return orientation == kLandscape ? kPortrait : kLandscape; }

bool On(const CoverSettings& cover, LONG mode) { return cover.enabled && cover.mode == mode; }

}  // namespace

HRESULT LayoutXpsFilter::BuildBookletEntries(std::vector<std::unique_ptr<BookletEntry>>* entries) {
  LayoutSettings& current = state_.current;
  const uint32_t n = static_cast<uint32_t>(pages_.size());
  size_t next = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // Taken before the tickets of page i change current, so it holds the settings left by the page
    // before, for the group test further down.
    LayoutSettings saved;
    HRESULT hr = saved.CopyFrom(current);
    if (FAILED(hr)) return hr;
    // A loop, because an empty document shares its first page index with the next one: starts of
    // 0, 0, 3 give two documents at page 0.
    while (next < documents_.size() && documentFirstPage_[next] == i) {
      hr = ticketLevels_.ProcessDocumentTicket(documents_[next].Get());
      if (next == 0 && SUCCEEDED(hr)) {
        // The booklet is one document: a new empty document part stands for the first.
        win::ComPtr<IXMLDOMDocument2> ticket;
        // A ticket that cannot be read here does not stop the booklet; documentSettings_ is then
        // not updated.
        if (SUCCEEDED(ticketLevels_.GetTicket(kDocumentScope, ticket.Put())) &&
            SUCCEEDED(ReadSettings(ticket.Get(), &state_)))
          documentSettings_.CopyFrom(current);
        xpsfw::ComBstr name;
        xpsfw::PartNameGenerator names(u"Layout");
        if (FAILED(hr = names.MakeName(xpsfw::kPartFixedDocument, name.Put()))) return hr;
        win::ComPtr<IFixedDocument> document;
        win::ComPtr<IPrintWriteStream> stream;
        if (FAILED(hr = consumer_->GetNewEmptyPart(name.Text(), IID_IFixedDocument, document.PutVoid(), stream.Put())))
          return hr;
        // The pipeline takes no part whose stream stays open.
        if (stream) stream->Close();
        if (!document) return E_FAIL;
        documents_.front() = document;
      }
      ++next;
    }
    if (FAILED(hr = ticketLevels_.ProcessPageTicket(pages_[i].Get()))) return hr;
    win::ComPtr<IXMLDOMDocument2> ticket;
    if (FAILED(hr = ticketLevels_.GetTicket(kPageScope, ticket.Put()))) return hr;
    if (FAILED(hr = ReadTicketSettings(ticket.Get()))) return hr;
    const CoverSettings &front = jobSettings_.frontCover, &back = jobSettings_.backCover;
    // With ten pages, a duplex front cover and a simplex back cover, pages 0, 1 and 9 are covers.
    const bool cover = (i == 0 && On(front, kCoverPrintSimplex)) || (i <= 1 && On(front, kCoverPrintDuplex)) ||
                       (i + 1 == n && On(back, kCoverPrintSimplex)) || (i + 2 >= n && On(back, kCoverPrintDuplex));
    // Keeps a cover out of the N-up groups, so it becomes an entry of its own.
    if (cover) current.nup.enabled = 0;
    // One page that differs from the job is enough to stop EmitBookletSheets from turning whole
    // sides by 180 degrees.
    if (jobSettings_.rotate180 != current.rotate180) rotationDiffers_ = 1;
    if (current.nup.IsNup()) {
      BookletEntry* last = entries->empty() ? nullptr : entries->back().get();
      // A page joins the last group while there is room and its settings match those before it.
      // With four pages per sheet and equal settings, pages 0 to 5 become the groups 0-3 and 4-5.
      if (last && last->kind == BookletEntry::kNupGroup &&
          static_cast<int>(last->groupPages.size()) < saved.nup.PagesPerSheet() && !current.DiffersForSheet(saved)) {
        last->groupPages.push_back(i);
        continue;
      }
      auto group = std::make_unique<BookletEntry>();
      group->kind = BookletEntry::kNupGroup;
      group->groupPages.push_back(i);
      entries->push_back(std::move(group));
    } else {
      auto single = std::make_unique<BookletEntry>();
      single->kind = BookletEntry::kSinglePage;
      single->pageIndex = i;
      single->isCover = cover ? 1 : 0;
      entries->push_back(std::move(single));
    }
  }
  return S_OK;
}

HRESULT LayoutXpsFilter::BuildBookletSlots(std::vector<BookletEntry*>* slots,
                                           std::vector<std::unique_ptr<BookletEntry>>* entries,
                                           std::vector<std::unique_ptr<BookletEntry>>* blanks) {
  // The covers are the job's: a later page's duplex type must not change them.
  const CoverSettings &front = jobSettings_.frontCover, &back = jobSettings_.backCover;
  const size_t n = entries->size();
  size_t total = n;
  if (On(front, kCoverPrintSimplex)) total += 1;
  if (On(front, kCoverBlank)) total += 2;
  // A simplex back cover needs a blank slot before it, and a blank one needs two free slots.
  // Rounding up to four frees none at remainder 0 and one at remainder 3, so four more are added.
  // Seven entries with simplex covers front and back: 7 + 1 = 8, then 12.
  if ((On(back, kCoverPrintSimplex) && total % 4 == 0) || (On(back, kCoverBlank) && (total % 4 == 0 || total % 4 == 3)))
    total += 4;
  total = (total + 3) / 4 * 4;
  size_t taken = 0;
  for (size_t d = 0; d < total; ++d) {
    // Entries not yet placed; a printed back cover waits for the last slots. In the example of
    // twelve, entry 0 takes slot 0, slot 1 is blank, entries 1 to 5 take slots 2 to 6, slots 7 to
    // 10 are blank and entry 6 takes slot 11.
    const size_t left = n - taken;
    bool blank = false;
    if (d < 2 && On(front, kCoverBlank)) blank = true;
    else if (d == 1 && On(front, kCoverPrintSimplex)) blank = true;
    else if (d >= 2 && ((left == 1 && d < total - 1 && On(back, kCoverPrintSimplex)) ||
                        (left == 2 && d < total - 2 && On(back, kCoverPrintDuplex))))
      blank = true;
    else if (left == 0) blank = true;
    if (blank) {
      // The unique_ptr keeps the entry at a fixed address, so the pointer in slots survives when
      // blanks grows.
      blanks->push_back(std::make_unique<BookletEntry>());
      slots->push_back(blanks->back().get());
    } else {
      slots->push_back((*entries)[taken++].get());
    }
  }
  return S_OK;
}

HRESULT LayoutXpsFilter::TurnForBooklet(SheetComposer* composer) {
  LayoutSettings& current = state_.current;
  // A turn is needed just when the grid direction differs from the job's. The orientation is
  // toggled after RotateSheet90, which is given the settings as they were before the turn.
  if (jobSettings_.nup.IsRotatedGrid() == current.nup.IsRotatedGrid()) return S_OK;
  HRESULT hr = RotateSheet90(current, composer);
  if (FAILED(hr)) return hr;
  current.orientation = Toggled(current.orientation);
  if (jobSettings_.orientation != current.orientation) composer->AddTicketFlags(kTicketOrientation);
  return S_OK;
}

HRESULT LayoutXpsFilter::AddBookletSlot(const BookletEntry& slot) {
  LayoutSettings& current = state_.current;
  HRESULT hr = S_OK;
  switch (slot.kind) {
    case BookletEntry::kBlank:
      return bookletComposer_->AddBlankCell();
    case BookletEntry::kSinglePage: {
      if (slot.pageIndex >= pages_.size()) return E_FAIL;
      coverPageFlag_ = slot.isCover;
      hr = ProcessFixedPage(pages_[slot.pageIndex].Get());
      // Cleared before hr is looked at, so a failed page does not leave the flag set for the next.
      coverPageFlag_ = 0;
      if (FAILED(hr) || !pageComposer_) return hr;
      if (FAILED(hr = TurnForBooklet(pageComposer_.get()))) return hr;
      if (FAILED(hr = ApplyBookletBindShift(current, side_, bookletComposer_.get()))) return hr;
      if (FAILED(hr = bookletComposer_->AddBookletPage(pageComposer_.get(), &current))) return hr;
      // The sheet composer has taken the page over, so release gives up the pointer without
      // deleting it. After a failed call the page stays owned here.
      pageComposer_.release();
      currentComposer_ = nullptr;
      return S_OK;
    }
    case BookletEntry::kNupGroup: {
      for (uint32_t index : slot.groupPages) {
        if (index >= pages_.size()) return E_FAIL;
        hr = ProcessFixedPage(pages_[index].Get());
      }
      if (FAILED(hr) || !nupComposer_) return hr;
      if (FAILED(hr = TurnForBooklet(nupComposer_.get()))) return hr;
      ApplyBookletBindShift(current, side_, bookletComposer_.get());
      LayoutSettings sheet;
      SheetTicketValues values;
      // The group goes on the sheet with the job's settings; just the orientation comes from the
      // group itself.
      if (FAILED(hr = sheet.CopyFrom(jobSettings_))) return hr;
      if (FAILED(hr = nupComposer_->GetTicketValues(&values))) return hr;
      sheet.orientation = values.orientation;
      if (FAILED(hr = bookletComposer_->AddBookletPage(nupComposer_.get(), &sheet))) return hr;
      nupComposer_.release();
      currentComposer_ = nullptr;
      return S_OK;
    }
    default:
      return E_FAIL;
  }
}

HRESULT LayoutXpsFilter::EmitBookletSheets(const std::vector<BookletEntry*>& slots) {
  const size_t n = slots.size();
  // Slot 0, slot n - 1, slot 1, slot n - 2, ...: two by two they fill the sides.
  std::vector<size_t> order;
  // Eight slots give 0, 7, 1, 6, 2, 5, 3, 4, so the first sheet has 0 and 7 on one side and 1 and
  // 6 on the other.
  for (size_t j = 0; j < n / 2; ++j) {
    order.push_back(j);
    order.push_back(n - 1 - j);
  }
  bookletBinding_ = jobSettings_.bindingForFilter;
  LONG sideFlag = 0, backOfSheet = 0;
  ResetSide();
  coverPageFlag_ = 0;
  SheetTicketValues coverValues;
  HRESULT hr = BuildSheetTicketValues(jobSettings_, &coverValues);
  if (FAILED(hr)) return hr;
  const bool covers = jobSettings_.frontCover.enabled || jobSettings_.backCover.enabled;
  int sideCounter = 1;
  for (size_t j : order) {
    if (!bookletComposer_)
      bookletComposer_ = std::make_unique<BookletSheetComposer>(jobSettings_, &resourceCopier_, sideFlag,
                                                                &filterResolution_);
    if (FAILED(hr = AddBookletSlot(*slots[j]))) return hr;
    // The two halves of a side bind at opposite edges, so the side state and the binding flip
    // after a slot.
    side_.onBackSide = side_.onBackSide ? 0 : 1;
    bookletBinding_.Mirror();
    if (!bookletComposer_) return E_FAIL;
    if (!bookletComposer_->IsFull()) continue;
    hr = ApplyImageShift(state_.current, bookletComposer_.get(), backOfSheet);
    if (SUCCEEDED(hr) && !rotationDiffers_) hr = ApplyRotate180(state_.current, bookletComposer_.get());
    if (FAILED(hr)) return hr;
    // The first two sides are the outermost sheet, which carries the front and the back cover
    // together.
    if (sideCounter < 3 && covers) {
      coverValues.inputBin.index = jobSettings_.frontCover.trayIndex;
      coverValues.inputBin.nameKind = jobSettings_.frontCover.nameKind;
      coverValues.inputBin.deviceName = jobSettings_.frontCover.deviceName;
      bookletComposer_->SetTicketValues(&coverValues);
      bookletComposer_->AddTicketFlags(kTicketInputBin | (bookletComposer_->IsAllBlank() ? uint32_t{kTicketBlankPage} : 0u));
    }
    if (FAILED(bookletComposer_->EmitSheet(consumer_.Get()))) return E_FAIL;
    bookletComposer_.reset();
    ++sideCounter;
    // Reloaded from the job so that the flips do not build up. The second side of a sheet then
    // starts mirrored, and after it ResetSide begins a new sheet.
    bookletBinding_ = jobSettings_.bindingForFilter;
    if (sideFlag == 0) {
      sideFlag = 1;
      side_.onBackSide = 1;
      backOfSheet = 1;
      bookletBinding_.Mirror();
    } else {
      sideFlag = 0;
      ResetSide();
      backOfSheet = 0;
    }
  }
  return S_OK;
}

}  // namespace xpslayout
