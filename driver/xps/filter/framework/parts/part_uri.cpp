// Resolution of part references.
#include "parts/part_uri.h"

#include <vector>

namespace xpsfw {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string Trim(const std::u16string& text) {
  size_t start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// A scheme is letters, digits, "+", "-" or "." up to a ":" that comes before any "/".
bool HasScheme(const std::u16string& reference) {
  size_t colon = reference.find(u':');
  if (colon == std::u16string::npos || colon == 0 || reference.find(u'/') < colon) return false;
  for (size_t i = 0; i < colon; ++i) {
    char16_t c = reference[i];
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))) return false;
  }
  return true;
}

void AppendSegments(const std::u16string& path, std::vector<std::u16string>* segments) {
  size_t i = 0;
  while (i <= path.size()) {
    size_t end = path.find(u'/', i);
    if (end == std::u16string::npos) end = path.size();
    std::u16string segment = path.substr(i, end - i);
    if (segment == u"..") {
      if (!segments->empty()) segments->pop_back();
    } else if (!segment.empty() && segment != u".") {
      segments->push_back(std::move(segment));
    }
    i = end + 1;
  }
}

}  // namespace

std::u16string FolderOf(const std::u16string& uri) {
  size_t slash = uri.rfind(u'/');
  if (slash == std::u16string::npos) return u"/";
  std::u16string folder;
  if (uri.front() != u'/') folder.push_back(u'/');
  folder.append(uri, 0, slash + 1);
  return folder;
}

HRESULT ResolveRelativeUri(const std::u16string& base, const std::u16string& reference, std::u16string* absolute) {
  if (!absolute) return E_POINTER;
  std::u16string trimmed = Trim(reference);
  if (base.empty() || trimmed.empty()) return E_INVALIDARG;
  if (HasScheme(trimmed)) return *absolute = trimmed, S_OK;
  std::vector<std::u16string> segments;
  if (trimmed.front() != u'/') AppendSegments(FolderOf(base), &segments);
  AppendSegments(trimmed, &segments);
  std::u16string out;
  for (const auto& segment : segments) {
    out.push_back(u'/');
    out.append(segment);
  }
  *absolute = out.empty() ? u"/" : out;
  return S_OK;
}

HRESULT ResolveRelativeUri(const char16_t* base, const char16_t* reference, BSTR* absolute) {
  if (!absolute) return E_POINTER;
  *absolute = nullptr;
  std::u16string out;
  HRESULT hr = ResolveRelativeUri(std::u16string(base ? base : u""), std::u16string(reference ? reference : u""), &out);
  if (FAILED(hr)) return hr;
  *absolute = SysAllocStringLen(out.data(), static_cast<UINT>(out.size()));
  return *absolute ? S_OK : E_OUTOFMEMORY;
}

HRESULT MakeAbsoluteUri(std::u16string* uri) {
  if (!uri) return E_POINTER;
  if (uri->empty()) return E_INVALIDARG;
  if (uri->front() != u'/') uri->insert(uri->begin(), u'/');
  return S_OK;
}

}  // namespace xpsfw
