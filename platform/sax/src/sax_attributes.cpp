// Lookups of the attribute list by index, by namespace and local name, and by qualified name.
#include "sax_attributes.h"

namespace sax {
namespace {

// Every answer comes out of items_ in two steps: a position is found, then a text of that entry is
// lent to the caller. At checks a position and Give hands out a text, so the getters differ mainly
// in the field they pick. The lookups by name first turn the name into an index and then call the
// getter that takes one. Nothing is copied, so a pointer from here holds only until the reader
// refills the list for the next element.
const std::u16string kCdata = u"CDATA";

// The caller's text needs no terminator, since its length decides. A null text never matches, not
// even with length 0, which is why getIndexFromName treats an empty namespace itself. The sign is
// tested before the cast, so -1 cannot turn into a huge size.
bool Same(const std::u16string& held, const WCHAR* text, int length) {
  return length >= 0 && text && held.size() == static_cast<size_t>(length) &&
         held.compare(0, held.size(), text, static_cast<size_t>(length)) == 0;
}

}  // namespace

HRESULT AttributeList::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ISAXAttributes)) {
    *out = static_cast<ISAXAttributes*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// With 3 entries, indexes 0 to 2 answer and -1 or 3 give null, which the getters turn into
// E_INVALIDARG.
const Attribute* AttributeList::At(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

// An empty text still gives a non-null pointer, to its terminator, with length 0. Lengths count
// UTF-16 units without the terminator.
HRESULT AttributeList::Give(const std::u16string& text, const WCHAR** out, int* length) {
  if (!out || !length) return E_POINTER;
  *out = text.c_str();
  *length = static_cast<int>(text.size());
  return S_OK;
}

HRESULT AttributeList::getLength(int* length) {
  if (!length) return E_POINTER;
  *length = static_cast<int>(items_.size());
  return S_OK;
}

HRESULT AttributeList::getURI(int index, const WCHAR** uri, int* length) {
  const Attribute* a = At(index);
  return a ? Give(a->uri, uri, length) : E_INVALIDARG;
}

HRESULT AttributeList::getLocalName(int index, const WCHAR** name, int* length) {
  const Attribute* a = At(index);
  return a ? Give(a->localName, name, length) : E_INVALIDARG;
}

HRESULT AttributeList::getQName(int index, const WCHAR** name, int* length) {
  const Attribute* a = At(index);
  return a ? Give(a->qName, name, length) : E_INVALIDARG;
}

HRESULT AttributeList::getName(int index, const WCHAR** uri, int* uriLength, const WCHAR** localName,
                               int* localNameLength, const WCHAR** qName, int* qNameLength) {
  const Attribute* a = At(index);
  if (!a) return E_INVALIDARG;
  // All six are checked before the first is written, so a failed call leaves none half filled and
  // the results of Give below can be ignored.
  if (!uri || !uriLength || !localName || !localNameLength || !qName || !qNameLength) return E_POINTER;
  Give(a->uri, uri, uriLength);
  Give(a->localName, localName, localNameLength);
  Give(a->qName, qName, qNameLength);
  return S_OK;
}

HRESULT AttributeList::getIndexFromName(const WCHAR* uri, int uriLength, const WCHAR* localName,
                                        int localNameLength, int* index) {
  if (!index || !localName) return E_POINTER;
  for (size_t i = 0; i < items_.size(); ++i) {
    // With uriLength 0 the uri pointer is not looked at and may be null: (null, 0, "z", 1) finds
    // an entry named z without a namespace. The first match wins.
    if ((uriLength == 0 ? items_[i].uri.empty() : Same(items_[i].uri, uri, uriLength)) &&
        Same(items_[i].localName, localName, localNameLength)) {
      *index = static_cast<int>(i);
      return S_OK;
    }
  }
  *index = -1;
  return E_INVALIDARG;
}

HRESULT AttributeList::getIndexFromQName(const WCHAR* qName, int qNameLength, int* index) {
  if (!index || !qName) return E_POINTER;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (Same(items_[i].qName, qName, qNameLength)) {
      *index = static_cast<int>(i);
      return S_OK;
    }
  }
  *index = -1;
  return E_INVALIDARG;
}

HRESULT AttributeList::getType(int index, const WCHAR** type, int* length) {
  // The reader refuses document type declarations, so no attribute can have a declared type and
  // CDATA fits each one. The index is still checked.
  return At(index) ? Give(kCdata, type, length) : E_INVALIDARG;
}

HRESULT AttributeList::getTypeFromName(const WCHAR* uri, int uriLength, const WCHAR* localName,
                                       int localNameLength, const WCHAR** type, int* length) {
  int index = -1;
  HRESULT hr = getIndexFromName(uri, uriLength, localName, localNameLength, &index);
  return FAILED(hr) ? hr : getType(index, type, length);
}

HRESULT AttributeList::getTypeFromQName(const WCHAR* qName, int qNameLength, const WCHAR** type, int* length) {
  int index = -1;
  HRESULT hr = getIndexFromQName(qName, qNameLength, &index);
  return FAILED(hr) ? hr : getType(index, type, length);
}

HRESULT AttributeList::getValue(int index, const WCHAR** value, int* length) {
  const Attribute* a = At(index);
  return a ? Give(a->value, value, length) : E_INVALIDARG;
}

HRESULT AttributeList::getValueFromName(const WCHAR* uri, int uriLength, const WCHAR* localName,
                                        int localNameLength, const WCHAR** value, int* length) {
  int index = -1;
  HRESULT hr = getIndexFromName(uri, uriLength, localName, localNameLength, &index);
  // A miss returns here with E_INVALIDARG, leaving value and length untouched.
  return FAILED(hr) ? hr : getValue(index, value, length);
}

HRESULT AttributeList::getValueFromQName(const WCHAR* qName, int qNameLength, const WCHAR** value, int* length) {
  int index = -1;
  HRESULT hr = getIndexFromQName(qName, qNameLength, &index);
  return FAILED(hr) ? hr : getValue(index, value, length);
}

}  // namespace sax
