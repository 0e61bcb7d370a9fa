// The COM objects that filters receive for parts, and the streams of their content.
//
// A part object is a view of a shared PartRecord: every GetStream is a fresh read stream at
// position 0 over the content as it stands; a write stream commits its bytes to the part only
// when it is closed (a page's new markup replaces the old at that moment); a part without a
// ticket answers HRESULT_FROM_WIN32(ERROR_NOT_FOUND).
#pragma once

#include "part_record.h"

#include <win/xps_parts.h>

#include <memory>

namespace xpspipe {

class Job;

// The pipeline's own view of its part objects, by which a part handed back by a filter
// (SetPagePart, SetPrintTicket, Send...) is recognised.
struct IHostPart : IUnknown {
  virtual PartRecord* STDMETHODCALLTYPE Record() = 0;
  virtual Job* STDMETHODCALLTYPE OwnerJob() = 0;

 protected:
  ~IHostPart() = default;
};

VLDR_DEFINE_GUID(IID_IHostPart, 0x6E1C0F52, 0x3B7A, 0x4C1D, 0x9A, 0x47, 0x58, 0x21, 0xD0, 0x3E, 0x91, 0xB4);

// A new object for the record, queried for iid.
HRESULT WrapPart(const std::shared_ptr<Job>& job, const PartRef& record, REFIID iid, void** out);
// The record behind a part object of this job, or null for anything else.
PartRef UnwrapPart(IUnknown* part, const Job* job);

// A read stream over a snapshot of content (position 0).
IPrintReadStream* NewReadStream(const std::shared_ptr<Job>& job, Content content);
// A read stream over bytes in memory (the user's ticket).
IPrintReadStream* NewMemoryReadStream(std::shared_ptr<const std::vector<uint8_t>> bytes);
// A write stream whose bytes become the record's content when it is closed. The record's count
// of open write streams must already include it.
IPrintWriteStream* NewWriteStream(const std::shared_ptr<Job>& job, const PartRef& record);

// A sequential reader of content, for the package writer.
class ContentReader {
 public:
  ContentReader(Job& job, Content content);
  ~ContentReader();
  // Up to count bytes; 0 at the end; -1 on a read error.
  int64_t Read(void* buffer, uint64_t count);
  // Why the last Read gave -1 (see ZipInput::Reader::Failure).
  std::string Failure() const;
  uint64_t Size() const { return content_.Size(); }

 private:
  Job& job_;
  Content content_;
  std::unique_ptr<class ZipReaderHolder> zip_;
  size_t extent_ = 0;
  uint64_t extentPos_ = 0;
};

}  // namespace xpspipe

