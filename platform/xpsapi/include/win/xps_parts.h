// The parts of an XPS document as the pipeline hands them to a filter: the document, the
// sequence, the documents, the pages, print tickets and the resources a page needs.
//
// Every part has a name (its URI inside the package) and a read stream of its content. A
// sequence, a document or a page can carry one print ticket part; GetPrintTicket answers
// HRESULT_FROM_WIN32(ERROR_NOT_FOUND) (0x80070490) for a part without one. A page lists the
// resource parts it needs (fonts, images, colour profiles, resource dictionaries); its markup is
// replaced by what is written into the stream of GetWriteStream once that stream is closed.
#pragma once

#include <win/print_streams.h>

enum EXpsCompressionOptions : LONG {
  Compression_NotCompressed = 0,
  Compression_Normal = 1,
  Compression_Small = 2,
  Compression_Fast = 3,
};

enum EXpsFontOptions : LONG {
  Font_Normal = 0,
  Font_Obfusticate = 1,
};

struct IPartBase : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetUri(BSTR* uri) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream** stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPartCompression(EXpsCompressionOptions* compression) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPartCompression(EXpsCompressionOptions compression) = 0;

 protected:
  ~IPartBase() = default;
};
VLDR_DECLARE_IID(IPartBase, 0x36D51E28, 0x369E, 0x43BA, 0xA6, 0x66, 0x95, 0x40, 0xC6, 0x2C, 0x3F, 0x58)

struct IPartPrintTicket : IPartBase {
 protected:
  ~IPartPrintTicket() = default;
};
VLDR_DECLARE_IID(IPartPrintTicket, 0x4A0F50F6, 0xF9A2, 0x41F0, 0x99, 0xE7, 0x5A, 0xE9, 0x55, 0xBE, 0x8E, 0x9E)

struct IPartResourceDictionary : IPartBase {
 protected:
  ~IPartResourceDictionary() = default;
};
VLDR_DECLARE_IID(IPartResourceDictionary, 0x16CFCE6D, 0xE744, 0x4FB3, 0xB4, 0x74, 0xF1, 0xD5, 0x4F, 0x02, 0x4A, 0x01)

// A font part. SetFontOptions(Font_Obfusticate) asks the package writer to obfuscate the plain
// font bytes written into the part, with the key taken from the GUID in the part's name.
struct IPartFont : IPartBase {
  virtual HRESULT STDMETHODCALLTYPE GetFontProperties(BSTR* contentType, EXpsFontOptions* options) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFontContent(BSTR contentType) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFontOptions(EXpsFontOptions options) = 0;

 protected:
  ~IPartFont() = default;
};
VLDR_DECLARE_IID(IPartFont, 0xE07FE0AB, 0x1124, 0x43D0, 0xA8, 0x65, 0xE8, 0xFF, 0xB6, 0xA3, 0xEA, 0x82)

struct IPartImage : IPartBase {
  virtual HRESULT STDMETHODCALLTYPE GetImageProperties(BSTR* contentType) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetImageContent(BSTR contentType) = 0;

 protected:
  ~IPartImage() = default;
};
VLDR_DECLARE_IID(IPartImage, 0x725F2E3C, 0x401A, 0x4705, 0x9D, 0xE0, 0xFE, 0x6F, 0x13, 0x53, 0xB8, 0x7F)

struct IPartColorProfile : IPartBase {
 protected:
  ~IPartColorProfile() = default;
};
VLDR_DECLARE_IID(IPartColorProfile, 0x63CCA95B, 0x7D18, 0x4762, 0xB1, 0x5E, 0x98, 0x65, 0x8A, 0xA5, 0x42, 0x40)

struct IPartThumbnail : IPartBase {
  virtual HRESULT STDMETHODCALLTYPE GetThumbnailProperties(BSTR* contentType) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetThumbnailContent(BSTR contentType) = 0;

 protected:
  ~IPartThumbnail() = default;
};
VLDR_DECLARE_IID(IPartThumbnail, 0x027ED1C9, 0xBA39, 0x4CC5, 0xAA, 0x55, 0x7E, 0xC3, 0xA0, 0xDE, 0x17, 0x1A)

// Walks the resource parts of a page: Reset, then Current and Next until IsDone.
struct IXpsPartIterator : IUnknown {
  virtual void STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Current(BSTR* uri, IUnknown** part) = 0;
  virtual BOOL STDMETHODCALLTYPE IsDone() = 0;
  virtual void STDMETHODCALLTYPE Next() = 0;

