// ComBstr: ownership, copies, comparison and appending of a BSTR.
#include "core/com_bstr.h"

#include "core/wide_string_buffer.h"
#include "core/xd_exception.h"

#include <cstring>
#include <utility>

namespace xpsfw {

// Owns one BSTR and replaces it without losing text that is still needed: the copying operations
// allocate the new BSTR before they free the old one. Copies between holders go by the stored
// length, while plain text is read up to its terminator. SysFreeString accepts null, so an empty
// holder needs no special path.
BSTR AllocBstrOrThrow(const char16_t* t) {
  BSTR b = SysAllocString(t);
  if (!b) throw CXDException(E_OUTOFMEMORY);
  return b;
}

ComBstr::ComBstr(const char16_t* t) : bstr_(SysAllocString(t)) {}

ComBstr::ComBstr(AllocatedEmpty) : bstr_(SysAllocString(u"")) {}

ComBstr::ComBstr(const ComBstr& other)
    : bstr_(other.bstr_ ? SysAllocStringLen(other.bstr_, SysStringLen(other.bstr_)) : nullptr) {}

ComBstr::ComBstr(ComBstr&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}

ComBstr& ComBstr::operator=(const ComBstr& other) {
  if (this != &other) {
    BSTR copy = other.bstr_ ? SysAllocStringLen(other.bstr_, SysStringLen(other.bstr_)) : nullptr;
    SysFreeString(bstr_);
    bstr_ = copy;
  }
  return *this;
}

ComBstr& ComBstr::operator=(ComBstr&& other) noexcept {
  if (this != &other) {
    SysFreeString(bstr_);
    bstr_ = std::exchange(other.bstr_, nullptr);
  }
  return *this;
}

ComBstr::~ComBstr() { SysFreeString(bstr_); }

HRESULT ComBstr::Assign(const char16_t* t) {
  // The copy is made first: t may be the held text itself.
  BSTR copy = SysAllocString(t);
  SysFreeString(bstr_);
  bstr_ = copy;
  return (t && !copy) ? E_OUTOFMEMORY : S_OK;
}

void ComBstr::Attach(BSTR b) {
  // Attaching the BSTR already held must do nothing; freeing it first would leave bstr_ pointing
  // at released memory.
  if (b == bstr_) return;
  SysFreeString(bstr_);
  bstr_ = b;
}

BSTR ComBstr::Detach() { return std::exchange(bstr_, nullptr); }

HRESULT ComBstr::CopyTo(BSTR* out) const {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!bstr_) return S_OK;
  *out = SysAllocStringLen(bstr_, SysStringLen(bstr_));
  return *out ? S_OK : E_OUTOFMEMORY;
}

BSTR* ComBstr::Put() {
  // The callee overwrites the slot without freeing it, so the old BSTR has to go first or it would
  // leak.
  Empty();
  return &bstr_;
}

bool ComBstr::Equals(const char16_t* t) const {
  // Null and empty differ here: a null holder does not equal u"", although Text() returns "" for
  // it.
  if (!bstr_ || !t) return !bstr_ && !t;
  size_t length = SysStringLen(bstr_);
  return WideLength(t) == length && std::memcmp(bstr_, t, length * sizeof(char16_t)) == 0;
}

HRESULT ComBstr::Append(const char16_t* t, UINT n) {
  if (!t) return n > 0 ? E_INVALIDARG : S_OK;
  UINT old = SysStringLen(bstr_);
  // Written as a subtraction because old + n could wrap: 0xFFFFFFF0 + 0x20 would come out as 0x10
  // and the copies would overrun the block.
  if (n > 0xFFFFFFFFu - old) return E_OUTOFMEMORY;
  // With a null source the characters start out uninitialised; the two copies below fill all old +
  // n of them, and the terminator is already set.
  BSTR joined = SysAllocStringLen(nullptr, old + n);
  if (!joined) return E_OUTOFMEMORY;
  if (old) std::memcpy(joined, bstr_, old * sizeof(char16_t));
  std::memcpy(joined + old, t, n * sizeof(char16_t));  // t may lie in the held text: still intact
  SysFreeString(bstr_);
  bstr_ = joined;
  return S_OK;
}

HRESULT ComBstr::AppendText(const char16_t* t) {
  size_t n = WideLength(t);
  if (n > 0xFFFFFFFFu) return E_OUTOFMEMORY;
  return Append(t ? t : u"", static_cast<UINT>(n));
}

void ComBstr::Empty() {
  SysFreeString(bstr_);
  bstr_ = nullptr;
}

}  // namespace xpsfw
