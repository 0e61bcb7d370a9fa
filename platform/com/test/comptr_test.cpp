// The owning interface pointer: every assignment form keeps exactly one reference per holder.
#include "counted_object.h"

#include <win/comptr.h>

#include <gtest/gtest.h>

namespace {

using comtest::CountedThing;

TEST(ComPtr, AssignmentAddsToTheNewAndReleasesTheOld) {
  int destroyedA = 0, destroyedB = 0;
  auto* a = new CountedThing(&destroyedA);
  auto* b = new CountedThing(&destroyedB);
  {
    win::ComPtr<ITestThing> p(a);
    EXPECT_EQ(a->refs(), 2u);
    p = b;
    EXPECT_EQ(a->refs(), 1u);
    EXPECT_EQ(b->refs(), 2u);
    p = p.Get();  // self-assignment keeps the reference
    EXPECT_EQ(b->refs(), 2u);
    p = p;
    EXPECT_EQ(b->refs(), 2u);

    win::ComPtr<ITestThing> q = p;  // copy
    EXPECT_EQ(b->refs(), 3u);
    win::ComPtr<ITestThing> r = std::move(q);  // move takes over
    EXPECT_EQ(b->refs(), 3u);
    EXPECT_FALSE(q);
    r = nullptr;
    EXPECT_EQ(b->refs(), 2u);

    q = a;
    r = std::move(q);
    EXPECT_EQ(a->refs(), 2u);
    r = std::move(p);  // releases a, takes b's reference from p
    EXPECT_EQ(a->refs(), 1u);
    EXPECT_EQ(b->refs(), 2u);
    EXPECT_EQ(r.Get(), b);
  }
  EXPECT_EQ(a->refs(), 1u);
  EXPECT_EQ(b->refs(), 1u);
  a->Release();
  b->Release();
  EXPECT_EQ(destroyedA, 1);
  EXPECT_EQ(destroyedB, 1);
}

TEST(ComPtr, PutAttachDetachCopyToAndAs) {
  int destroyed = 0;
  win::ComPtr<ITestThing> p;
  p.Attach(new CountedThing(&destroyed));  // takes the creator's reference
  ITestThing* raw = p.Get();
  EXPECT_EQ(static_cast<CountedThing*>(raw)->refs(), 1u);

  win::ComPtr<IUnknown> unknown;
  EXPECT_EQ(p.As(&unknown), S_OK);
  EXPECT_EQ(static_cast<CountedThing*>(raw)->refs(), 2u);
  win::ComPtr<IStream> stream;
  EXPECT_EQ(p.As(&stream), E_NOINTERFACE);
  EXPECT_FALSE(stream);

  ITestThing* copy = nullptr;
  EXPECT_EQ(p.CopyTo(&copy), S_OK);
  EXPECT_EQ(static_cast<CountedThing*>(raw)->refs(), 3u);
  copy->Release();
  EXPECT_EQ(p.CopyTo(nullptr), E_POINTER);

  // Put() releases what is held before an out-parameter fills the slot.
  EXPECT_EQ(unknown->QueryInterface(IID_IUnknown, unknown.PutVoid()), S_OK);
  EXPECT_EQ(static_cast<CountedThing*>(raw)->refs(), 2u);

  ITestThing* detached = p.Detach();
  EXPECT_FALSE(p);
  EXPECT_EQ(static_cast<CountedThing*>(raw)->refs(), 2u);
  detached->Release();
  unknown.Reset();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
