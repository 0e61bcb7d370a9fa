// ComBstr: the holder of a BSTR, the form in which text crosses every COM interface. It owns
// the BSTR and frees it on destruction and before every reassignment; a null BSTR is the empty
// text. Its operations return HRESULTs and throw nothing.
#pragma once

#include <win/bstr.h>
#include <win/hresult.h>

namespace xpsfw {

// SysAllocString(t), throwing CXDException(E_OUTOFMEMORY) when no BSTR comes back.
BSTR AllocBstrOrThrow(const char16_t* t);

class ComBstr {
 public:
  struct AllocatedEmpty {};

  ComBstr() = default;
  // A copy of t; null when t is null or memory is short.
  explicit ComBstr(const char16_t* t);
  // An empty BSTR (not null).
  explicit ComBstr(AllocatedEmpty);
  ComBstr(const ComBstr& other);
  ComBstr(ComBstr&& other) noexcept;
  ComBstr& operator=(const ComBstr& other);
  ComBstr& operator=(ComBstr&& other) noexcept;
  ~ComBstr();

  // Frees the held text, then holds a copy of t (null for a null t); E_OUTOFMEMORY when the copy
  // could not be made.
  HRESULT Assign(const char16_t* t);
  // Takes over a BSTR without copying it.
  void Attach(BSTR b);
  [[nodiscard]] BSTR Detach();
  // A new copy for an out-parameter (null stays null); E_POINTER for a null out.
  HRESULT CopyTo(BSTR* out) const;
  // Frees the held text and hands out the slot for an out-parameter that delivers a BSTR.
  BSTR* Put();

  // Ordinal equality; a null holder equals only a null text.
  bool Equals(const char16_t* t) const;

  // Appends n characters of t. A null t: E_INVALIDARG when n > 0, S_OK when n = 0; a length
  // overflow or a failed allocation: E_OUTOFMEMORY (the held text unchanged).
  HRESULT Append(const char16_t* t, UINT n);
  HRESULT AppendText(const char16_t* t);
  HRESULT AppendBstr(BSTR b) { return Append(b, SysStringLen(b)); }
  HRESULT AppendComBstr(const ComBstr& other) { return AppendBstr(other.bstr_); }

  void Empty();
  BSTR Get() const { return bstr_; }
  UINT Length() const { return SysStringLen(bstr_); }
  // The text, "" for a null holder.
  const char16_t* Text() const { return bstr_ ? bstr_ : u""; }

 private:
  BSTR bstr_ = nullptr;
};

}  // namespace xpsfw
