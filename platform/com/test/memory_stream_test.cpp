// The memory stream: reading, writing past the end, seeking, sizes, clones and its block.
#include <win/com.h>
#include <win/comptr.h>
#include <win/memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives streams from CreateStreamOnHGlobal through the IStream calls and compares their whole
// content by way of ReadAll. Position is the state that links the steps: ReadAll rewinds and
// leaves the stream at its end, and later reads and writes build on that. The last two tests look
// at who owns the memory block, the streams together or the caller.
LARGE_INTEGER Offset(LONGLONG v) {
  LARGE_INTEGER li;
  li.QuadPart = v;
  return li;
}
ULARGE_INTEGER Size(ULONGLONG v) {
  ULARGE_INTEGER li;
  li.QuadPart = v;
  return li;
}

// Rewinds, then reads until a call delivers no bytes. The 7-byte chunk makes longer content take
// several reads, so the position has to advance correctly between them.
std::string ReadAll(IStream* s) {
  s->Seek(Offset(0), STREAM_SEEK_SET, nullptr);
  std::string out;
  char chunk[7];
  ULONG got = 0;
  while (SUCCEEDED(s->Read(chunk, sizeof chunk, &got)) && got) out.append(chunk, got);
  return out;
}

TEST(MemoryStream, WriteReadSeekAndStat) {
  win::ComPtr<IStream> s;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.Put()), S_OK);
  ULONG n = 0;
  EXPECT_EQ(s->Write("hello world", 11, &n), S_OK);
  EXPECT_EQ(n, 11u);

  struct SeekCase {
    LONGLONG move;
    DWORD origin;
    HRESULT hr;
    ULONGLONG position;  // after the call
  } seeks[] = {
      {0, STREAM_SEEK_SET, S_OK, 0},      {6, STREAM_SEEK_CUR, S_OK, 6},
      {-5, STREAM_SEEK_END, S_OK, 6},     {-7, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 6},
      {4, 3, STG_E_INVALIDFUNCTION, 6},   {20, STREAM_SEEK_SET, S_OK, 20},
      {0x100000000ll, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 20},
  };
  // The rows run in sequence, each from the position the one before left. From the end at 11, -5
  // gives 6; -7 from there would be -1, so it is refused and 6 stays. The last row leaves 20,
  // where the write below starts.
  for (const SeekCase& c : seeks) {
    ULARGE_INTEGER pos;
    pos.QuadPart = 12345;
    EXPECT_EQ(s->Seek(Offset(c.move), c.origin, &pos), c.hr) << c.move;
    ULARGE_INTEGER now;
    // A zero move from the current position reads the position back, also after a refused seek.
    s->Seek(Offset(0), STREAM_SEEK_CUR, &now);
    EXPECT_EQ(now.QuadPart, c.position) << c.move;
  }

  // Writing at 20, past the end of 11 bytes, fills the gap with zeros.
  EXPECT_EQ(s->Write("!", 1, &n), S_OK);
  // 11 bytes of text, 9 zeros and the mark make the 21 bytes that Stat reports below.
  std::string all = ReadAll(s.Get());
  EXPECT_EQ(all, std::string("hello world") + std::string(9, '\0') + "!");

  char buf[8];
  EXPECT_EQ(s->Read(buf, sizeof buf, &n), S_OK);  // at the end: nothing, still S_OK
  EXPECT_EQ(n, 0u);

  STATSTG st;
  EXPECT_EQ(s->Stat(&st, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(st.type, static_cast<DWORD>(STGTY_STREAM));
  EXPECT_EQ(st.cbSize.QuadPart, 21u);
  EXPECT_EQ(st.pwcsName, nullptr);
  EXPECT_EQ(s->Stat(&st, 7), STG_E_INVALIDFLAG);

  EXPECT_EQ(s->SetSize(Size(5)), S_OK);
  EXPECT_EQ(ReadAll(s.Get()), "hello");
  EXPECT_EQ(s->SetSize(Size(0x80000000ull)), STG_E_MEDIUMFULL);
  // Seeking far out succeeds by itself; it is the write that needs 0x7FFF0001 bytes and is
  // refused, with a count of 0.
  EXPECT_EQ(s->Seek(Offset(0x7FFF0000ll), STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(s->Write("x", 1, &n), STG_E_MEDIUMFULL);
  EXPECT_EQ(n, 0u);
}

TEST(MemoryStream, LargeWritesGrowTheBlockAndCopyToCopiesFromThePosition) {
  win::ComPtr<IStream> s, t;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.Put()), S_OK);
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, t.Put()), S_OK);
  std::vector<char> big(150000);
  // The pattern repeats every 256 bytes. A 10000-byte chunk is no multiple of that, so a chunk
  // landing in another's place would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
  ULONG n = 0;
  for (size_t off = 0; off < big.size(); off += 10000) EXPECT_EQ(s->Write(&big[off], 10000, &n), S_OK);
  EXPECT_EQ(ReadAll(s.Get()), std::string(big.begin(), big.end()));

  s->Seek(Offset(100), STREAM_SEEK_SET, nullptr);
  ULARGE_INTEGER read, written;
  // The request exceeds what is left: from position 100 of 150000 there are 149900 bytes, and the
  // short copy still returns S_OK.
  EXPECT_EQ(s->CopyTo(t.Get(), Size(1000000), &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 149900u);
  EXPECT_EQ(written.QuadPart, 149900u);
  EXPECT_EQ(ReadAll(t.Get()), std::string(big.begin() + 100, big.end()));
}

