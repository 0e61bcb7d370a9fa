// The job's cache of shared page resources, on its own: what it refuses, and that a resource
// without a cache name yet creates no part.
#include "resource_part_cache.h"

#include "parts/test/fakes.h"

#include <gtest/gtest.h>

namespace xpswmk {
namespace {

// A resource with a part name and no cache name yet.
class Unnamed final : public PageResource {
 public:
  HRESULT WriteContent(IUnknown*, IPrintWriteStream*) override { return E_FAIL; }
  HRESULT GetCacheName(BSTR* name) override { return *name = nullptr, E_PENDING; }
  HRESULT GetPartName(BSTR* name) override { return (*name = SysAllocString(u"/a.odttf")) ? S_OK : E_OUTOFMEMORY; }
};

TEST(ResourcePartCacheTest, RefusalsAndUnnamedResources) {
  ResourcePartCache cache;
  xpsfw::test::InertConsumer consumer;
  Unnamed resource;
  IFixedPage* page = reinterpret_cast<IFixedPage*>(&consumer);  // never called: every row fails first
  EXPECT_EQ(cache.AttachFontPart(nullptr, page, &resource), E_POINTER);
  EXPECT_EQ(cache.AttachDictionaryPart(&consumer, nullptr, &resource), E_POINTER);
  EXPECT_EQ(cache.AttachFontPart(&consumer, page, nullptr), E_POINTER);
  EXPECT_EQ(cache.AttachFontPart(&consumer, page, &resource), E_PENDING);
  EXPECT_EQ(cache.AttachDictionaryPart(&consumer, page, &resource), E_PENDING);
  EXPECT_EQ(consumer.partsAsked, 0);

  BSTR name = nullptr;
  EXPECT_EQ(cache.GetPartName(u"", &name), E_INVALIDARG);
  EXPECT_EQ(cache.GetPartName(nullptr, &name), E_INVALIDARG);
  EXPECT_EQ(cache.GetPartName(u"key", nullptr), E_POINTER);
  EXPECT_EQ(cache.GetPartName(u"key", &name), E_FAIL);
  EXPECT_EQ(name, nullptr);
}

}  // namespace
}  // namespace xpswmk
