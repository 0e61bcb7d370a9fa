// The print-ticket levels of a job: loading, deriving, merging and the feature check.
#include "filter/print_ticket_levels.h"

#include "core/xd_exception.h"
#include "parts/load_xml_dom.h"
#include "parts/read_only_stream_adapter.h"
#include "parts/sequential_stream_adapter.h"
#include "ticket/merge_print_ticket.h"
#include "ticket/print_ticket_reader.h"

#include <algorithm>
#include <new>

namespace xpsfw {
namespace {

constexpr HRESULT kNoTicket = HRESULT_FROM_WIN32(1168);  // ERROR_NOT_FOUND: the part has none

HRESULT NewDom(IXMLDOMDocument2** dom) {
  return CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument2,
                          reinterpret_cast<void**>(dom));
}

// load() with the stream in a VARIANT; VARIANT_TRUE is required.
HRESULT LoadDom(IXMLDOMDocument2* dom, IUnknown* source) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = source;  // borrowed: not cleared
  VARIANT_BOOL ok = VARIANT_FALSE;
  HRESULT hr = dom->load(v, &ok);
  if (FAILED(hr)) return hr;
  return ok == VARIANT_TRUE ? S_OK : E_FAIL;
}

// The level a scope's check records: 1 page, 2 document, 3 job; 0 for another scope.
int CheckLevelOf(int scope) {
  return scope >= kScopePage && scope <= kScopeJob ? scope + 1 : 0;
}

HRESULT GuardedMerge(IStream* base, IStream* delta, int scope, IStream* result) {
  try {
    ComBstr errorText;  // parse errors are not reported anywhere
    return MergePrintTicket(base, delta, scope, result, errorText.Put());
  } catch (const CXDException& e) {
    return e.hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Tickets up to this size are kept with their merge; a larger one (a full driver ticket is tens
// of kilobytes) is merged every time, so that the kept documents stay small.
constexpr size_t kMaxKeptTicketBytes = 256 * 1024;

// The bytes of a part's ticket, the key of a kept merge; false when the stream cannot be read or
// holds more than kMaxKeptTicketBytes (the ticket then takes the merge as it stands).
bool ReadTicketBytes(IPartPrintTicket* ticket, std::string* bytes) {
  win::ComPtr<IPrintReadStream> stream;
  if (FAILED(ticket->GetStream(stream.Put())) || !stream) return false;
  bytes->clear();
  char chunk[16384];
  try {
    for (;;) {
      ULONG read = 0;
      BOOL end = FALSE;
      if (FAILED(stream->ReadBytes(chunk, sizeof chunk, &read, &end))) return false;
      if (read > sizeof chunk) return false;
      bytes->append(chunk, read);
      if (bytes->size() > kMaxKeptTicketBytes) return false;
      if (end || read == 0) return true;
    }
  } catch (const std::bad_alloc&) {
    return false;  // no key: the ticket is merged as it stands
  }
}

// A stream holding the ticket's bytes, from which both of its documents are loaded.
HRESULT StreamOfBytes(const std::string& bytes, win::ComPtr<IStream>* stream) {
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream->Put());
  if (FAILED(hr)) return hr;
  ULONG written = 0;
  if (FAILED(hr = (*stream)->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written))) return hr;
  return written == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
}

}  // namespace

