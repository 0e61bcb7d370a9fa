// Loading a part into a DOM through the sequential stream adapter.
#include "parts/load_xml_dom.h"

#include "parts/sequential_stream_adapter.h"

#include <win/comptr.h>

namespace xpsfw {

HRESULT LoadXmlDomFromPart(IPartBase* part, IXMLDOMDocument2** dom) {
  if (!part || !dom) return E_POINTER;
  *dom = nullptr;
  win::ComPtr<IXMLDOMDocument2> document;
  HRESULT hr = CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument2, document.PutVoid());
  if (FAILED(hr)) return hr;
  win::ComPtr<IPrintReadStream> stream;
  if (FAILED(hr = part->GetStream(stream.Put()))) return hr;
  win::ComPtr<ISequentialStream> adapter;
  if (FAILED(hr = NewSequentialStreamAdapter(stream.Get(), adapter.Put()))) return hr;
  if (FAILED(hr = document->put_preserveWhiteSpace(VARIANT_TRUE))) return hr;
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  source.punkVal = adapter.Get();
  VARIANT_BOOL loaded = VARIANT_FALSE;
  hr = document->load(source, &loaded);
  if (FAILED(hr)) return hr;
  if (loaded != VARIANT_TRUE) return E_FAIL;
  *dom = document.Detach();
  return S_OK;
}

HRESULT LoadXmlDomFromText(const char16_t* text, IXMLDOMDocument2** dom) {
  if (!text || !dom) return E_POINTER;
  *dom = nullptr;
  win::ComPtr<IXMLDOMDocument2> document;
  HRESULT hr = CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument2, document.PutVoid());
  if (FAILED(hr)) return hr;
  if (FAILED(hr = document->put_preserveWhiteSpace(VARIANT_TRUE))) return hr;
  BSTR source = SysAllocString(text);
  if (!source) return E_OUTOFMEMORY;
  VARIANT_BOOL loaded = VARIANT_FALSE;
  hr = document->loadXML(source, &loaded);
  SysFreeString(source);
  if (FAILED(hr)) return hr;
  if (loaded != VARIANT_TRUE) return E_FAIL;
  *dom = document.Detach();
  return S_OK;
}

}  // namespace xpsfw
