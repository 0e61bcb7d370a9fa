// The job's cache of shared page resources, on its own: what it refuses, and that a resource
// without a cache name yet creates no part.
#include "resource_part_cache.h"

#include <gtest/gtest.h>

namespace xpswmk {
namespace {

// A consumer that only counts the parts asked for (and makes none).
class CountingConsumer final : public IXpsDocumentConsumer {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SendXpsUnknown(IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendXpsDocument(IXpsDocument*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFixedDocumentSequence(IFixedDocumentSequence*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFixedDocument(IFixedDocument*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFixedPage(IFixedPage*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CloseSender() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetNewEmptyPart(LPCWSTR, REFIID, void**, IPrintWriteStream**) override {
    ++asked;
    return E_NOTIMPL;
  }
  int asked = 0;
};

// A resource with a part name and no cache name yet.
class Unnamed final : public PageResource {
 public:
  HRESULT WriteContent(IUnknown*, IPrintWriteStream*) override { return E_FAIL; }
  HRESULT GetCacheName(BSTR* name) override { return *name = nullptr, E_PENDING; }
  HRESULT GetPartName(BSTR* name) override { return (*name = SysAllocString(u"/a.odttf")) ? S_OK : E_OUTOFMEMORY; }
};

TEST(ResourcePartCacheTest, RefusalsAndUnnamedResources) {
  ResourcePartCache cache;
  CountingConsumer consumer;
  Unnamed resource;
  IFixedPage* page = reinterpret_cast<IFixedPage*>(&consumer);  // never called: every row fails first
  EXPECT_EQ(cache.AttachFontPart(nullptr, page, &resource), E_POINTER);
  EXPECT_EQ(cache.AttachDictionaryPart(&consumer, nullptr, &resource), E_POINTER);
  EXPECT_EQ(cache.AttachFontPart(&consumer, page, nullptr), E_POINTER);
  EXPECT_EQ(cache.AttachFontPart(&consumer, page, &resource), E_PENDING);
  EXPECT_EQ(cache.AttachDictionaryPart(&consumer, page, &resource), E_PENDING);
  EXPECT_EQ(consumer.asked, 0);

  BSTR name = nullptr;
  EXPECT_EQ(cache.GetPartName(u"", &name), E_INVALIDARG);
  EXPECT_EQ(cache.GetPartName(nullptr, &name), E_INVALIDARG);
  EXPECT_EQ(cache.GetPartName(u"key", nullptr), E_POINTER);
  EXPECT_EQ(cache.GetPartName(u"key", &name), E_FAIL);
  EXPECT_EQ(name, nullptr);
}

}  // namespace
}  // namespace xpswmk
