// The pipeline's part streams: the read stream of a part's content, the write stream of new
// content, and the factory through which a property of the pipeline hands out a read stream.
//
// A read stream reports its end through the end-of-file flag of ReadBytes; a write stream takes
// bytes until Close, after which its content belongs to the part.
#pragma once

#include <win/com.h>

struct IPrintReadStream : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Seek(LONGLONG offset, DWORD origin, ULONGLONG* newPosition) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadBytes(void* buffer, ULONG count, ULONG* read,
                                             BOOL* endOfFile) = 0;

 protected:
  ~IPrintReadStream() = default;
};
VLDR_DECLARE_IID(IPrintReadStream, 0x4D47A67C, 0x66CC, 0x4430, 0x85, 0x0E, 0xDA, 0xF4, 0x66, 0xFE, 0x5B, 0xC4)

struct IPrintWriteStream : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE WriteBytes(const void* buffer, ULONG count, ULONG* written) = 0;
  virtual void STDMETHODCALLTYPE Close() = 0;

 protected:
  ~IPrintWriteStream() = default;
};
VLDR_DECLARE_IID(IPrintWriteStream, 0x65BB7F1B, 0x371E, 0x4571, 0x8A, 0xC7, 0x91, 0x2F, 0x51, 0x0C, 0x1A, 0x38)

struct IPrintReadStreamFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream** stream) = 0;

 protected:
  ~IPrintReadStreamFactory() = default;
};
VLDR_DECLARE_IID(IPrintReadStreamFactory, 0xACB971E3, 0xDF8D, 0x4FC2, 0xBE, 0xE6, 0x06, 0x09, 0xD1, 0x5F, 0x3C, 0xF9)
