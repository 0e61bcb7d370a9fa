// The job-level page lists of the layout ticket: the chapter starts (JobZQdmChapter with the page
// list JobZQdmChapterText) and the per-page settings (JobZQdmPerPageSetting with up to 100
// elements JobZQdmPerPageSettingListElement1 ... 100, each a page list with a mode and an
// optional index tab). Both are read from the job ticket only and end as page numbers in the
// filter's three page sets: pages that start on a front side, pages printed one-sided and pages
// printed two-sided.
#pragma once

#include "core/com_bstr.h"
#include "page_set.h"
#include "ticket/print_ticket_reader.h"

#include <memory>
#include <vector>

namespace xpslayout {

// The three page sets the page flow consults, by output page number.
struct PageSets {
  PageSet newSheetPages;
  PageSet simplexPages;
  PageSet duplexPages;
};

struct ChapterSetting {
  ChapterSetting() : text(u"_Undefined_") {}
  // Off with the text "_Undefined_".
  void Reset();
  // GetOnOff of JobZQdmChapter, then the Ref text of JobZQdmChapterText; any failure resets the
  // setting and is returned.
  HRESULT Read(const xpsfw::PrintTicketReader& ticket);

  int on = 0;
  xpsfw::ComBstr text;
};

enum PerPageMode : LONG {
  kPerPageBlankFront = 0,
  kPerPagePrintSimplex = 1,
  kPerPageBlank = 2,
  kPerPagePrintDuplex = 3,
  kPerPagePrint = 4,
};

// An index tab printed on a page. Its text lines are kept; the font and colour are fixed.
struct PerPageTab {
  static constexpr int kMaxLines = 3;
  LONG index = 0;  // 0 "Index1", 1 "Index2"
  int lineCount = 0;
  xpsfw::ComBstr lines[kMaxLines];
  LONG fontSize = 12;
  xpsfw::ComBstr fontName{u"sans-serif"};
  xpsfw::ComBstr color{u"#000000"};
};

struct PerPageSettingElement {
  int number = 0;  // 1..100
  xpsfw::ComBstr pageNumberText;
  LONG mode = kPerPageBlank;
  std::unique_ptr<PerPageTab> tab;
};

class PerPageSettingList {
 public:
  static constexpr int kMaxElements = 100;

  // Reads JobZQdmPerPageSetting ("ON" enables; absent fails) and its elements in number order
  // until the first absent one. "OFF" and "Warn" skip an element; an element with an unknown
  // mode is dropped; another option, a missing page-number text or mode, or any other failure
  // ends the read with that failure (the list must then not be applied).
  HRESULT Read(const xpsfw::PrintTicketReader& ticket);
  // Sorts by the leading number of the page text (larger first; equal numbers by element
  // number, larger first) and drops single-page "BlankFront" elements other than for page 1.
  void Prune();
  // Applies the elements in their order to the page sets; duplexType is that of the job
  // (mode "Print" acts as "PrintDuplex" on a duplex job). Elements whose text is no page list
  // are skipped; E_OUTOFMEMORY stops.
  HRESULT Apply(LONG duplexType, PageSets* sets) const;

  bool enabled = false;
  std::vector<std::unique_ptr<PerPageSettingElement>> elements;

 private:
  HRESULT ReadElement(const xpsfw::PrintTicketReader& ticket, int n, PerPageSettingElement* element);
};

}  // namespace xpslayout