HRESULT PrintTicketLevels::LoadUserTicket(IPrintReadStream* stream, BSTR printerName) {
  if (!stream) return E_POINTER;
  if (SysStringLen(printerName) == 0) return E_INVALIDARG;
  win::ComPtr<IStream> adapter;
  try {
    adapter.Attach(NewComObject<ReadOnlyStreamAdapter>(stream));
  } catch (const CXDException& e) {
    return e.hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // The user's ticket reaches no merge before it is loaded: its size is checked here.
  uint64_t size = 0;
  if (!Ticket_WithinLimit(adapter.Get(), "user", &size)) return E_FAIL;
  return LoadBaseTicket(adapter.Get());
}

HRESULT PrintTicketLevels::LoadBaseTicket(IStream* stream) {
  if (!stream) return E_POINTER;
  userTicket_.Reset();
  ResetLevels(kScopeJob);
  recentMerges_.clear();
  return LoadTicketFromStream(stream, userTicket_.Put());
}

HRESULT PrintTicketLevels::LoadTicketFromStream(IStream* stream, IXMLDOMDocument2** dom) {
  if (!stream || !dom) return E_POINTER;
  *dom = nullptr;
  Dom fresh;
  HRESULT hr = NewDom(fresh.Put());
  if (FAILED(hr)) return hr;
  LARGE_INTEGER start = {};
  hr = stream->Seek(start, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  hr = LoadDom(fresh.Get(), stream);
  if (FAILED(hr)) return hr;
  *dom = fresh.Detach();
  return S_OK;
}

HRESULT PrintTicketLevels::LoadTicketFromUnknown(IUnknown* object, IXMLDOMDocument2** dom) {
  if (!object || !dom) return E_POINTER;
  *dom = nullptr;
  win::ComPtr<IStream> stream;
  HRESULT hr = object->QueryInterface(IID_IStream, stream.PutVoid());
  if (FAILED(hr)) return hr;
  return LoadTicketFromStream(stream.Get(), dom);
}

PrintTicketLevels::Dom* PrintTicketLevels::LevelOf(int scope) {
  switch (scope) {
    case kScopePage: return &pageTicket_;
    case kScopeDocument: return &documentTicket_;
    case kScopeJob: return &jobTicket_;
    default: return nullptr;
  }
}

PrintTicketLevels::Dom* PrintTicketLevels::ParentOf(int scope) {
  switch (scope) {
    case kScopePage: return &documentTicket_;
    case kScopeDocument: return &jobTicket_;
    case kScopeJob: return &userTicket_;
    default: return nullptr;
  }
}

PrintTicketLevels::Dom* PrintTicketLevels::OwnTicketOf(int scope) {
  switch (scope) {
    case kScopePage: return &pageOwnTicket_;
    case kScopeDocument: return &documentOwnTicket_;
    case kScopeJob: return &jobOwnTicket_;
    default: return nullptr;
  }
}

// A copy is a new document loaded from the level above read as a stream (the DOM answers IStream
// with its XML text), so the two levels never share nodes.
HRESULT PrintTicketLevels::CopyLevel(const Dom& from, Dom* to) {
  Dom copy;
  HRESULT hr = LoadTicketFromUnknown(from.Get(), copy.Put());
  if (FAILED(hr)) return hr;
  *to = std::move(copy);
  return S_OK;
}

HRESULT PrintTicketLevels::EnsureLevels(int scope) {
  if (!userTicket_) return E_PENDING;
  HRESULT hr = S_OK;
  if (scope <= kScopeJob && !jobTicket_ && FAILED(hr = CopyLevel(userTicket_, &jobTicket_))) return hr;
  if (scope < kScopeJob && !documentTicket_ && FAILED(hr = CopyLevel(jobTicket_, &documentTicket_)))
    return hr;
  if (scope == kScopePage && !pageTicket_ && FAILED(hr = CopyLevel(documentTicket_, &pageTicket_)))
    return hr;
  return S_OK;
}

void PrintTicketLevels::ResetLevels(int scope) {
  if (scope >= kScopePage) pageTicket_.Reset();
  if (scope > kScopePage) documentTicket_.Reset();
  if (scope > kScopeDocument) jobTicket_.Reset();
}

template <typename Part>
HRESULT PrintTicketLevels::ProcessPart(int scope, Part* part) {
  if (!part) return E_POINTER;
  win::ComPtr<IPartPrintTicket> ticket;
  HRESULT hr = part->GetPrintTicket(ticket.Put());
  if (hr == kNoTicket) {
    // A part without a ticket: its level (and those below) are derived again from above.
    ResetLevels(scope);
    return EnsureLevels(scope);
  }
  if (FAILED(hr)) return hr;
  if (!ticket) return E_POINTER;
  std::string bytes;
  if (!ReadTicketBytes(ticket.Get(), &bytes)) {
    // A ticket too large to keep: loaded and merged from the part.
    Dom own;
    hr = LoadXmlDomFromPart(ticket.Get(), own.Put());
    if (FAILED(hr)) return hr;
    *OwnTicketOf(scope) = std::move(own);
    return MergePartTicket(scope, ticket.Get());
  }
  if (TakeKeptMerge(scope, bytes)) return S_OK;
  // The bytes read for the key serve both documents: the own ticket as it stands (white space
  // kept, as for any part loaded whole) and the delta of the merge.
  win::ComPtr<IStream> stream;
  Dom own, delta;
  LARGE_INTEGER start = {};
  if (FAILED(hr = StreamOfBytes(bytes, &stream)) || FAILED(hr = NewDom(own.Put())) ||
      FAILED(hr = own->put_preserveWhiteSpace(VARIANT_TRUE)) ||
      FAILED(hr = stream->Seek(start, STREAM_SEEK_SET, nullptr)) || FAILED(hr = LoadDom(own.Get(), stream.Get())))
    return hr;
  *OwnTicketOf(scope) = std::move(own);
  if (FAILED(hr = LoadTicketFromStream(stream.Get(), delta.Put())) || FAILED(hr = MergeOntoParent(scope, delta.Get())))
    return hr;
  KeepMerge(scope, std::move(bytes));
  return S_OK;
}

bool PrintTicketLevels::TakeKeptMerge(int scope, const std::string& ticket) {
  const Dom& parent = *ParentOf(scope);
  if (!parent) return false;
  auto kept = std::find_if(recentMerges_.begin(), recentMerges_.end(), [&](const KeptMerge& k) {
    return k.scope == scope && k.parent.Get() == parent.Get() && k.ticket == ticket;
  });
  if (kept == recentMerges_.end()) return false;
  *OwnTicketOf(scope) = kept->own;
  *LevelOf(scope) = kept->merged;
  std::rotate(recentMerges_.begin(), kept, kept + 1);
  return true;
}

void PrintTicketLevels::KeepMerge(int scope, std::string ticket) {
  const Dom& parent = *ParentOf(scope);
  const Dom& merged = *LevelOf(scope);
  if (!parent || !merged) return;
  try {
    KeptMerge kept{scope, parent, std::move(ticket), *OwnTicketOf(scope), merged};
    if (recentMerges_.size() >= kRecentMerges) recentMerges_.pop_back();
    recentMerges_.insert(recentMerges_.begin(), std::move(kept));
  } catch (const std::bad_alloc&) {
    // Nothing kept: the next equal ticket is merged again.
  }
}

HRESULT PrintTicketLevels::ProcessJobTicket(IFixedDocumentSequence* sequence) {
  return ProcessPart(kScopeJob, sequence);
}

HRESULT PrintTicketLevels::ProcessDocumentTicket(IFixedDocument* document) {
  return ProcessPart(kScopeDocument, document);
}

HRESULT PrintTicketLevels::ProcessPageTicket(IFixedPage* page) { return ProcessPart(kScopePage, page); }

HRESULT PrintTicketLevels::MergePartTicket(int scope, IPartPrintTicket* ticket) {
  if (!ticket) return E_POINTER;
  Dom delta;
  HRESULT hr = NewDom(delta.Put());
  if (FAILED(hr)) return hr;
  win::ComPtr<IPrintReadStream> stream;
  hr = ticket->GetStream(stream.Put());
  if (FAILED(hr)) return hr;
  win::ComPtr<ISequentialStream> adapter;
  hr = NewSequentialStreamAdapter(stream.Get(), adapter.Put());
  if (FAILED(hr)) return hr;
  hr = LoadDom(delta.Get(), adapter.Get());
  if (FAILED(hr)) return hr;
  return MergeOntoParent(scope, delta.Get());
}

HRESULT PrintTicketLevels::MergeOntoParent(int scope, IXMLDOMDocument2* delta) {
  Dom* parent = ParentOf(scope);
  if (!parent) return E_INVALIDARG;
  if (!*parent) return E_PENDING;
  Dom merged;
  HRESULT hr = MergeTickets(scope, delta, parent->Get(), merged.Put());
  if (FAILED(hr)) return hr;
  // The levels below keep what they hold; the part loop refreshes them as their parts arrive.
  *LevelOf(scope) = std::move(merged);
  return S_OK;
}

HRESULT PrintTicketLevels::MergeTickets(int scope, IXMLDOMDocument2* delta, IXMLDOMDocument2* parent,
                                        IXMLDOMDocument2** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!delta || !parent) return E_POINTER;
  win::ComPtr<IStream> merged;
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, merged.Put());
  if (FAILED(hr)) return hr;
  win::ComPtr<IStream> base;
  win::ComPtr<IStream> change;
  if (FAILED(hr = parent->QueryInterface(IID_IStream, base.PutVoid()))) return hr;
  if (FAILED(hr = delta->QueryInterface(IID_IStream, change.PutVoid()))) return hr;
  hr = GuardedMerge(base.Get(), change.Get(), scope, merged.Get());
  if (FAILED(hr)) return hr;
  return LoadTicketFromStream(merged.Get(), result);
}

HRESULT PrintTicketLevels::GetTicket(int scope, IXMLDOMDocument2** dom) {
  if (!dom) return E_POINTER;
  *dom = nullptr;
  Dom* level = LevelOf(scope);
  if (!level) return E_FAIL;
  HRESULT hr = EnsureLevels(scope);
  if (FAILED(hr)) return hr;
  if (!*level) return E_FAIL;
  return level->CopyTo(dom);
}

HRESULT PrintTicketLevels::CheckPartFeature(const char16_t* feature, int scope, int* found) {
  if (!feature || !*feature) return S_OK;
  int level = CheckLevelOf(scope);
  HRESULT hr = S_OK;
  if (level == 0) {
    hr = E_INVALIDARG;
  } else if (level >= recordedLevel_) {
    const Dom& own = *OwnTicketOf(scope);
    if (own) {
      PrintTicketReader reader(own.Get());
      if (reader.ProbeFeature(feature) == S_OK) recordedLevel_ = level;
    }
  }
  if (found) *found = recordedLevel_ != 0 ? 1 : 0;
  return hr;
}

}  // namespace xpsfw