TEST(MemoryStream, ClonesShareTheBlockWhichTheLastOneFrees) {
  size_t blocks = win::LiveBlockCount();
  {
    win::ComPtr<IStream> s, c;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.Put()), S_OK);
    s->Write("abcdef", 6, nullptr);
    ASSERT_EQ(s->Clone(c.Put()), S_OK);
    ULONG n = 0;
    char two[2];
    EXPECT_EQ(c->Read(two, 2, &n), S_OK);  // the clone starts at the original's position
    EXPECT_EQ(n, 0u);
    c->Seek(Offset(0), STREAM_SEEK_SET, nullptr);
    c->Write("XY", 2, nullptr);
    EXPECT_EQ(ReadAll(s.Get()), "XYcdef");
    s.Reset();
    EXPECT_EQ(ReadAll(c.Get()), "XYcdef");  // the block outlives the first stream
    // Two streams were made over one block, so the count is one above the start.
    EXPECT_EQ(win::LiveBlockCount(), blocks + 1);
  }
  EXPECT_EQ(win::LiveBlockCount(), blocks);
}

TEST(MemoryStream, OverACallersBlock) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(h), "WXYZ", 4);
  GlobalUnlock(h);
  {
    win::ComPtr<IStream> s;
    // FALSE leaves the block with the caller, who frees it below.
    ASSERT_EQ(CreateStreamOnHGlobal(h, FALSE, s.Put()), S_OK);
    EXPECT_EQ(ReadAll(s.Get()), "WXYZ");
    // ReadAll left the position at 4, so these ten bytes are appended and the block must hold 14.
    s->Write("1234567890", 10, nullptr);
    HGLOBAL back = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(s.Get(), &back), S_OK);
    EXPECT_EQ(back, h);  // a moveable block keeps its handle while it grows
  }
  // At least, not exactly: the allocator may round a block's size up.
  EXPECT_GE(GlobalSize(h), 14u);  // not freed: the caller kept ownership
  EXPECT_EQ(std::memcmp(GlobalLock(h), "WXYZ1234567890", 14), 0);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);

  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
  HGLOBAL none = nullptr;
  EXPECT_EQ(GetHGlobalFromStream(nullptr, &none), E_INVALIDARG);
}

}  // namespace
