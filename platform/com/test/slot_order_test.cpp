// The virtual slots of the COM interfaces, in the order the system's callers index them. A
// pointer to a virtual member function holds 1 + its byte offset in the function table (the
// Itanium C++ ABI of both compilers), which pins each method to its slot.
#include <win/com.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

template <typename MemberFn>
int SlotOf(MemberFn fn) {
  static_assert(sizeof(MemberFn) == 2 * sizeof(ptrdiff_t));
  ptrdiff_t raw[2];
  std::memcpy(raw, &fn, sizeof raw);
  return (raw[0] & 1) ? static_cast<int>((raw[0] - 1) / sizeof(void*)) : -1;
}

TEST(SlotOrder, InterfacesKeepTheComSlots) {
  struct Case {
    const char* method;
    int slot;
    int expected;
  } cases[] = {
      {"IUnknown::QueryInterface", SlotOf(&IUnknown::QueryInterface), 0},
      {"IUnknown::AddRef", SlotOf(&IUnknown::AddRef), 1},
      {"IUnknown::Release", SlotOf(&IUnknown::Release), 2},
      {"IClassFactory::CreateInstance", SlotOf(&IClassFactory::CreateInstance), 3},
      {"IClassFactory::LockServer", SlotOf(&IClassFactory::LockServer), 4},
      {"IDispatch::GetTypeInfoCount", SlotOf(&IDispatch::GetTypeInfoCount), 3},
      {"IDispatch::GetTypeInfo", SlotOf(&IDispatch::GetTypeInfo), 4},
      {"IDispatch::GetIDsOfNames", SlotOf(&IDispatch::GetIDsOfNames), 5},
      {"IDispatch::Invoke", SlotOf(&IDispatch::Invoke), 6},
      {"ISequentialStream::Read", SlotOf(&ISequentialStream::Read), 3},
      {"ISequentialStream::Write", SlotOf(&ISequentialStream::Write), 4},
      {"IStream::Seek", SlotOf(&IStream::Seek), 5},
      {"IStream::SetSize", SlotOf(&IStream::SetSize), 6},
      {"IStream::CopyTo", SlotOf(&IStream::CopyTo), 7},
      {"IStream::Commit", SlotOf(&IStream::Commit), 8},
      {"IStream::Revert", SlotOf(&IStream::Revert), 9},
      {"IStream::LockRegion", SlotOf(&IStream::LockRegion), 10},
      {"IStream::UnlockRegion", SlotOf(&IStream::UnlockRegion), 11},
      {"IStream::Stat", SlotOf(&IStream::Stat), 12},
      {"IStream::Clone", SlotOf(&IStream::Clone), 13},
  };
  for (const Case& c : cases) EXPECT_EQ(c.slot, c.expected) << c.method;
}

}  // namespace
