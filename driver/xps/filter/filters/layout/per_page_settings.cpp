// Chapter starts and per-page settings of the job ticket (see per_page_settings.h).
#include "per_page_settings.h"

#include "core/wide_string_buffer.h"
#include "layout_option_lists.h"
#include "ticket/feature_accessor.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

namespace xpslayout {
namespace {

using xpsfw::ComBstr;
using xpsfw::PrintTicketReader;

constexpr char16_t kChapter[] = u"JobZQdmChapter";
constexpr char16_t kChapterText[] = u"JobZQdmChapterText";
constexpr char16_t kPerPage[] = u"JobZQdmPerPageSetting";
constexpr char16_t kRef[] = u"Ref";
constexpr uint32_t kLastPage = std::numeric_limits<uint32_t>::max();

// The name of element n's feature, followed by a suffix ("" for the element itself).
std::u16string ElementName(int n, const char16_t* suffix) {
  xpsfw::WideStringBuffer name;
  name.Format(u"JobZQdmPerPageSettingListElement%d", n);
  name.Append(suffix);
  return std::u16string(name.Text());
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of the leading digits, held at the largest 64-bit number.
uint64_t LeadingNumber(const ComBstr& text) {
  uint64_t n = 0;
  for (const char16_t* p = text.Text(); IsDigit(*p); ++p) {
    const uint64_t digit = *p - u'0';
    if (n > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::numeric_limits<uint64_t>::max();
    n = n * 10 + digit;
  }
  return n;
}

bool IsPlainNumber(const ComBstr& text) {
  if (text.Length() == 0) return false;
  for (const char16_t* p = text.Text(); *p; ++p)
    if (!IsDigit(*p)) return false;
  return true;
}

// The tab text trimmed at both ends, split at line feeds into at most three lines.
HRESULT SplitTabText(const ComBstr& text, PerPageTab* tab) {
  std::u16string t(text.Text());
  size_t begin = 0, end = t.size();
  while (begin < end && IsSpace(t[begin])) ++begin;
  while (end > begin && IsSpace(t[end - 1])) --end;
  t = t.substr(begin, end - begin);
  tab->lineCount = 0;
  size_t start = 0;
  while (tab->lineCount < PerPageTab::kMaxLines) {
    size_t lf = t.find(u'\n', start);
    std::u16string line = t.substr(start, lf == std::u16string::npos ? std::u16string::npos : lf - start);
    HRESULT hr = tab->lines[tab->lineCount].Assign(line.c_str());
    if (FAILED(hr)) return hr;
    ++tab->lineCount;
    if (lf == std::u16string::npos) break;
    start = lf + 1;
  }
  return S_OK;
}

}  // namespace

void ChapterSetting::Reset() {
  on = 0;
  text.Assign(u"_Undefined_");
}

HRESULT ChapterSetting::Read(const PrintTicketReader& ticket) {
  xpsfw::FeatureAccessor chapter(kChapter, ticket.Dom());
  HRESULT hr = chapter.GetOnOff(&on);
  if (SUCCEEDED(hr)) hr = ticket.GetScoredPropertyValue(kChapterText, kRef, &text);
  if (FAILED(hr)) Reset();
  return hr;
}

HRESULT PerPageSettingList::ReadElement(const PrintTicketReader& ticket, int n, PerPageSettingElement* element) {
  const std::u16string name = ElementName(n, u"");
  element->number = n;
  HRESULT hr = ticket.GetScoredPropertyValue(ElementName(n, u"PageNumberText").c_str(), kRef, &element->pageNumberText);
  if (FAILED(hr)) return hr;
  ComBstr option;
  if (FAILED(hr = ticket.GetSubFeatureOption(name.c_str(), ElementName(n, u"Mode").c_str(), &option))) return hr;
  if (FAILED(hr = kPerPageModeOptions.Find(option, &element->mode))) return hr;
  hr = ticket.GetSubFeatureOption(name.c_str(), ElementName(n, u"Tab").c_str(), &option);
  if (hr == xpsfw::kNotFound) return S_OK;
  if (FAILED(hr)) return hr;
  auto tab = std::make_unique<PerPageTab>();
  if (FAILED(hr = kPerPageTabOptions.Find(option, &tab->index))) return hr;
  ComBstr text;
  hr = ticket.GetScoredPropertyValue(ElementName(n, u"TabText").c_str(), kRef, &text);
  if (SUCCEEDED(hr)) hr = SplitTabText(text, tab.get());
  else if (hr == xpsfw::kNotFound) hr = S_OK;
  if (FAILED(hr)) return hr;
  element->tab = std::move(tab);
  return S_OK;
}

HRESULT PerPageSettingList::Read(const PrintTicketReader& ticket) {
  enabled = false;
  elements.clear();
  try {
    ComBstr option;
    HRESULT hr = ticket.GetFeatureOption(kPerPage, &option);
    if (FAILED(hr)) return hr;
    enabled = option.Equals(u"ON");
    if (!enabled) return S_OK;
    for (int n = 1; n <= kMaxElements; ++n) {
      hr = ticket.GetSubFeatureOption(kPerPage, ElementName(n, u"").c_str(), &option);
      if (hr == xpsfw::kNotFound) return S_OK;
      if (FAILED(hr)) return hr;
      if (option.Equals(u"OFF") || option.Equals(u"Warn")) continue;
      if (!option.Equals(u"ON")) return E_FAIL;
      auto element = std::make_unique<PerPageSettingElement>();
      hr = ReadElement(ticket, n, element.get());
      if (hr == E_INVALIDARG) continue;  // an unknown mode or tab: the element is dropped
      if (FAILED(hr)) return hr;
      elements.push_back(std::move(element));
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

void PerPageSettingList::Prune() {
  auto key = [](const std::unique_ptr<PerPageSettingElement>& e) { return LeadingNumber(e->pageNumberText); };
  std::stable_sort(elements.begin(), elements.end(), [&](const auto& a, const auto& b) {
    const uint64_t ka = key(a), kb = key(b);
    return ka != kb ? ka > kb : a->number > b->number;
  });
  std::erase_if(elements, [&](const auto& e) {
    return IsPlainNumber(e->pageNumberText) && e->mode == kPerPageBlankFront && key(e) != 1;
  });
}

HRESULT PerPageSettingList::Apply(LONG duplexType, PageSets* sets) const {
  try {
    for (const auto& e : elements) {
      PageSet pages;
      HRESULT hr = ParsePageList(e->pageNumberText.Get(), &pages);
      if (hr == E_INVALIDARG) continue;
      if (FAILED(hr)) return hr;
      if (pages.Empty() || (e->tab && pages.Count() > 1)) continue;
      for (const auto& [first, last] : pages.Ranges()) {
        if (e->mode == kPerPageBlank) {
          // The page after each one starts a new sheet (a blank back side).
          if (first < kLastPage) sets->newSheetPages.InsertRange(first + 1, last < kLastPage ? last + 1 : kLastPage);
        } else if (e->mode == kPerPagePrintDuplex || (e->mode == kPerPagePrint && duplexType == 1)) {
          // The ranges are maximal: a run starts on a front side, and the page after it too.
          sets->newSheetPages.Insert(first);
          if (last < kLastPage) sets->newSheetPages.Insert(last + 1);
        }
        if (e->mode == kPerPagePrintSimplex) {
          sets->simplexPages.InsertRange(first, last);
          sets->duplexPages.EraseRange(first, last);
        } else if (e->mode == kPerPagePrintDuplex) {
          sets->duplexPages.InsertRange(first, last);
          sets->simplexPages.EraseRange(first, last);
        }
      }
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace xpslayout
