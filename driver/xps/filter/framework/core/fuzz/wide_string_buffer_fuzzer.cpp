// Runs sequences of WideStringBuffer operations chosen by the input against a plain UTF-16 string
// that models the expected content, and stops at the first difference. Texts handed to the
// buffer are taken from the input or from the buffer's own content (so the block moves under
// texts that point into it).
#include "core/wide_string_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

using xpsfw::CXDException;
using xpsfw::WideStringBuffer;

// Decodes the input into at most 64 operations and applies each to the buffer and to the model, so
// that equal input always replays the same run. Input supplies both the choice of operation and
// its arguments. An expected refusal is caught inside its own step, and the comparison after the
// switch then shows that the refused call left the buffer unchanged.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool empty() const { return p_ >= end_; }
  // Spent input reads as 0, so an operation cut off in the middle of its arguments still
  // completes.
  uint8_t Byte() { return empty() ? 0 : *p_++; }
  // A short text over a small alphabet, so that patterns match often.
  std::u16string Text() {
    static const char16_t kAlphabet[] = u"a&b; \t\u00e9\u00c4Z\uFFFF";
    std::u16string t;
    // The - 1 leaves out the array's own terminator; a zero inside t would end c_str() early while
    // the model kept the rest. The length is at most 39.
    for (unsigned n = Byte() % 40; n > 0 && !empty(); --n) t.push_back(kAlphabet[Byte() % (std::size(kAlphabet) - 1)]);
    return t;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// The model's own idea of white space, tab to carriage return and the blank, independent of any
// locale.
bool IsSpace(char16_t c) { return (c >= 9 && c <= 13) || c == 0x20; }

void Check(bool ok) {
  if (!ok) std::abort();
}

void Run(Input& in) {
  WideStringBuffer b;
  std::u16string model;
  // The checks after each step need a non-null Text() and a capacity, even if the first operation
  // adds nothing.
  b.EnsureAllocated();
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    if (model.size() > 8192) {  // self-appends double the text: keep runs fast
      b.Truncate(0);
      model.clear();
    }
    switch (in.Byte() % 12) {
      case 0: {
        std::u16string t = in.Text();
        b.Assign(t.c_str());
        model = t;
        break;
      }
      case 1: {  // a part of its own text appended
        // The offset may equal the length, which appends an empty text.
        size_t at = model.empty() ? 0 : in.Byte() % (model.size() + 1);
        b.Append(b.Text() + at);
        model += model.substr(at);
        break;
      }
      case 2: {
        std::u16string t = in.Text();
        b.Append(t.c_str());
        model += t;
        break;
      }
      case 3: {
        size_t at = model.empty() ? 0 : in.Byte() % (model.size() + 1);
        // Both copies are taken before model is overwritten. With "ab" and offset 1 the result is
        // "ab|b".
        std::u16string self = model, tail = model.substr(at);
        b.Format(u"%s|%s", b.Text(), b.Text() + at);
        model = self + u"|" + tail;
        break;
      }
      case 4: {
        // Signed bytes give -128..127, so negative arguments are tried too; the model treats them
        // as 0.
        int start = static_cast<int8_t>(in.Byte()), count = static_cast<int8_t>(in.Byte());
        int s = start < 0 ? 0 : start, c = count < 0 ? 0 : count;
        // In a text of 5, start 3 with count 2 fits and count 3 does not; start 5 with count 0
        // still fits.
        bool fits = s <= static_cast<int>(model.size()) && c <= static_cast<int>(model.size()) - s;
        try {
          b.Delete(start, count);
          // Reached only when Delete did not throw, so a range that does not fit must not get
          // here.
          Check(fits);
          model.erase(s, c);
        } catch (const CXDException& e) {
          Check(!fits && e.hr == E_INVALIDARG);
        }
        break;
      }
      case 5: {
        int index = static_cast<int8_t>(in.Byte());
        b.Truncate(index);
        size_t i = index < 0 ? 0 : static_cast<size_t>(index);
        // Truncating beyond the end must not lengthen the text.
        if (i < model.size()) model.resize(i);
        break;
      }
      case 6:
        b.TrimLeft();
        while (!model.empty() && IsSpace(model.front())) model.erase(0, 1);
        break;
      case 7:
        b.TrimRight();
        while (!model.empty() && IsSpace(model.back())) model.pop_back();
        break;
      case 8: {
        std::u16string pattern = in.Text(), replacement = in.Text();
        int count = b.ReplaceAll(pattern.c_str(), replacement.c_str());
        int expected = 0;
        // An empty pattern must replace nothing and return 0. Otherwise the search resumes behind
        // the inserted text, so "a" replaced by "aa" in "aa" gives "aaaa" and a count of 2.
        if (!pattern.empty()) {
          for (size_t at = model.find(pattern); at != std::u16string::npos;
               at = model.find(pattern, at + replacement.size())) {
            model.replace(at, pattern.size(), replacement);
            ++expected;
          }
        }
        Check(count == expected);
        break;
      }
      case 9:
        b.ToLower();
        for (char16_t& c : model)
          if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        break;
      case 10: {
        std::u16string t = in.Text();
        int r = b.Compare(t.c_str());
        int expected = model == t ? 0 : (model < t ? -1 : 1);
        Check(r == expected);
        break;
      }
      case 11: {
        int i = static_cast<int8_t>(in.Byte());
        try {
          char16_t c = b.CharAt(i);
          // The index equal to the length is valid and reads the terminator.
          Check(i >= 0 && i <= static_cast<int>(model.size()) && c == (i == static_cast<int>(model.size()) ? 0 : model[i]));
        } catch (const CXDException& e) {
          Check((i < 0 || i > static_cast<int>(model.size())) && e.hr == E_INVALIDARG);
        }
        break;
      }
    }
    Check(b.Text() && model == b.Text());
    // Strictly greater, because the terminator needs a place as well.
    Check(b.Capacity() > model.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  try {
    Run(in);
  } catch (const CXDException& e) {
    Check(e.hr == E_OUTOFMEMORY);  // only the bound may refuse a request
  }
  return 0;
}
