// A test filter module that hands the job on out of order: it holds back the sequence and the
// first document and sends the first page ahead of them, then everything else as it comes. A
// filter behind it receives a page before the sequence, which no well-behaved pipeline sends.
#include "filter/filter_module.h"
#include "filter/xps_filter_base.h"

#include <win/comptr.h>

namespace xpslayout {
namespace {

// {3E6D1A97-0B5C-4C28-9A47-81F2D6E3B5A0}
VLDR_DEFINE_GUID(CLSID_ReorderFilter, 0x3E6D1A97, 0x0B5C, 0x4C28, 0x9A, 0x47, 0x81, 0xF2, 0xD6, 0xE3, 0xB5, 0xA0);

class ReorderFilter final : public xpsfw::XpsFilterBase {
 public:
  HRESULT ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) override {
    if (!sequence) return E_POINTER;
    sequence_ = sequence;
    return S_OK;
  }

  HRESULT ProcessFixedDocument(IFixedDocument* document) override {
    if (!document) return E_POINTER;
    if (!document_ && !pageSent_) {
      document_ = document;
      return S_OK;
    }
    return consumer_->SendFixedDocument(document);
  }

  HRESULT ProcessFixedPage(IFixedPage* page) override {
    if (!page) return E_POINTER;
    HRESULT hr = consumer_->SendFixedPage(page);
    if (pageSent_ || FAILED(hr)) return hr;
    pageSent_ = true;
    if (sequence_ && FAILED(hr = consumer_->SendFixedDocumentSequence(sequence_.Get()))) return hr;
    if (document_) hr = consumer_->SendFixedDocument(document_.Get());
    return hr;
  }

 private:
  win::ComPtr<IFixedDocumentSequence> sequence_;
  win::ComPtr<IFixedDocument> document_;
  bool pageSent_ = false;
};

}  // namespace
}  // namespace xpslayout

VLDR_XPS_FILTER_MODULE(xpslayout::ReorderFilter, xpslayout::CLSID_ReorderFilter)