 protected:
  ~IXpsPartIterator() = default;
};
VLDR_DECLARE_IID(IXpsPartIterator, 0x0021D3CD, 0xAF6F, 0x42AB, 0x99, 0x99, 0x14, 0xBC, 0x82, 0xA6, 0x2D, 0x2E)

struct IXpsDocument : IPartBase {
  virtual HRESULT STDMETHODCALLTYPE GetThumbnail(IPartThumbnail** thumbnail) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetThumbnail(IPartThumbnail* thumbnail) = 0;

 protected:
  ~IXpsDocument() = default;
};
VLDR_DECLARE_IID(IXpsDocument, 0xE8D907DB, 0x62A9, 0x4A95, 0xAB, 0xE7, 0xE0, 0x17, 0x63, 0xDD, 0x30, 0xF8)

struct IFixedDocumentSequence : IPartBase {
  virtual HRESULT STDMETHODCALLTYPE GetPrintTicket(IPartPrintTicket** ticket) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPrintTicket(IPartPrintTicket* ticket) = 0;

 protected:
  ~IFixedDocumentSequence() = default;
};
VLDR_DECLARE_IID(IFixedDocumentSequence, 0x8028D181, 0x2C32, 0x4249, 0x84, 0x93, 0x1B, 0xFB, 0x22, 0x04, 0x55, 0x74)

struct IFixedDocument : IPartBase {
  virtual HRESULT STDMETHODCALLTYPE GetPrintTicket(IPartPrintTicket** ticket) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPrintTicket(IPartPrintTicket* ticket) = 0;

 protected:
  ~IFixedDocument() = default;
};
VLDR_DECLARE_IID(IFixedDocument, 0xF222CA9F, 0x9968, 0x4DB9, 0x81, 0xBD, 0xAB, 0xAE, 0xBF, 0x15, 0xF9, 0x3F)

struct IFixedPage : IPartBase {
  virtual HRESULT STDMETHODCALLTYPE GetPrintTicket(IPartPrintTicket** ticket) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPagePart(LPCWSTR uri, IUnknown** part) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetWriteStream(IPrintWriteStream** stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPrintTicket(IPartPrintTicket* ticket) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPagePart(IUnknown* part) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeleteResource(LPCWSTR uri) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetXpsPartIterator(IXpsPartIterator** iterator) = 0;

 protected:
  ~IFixedPage() = default;
};
VLDR_DECLARE_IID(IFixedPage, 0x3D9F6448, 0x7E95, 0x4CB5, 0x94, 0xFB, 0x01, 0x80, 0xC2, 0x88, 0x3A, 0x57)

// The previous filter's side of a connection: parts in document order; S_OK with a null part
// after the last one.
struct IXpsDocumentProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetXpsPart(IUnknown** part) = 0;

 protected:
  ~IXpsDocumentProvider() = default;
};
VLDR_DECLARE_IID(IXpsDocumentProvider, 0xB8CF8530, 0x5562, 0x47C4, 0xAB, 0x67, 0xB1, 0xF6, 0x9E, 0xCF, 0x96, 0x1E)

// The next filter's side: parts are sent in document order; GetNewEmptyPart makes a part of the
// asked kind and hands out the stream its content is written into.
struct IXpsDocumentConsumer : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SendXpsUnknown(IUnknown* unknown) = 0;
  virtual HRESULT STDMETHODCALLTYPE SendXpsDocument(IXpsDocument* document) = 0;
  virtual HRESULT STDMETHODCALLTYPE SendFixedDocumentSequence(IFixedDocumentSequence* sequence) = 0;
  virtual HRESULT STDMETHODCALLTYPE SendFixedDocument(IFixedDocument* document) = 0;
  virtual HRESULT STDMETHODCALLTYPE SendFixedPage(IFixedPage* page) = 0;
  virtual HRESULT STDMETHODCALLTYPE CloseSender() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetNewEmptyPart(LPCWSTR uri, REFIID iid, void** part,
                                                   IPrintWriteStream** stream) = 0;

 protected:
  ~IXpsDocumentConsumer() = default;
};
VLDR_DECLARE_IID(IXpsDocumentConsumer, 0x4368D8A2, 0x4181, 0x4A9F, 0xB2, 0x95, 0x3D, 0x9A, 0x38, 0xBB, 0x9B, 0xA0)
