// Part objects, their read and write streams, and the page's resource iterator.
#include "part_objects.h"

#include "com_object.h"
#include "job.h"
#include "part_name.h"

#include <win/error.h>
#include <win/text.h>

#include <algorithm>

namespace xpspipe {

// Wraps the zip reader in a type of its own, defined in this source, which ContentReader holds
// through a pointer.
class ZipReaderHolder {
 public:
  ZipReaderHolder(ZipInput& input, const ZipPart& part) : reader(input, part) {}
  ZipInput::Reader reader;
};

// Chooses where the bytes come from. Written content takes precedence over the stored part;
// content that is neither written nor stored gets no reader and reads as empty. The job is kept by
// reference, so it has to outlive the reader.
ContentReader::ContentReader(Job& job, Content content) : job_(job), content_(std::move(content)) {
  if (!content_.isWritten && content_.stored)
    zip_ = std::make_unique<ZipReaderHolder>(job_.Input(), *content_.stored);
}

// Defined here, where ZipReaderHolder is a complete type, because destroying zip_ needs its
// destructor.
ContentReader::~ContentReader() = default;

// Meaningful after Read has returned -1; it does not record whether a failure happened.
std::string ContentReader::Failure() const {
  if (zip_) return zip_->reader.Failure();
  return "the spool file cannot be read";
}

// Reads forward and may return fewer bytes than asked for: a spool read stops at the end of an
// extent and at 1 MiB. With extents of 10 and 5 bytes, calls for 12 bytes return 10, then 5, then
// 0. Callers therefore loop until 0, the end, or -1, a failure.
int64_t ContentReader::Read(void* buffer, uint64_t count) {
  if (zip_) return zip_->reader.Read(buffer, count);
  if (!content_.isWritten) return 0;
  while (extent_ < content_.written.size()) {
    const SpoolExtent& e = content_.written[extent_];
    uint64_t left = e.size - extentPos_;
    if (left == 0) {
      ++extent_;
      extentPos_ = 0;
      continue;
    }
    uint64_t n = std::min<uint64_t>(left, std::min<uint64_t>(count, 1u << 20));
    // The position moves only after the read succeeded, so a failed call leaves it where it was.
    if (!job_.SpoolFile().ReadAt(e.offset + extentPos_, buffer, static_cast<size_t>(n))) return -1;
    extentPos_ += n;
    return static_cast<int64_t>(n);
  }
  return 0;
}

namespace {

// Uses the explicit length instead of looking for a terminator. The result is null when memory
// runs out, which the callers turn into E_OUTOFMEMORY; otherwise it belongs to whoever receives
// the BSTR.
BSTR AllocUtf8(const std::string& text) {
  std::u16string wide = win::Utf8ToUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// ---- streams -------------------------------------------------------------------------------

class ReadStream final : public IPrintReadStream {
  XPSPIPE_REFCOUNTED
  ReadStream(std::shared_ptr<Job> job, Content content)
      : job_(std::move(job)), content_(std::move(content)), size_(content_.Size()) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return AnswerQuery(static_cast<IPrintReadStream*>(this),
                       IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintReadStream), out);
  }

  HRESULT STDMETHODCALLTYPE Seek(LONGLONG offset, DWORD origin, ULONGLONG* newPosition) override {
    LONGLONG base;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(pos_); break;
      case STREAM_SEEK_END: base = static_cast<LONGLONG>(size_); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    LONGLONG target = base + offset;
    // Positions before the start are refused, but a position past the end is accepted; reads there
    // deliver 0 bytes and report the end.
    if (target < 0) return HRESULT_FROM_WIN32(ERROR_NEGATIVE_SEEK);
    pos_ = static_cast<uint64_t>(target);
    if (newPosition) *newPosition = pos_;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE ReadBytes(void* buffer, ULONG count, ULONG* read, BOOL* endOfFile) override {
    // The results are cleared before the checks, so they are defined on failure too. read is
    // required, while endOfFile may be null.
    if (read) *read = 0;
    if (endOfFile) *endOfFile = FALSE;
    if (!read || (!buffer && count)) return E_POINTER;
    if (count > 0 && pos_ < size_) {
      // Going back means starting over. After reading 100 bytes and seeking to 40, readerPos_ is
      // 100, so a new reader starts at 0 and the loop below discards 40 bytes. A forward seek
      // keeps the reader and discards just the gap.
      if (!reader_ || readerPos_ > pos_) {
        reader_ = std::make_unique<ContentReader>(*job_, content_);
        readerPos_ = 0;
      }
      char scratch[4096];
      while (readerPos_ < pos_) {
        int64_t n = reader_->Read(scratch, std::min<uint64_t>(sizeof scratch, pos_ - readerPos_));
        if (n < 0) return STG_E_READFAULT;
        if (n == 0) break;
        readerPos_ += static_cast<uint64_t>(n);
      }
      ULONG got = 0;
      // The position check fails when the skip above ended early, so bytes from a wrong offset are
      // not handed out. The loop gathers the reader's short reads until the buffer is full or the
      // content ends.
      while (got < count && readerPos_ == pos_ + got) {
        int64_t n = reader_->Read(static_cast<char*>(buffer) + got, count - got);
        // On failure pos_ and *read stay unchanged. If some bytes had already arrived, readerPos_
        // is now past pos_, so the next call starts a new reader and delivers them again.
        if (n < 0) return STG_E_READFAULT;
        if (n == 0) break;
        got += static_cast<ULONG>(n);
        readerPos_ += static_cast<uint64_t>(n);
      }
      pos_ += got;
      *read = got;
    }
    // The end is reported together with the last byte, not by an extra empty read.
    if (endOfFile) *endOfFile = pos_ >= size_ ? TRUE : FALSE;
    return S_OK;
  }

 private:
  std::shared_ptr<Job> job_;
  // Must stay declared before size_, whose initializer asks this member for its size.
  Content content_;
  uint64_t size_;
  uint64_t pos_ = 0;
  std::unique_ptr<ContentReader> reader_;
  // How far reader_ has got. It differs from pos_ after a seek, until the next read that has bytes
  // to deliver.
  uint64_t readerPos_ = 0;
};

// Same contract as ReadStream for bytes held in memory. The vector is shared and const, so several
// streams can use it, and it lives as long as one of them does.
class MemoryReadStream final : public IPrintReadStream {
  XPSPIPE_REFCOUNTED
  explicit MemoryReadStream(std::shared_ptr<const std::vector<uint8_t>> bytes) : bytes_(std::move(bytes)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return AnswerQuery(static_cast<IPrintReadStream*>(this),
                       IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintReadStream), out);
  }
  HRESULT STDMETHODCALLTYPE Seek(LONGLONG offset, DWORD origin, ULONGLONG* newPosition) override {
    // The other origins give a base of 0 or more, so -1 can stand for an unknown origin.
    LONGLONG base = origin == STREAM_SEEK_SET ? 0
                    : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(pos_)
                    : origin == STREAM_SEEK_END ? static_cast<LONGLONG>(bytes_->size())
                                                : -1;
    if (base < 0) return STG_E_INVALIDFUNCTION;
    if (base + offset < 0) return HRESULT_FROM_WIN32(ERROR_NEGATIVE_SEEK);
    pos_ = static_cast<uint64_t>(base + offset);
    if (newPosition) *newPosition = pos_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReadBytes(void* buffer, ULONG count, ULONG* read, BOOL* endOfFile) override {
    if (read) *read = 0;
    if (endOfFile) *endOfFile = FALSE;
    if (!read || (!buffer && count)) return E_POINTER;
    // A seek may have gone past the end. Without the comparison the unsigned subtraction would
    // wrap to a huge count and the copy would run outside the vector.
    uint64_t left = pos_ < bytes_->size() ? bytes_->size() - pos_ : 0;
    ULONG n = static_cast<ULONG>(std::min<uint64_t>(left, count));
    if (n) std::copy_n(bytes_->data() + pos_, n, static_cast<uint8_t*>(buffer));
    pos_ += n;
    *read = n;
    if (endOfFile) *endOfFile = pos_ >= bytes_->size() ? TRUE : FALSE;
    return S_OK;
  }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  uint64_t pos_ = 0;
};

// Collects a part's new content and puts it into the record in one step at Close. Until then the
// record keeps its earlier content, and readers opened meanwhile get that.
class WriteStream final : public IPrintWriteStream {
  XPSPIPE_REFCOUNTED
  static constexpr size_t kFlushBytes = 1u << 20;

  WriteStream(std::shared_ptr<Job> job, PartRef record) : job_(std::move(job)), record_(std::move(record)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return AnswerQuery(static_cast<IPrintWriteStream*>(this),
                       IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintWriteStream), out);
  }

  HRESULT STDMETHODCALLTYPE WriteBytes(const void* buffer, ULONG count, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && count) return E_POINTER;
    if (closed_) return STG_E_REVERTED;
    // Checked before the buffer is taken, so a write that fails here adds no bytes to the part.
    if (HRESULT hr = job_->Faults().Check(FaultPoint::Write); FAILED(hr)) return hr;
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    pending_.insert(pending_.end(), p, p + count);
    // Small writes are gathered until there is at least 1 MiB, which keeps the number of extents
    // and spool writes low. The rest goes out at Close.
    if (pending_.size() >= kFlushBytes && !Flush()) return STG_E_MEDIUMFULL;
    if (written) *written = count;
    return S_OK;
  }

  void STDMETHODCALLTYPE Close() override {
    if (closed_) return;
    // Set before the steps that can fail, so a second Close does nothing and the count below
    // cannot be lowered twice.
    closed_ = true;
    if (FAILED(job_->Faults().Check(FaultPoint::Close))) return;  // the part stays open
    // Close has no result to return. Leaving openWriteStreams raised is how the failure gets
    // through: PackageWriter then refuses the page or reports the part as not closed.
    if (!Flush()) return;
    std::lock_guard<std::mutex> lock(record_->mutex);
    // Content and count change under the same lock, so whoever sees the stream closed also sees
    // the new content. If nothing was written the extents are empty but isWritten is true, so the
    // part becomes empty and does not fall back to its stored bytes.
    record_->content = Content{nullptr, std::move(extents_), true};
    --record_->openWriteStreams;
  }

 private:
  bool Flush() {
    // Avoids an extent of size 0, for example when a stream is closed without a write.
    if (pending_.empty()) return true;
    auto extent = job_->SpoolFile().Append(pending_.data(), pending_.size());
    if (!extent) {
      job_->AddError("cannot write part '" + record_->name + "' into the spool file");
      return false;
    }
    // Extents are kept in write order; read one after the other they make up the part.
    extents_.push_back(*extent);
    pending_.clear();
    return true;
  }

  std::shared_ptr<Job> job_;
  PartRef record_;
  std::vector<uint8_t> pending_;
  std::vector<SpoolExtent> extents_;
  bool closed_ = false;
};

// ---- parts ---------------------------------------------------------------------------------

template <typename I>
class PartObject : public I, public IHostPart {
  XPSPIPE_REFCOUNTED
  PartObject(std::shared_ptr<Job> job, PartRef record) : job_(std::move(job)), record_(std::move(record)) {}
  virtual ~PartObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // Answers the host's own interface, by which UnwrapPart recognises the pipeline's objects and
    // gets back to the record.
    if (out && IsEqualGUID(iid, IID_IHostPart)) {
      *out = static_cast<IHostPart*>(this);
      AddRef();
      return S_OK;
    }
    bool answers = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPartBase) ||
                   IsEqualGUID(iid, KindInterface(record_->kind));
    return AnswerQuery(static_cast<I*>(this), answers, out);
  }

  HRESULT STDMETHODCALLTYPE GetUri(BSTR* uri) override {
    if (!uri) return E_POINTER;
    *uri = AllocUtf8(record_->name);
    return *uri ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream** stream) override {
    if (!stream) return E_POINTER;
    *stream = NewReadStream(job_, record_->ContentSnapshot());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPartCompression(EXpsCompressionOptions* compression) override {
    if (!compression) return E_POINTER;
    std::lock_guard<std::mutex> lock(record_->mutex);
    *compression = record_->compression;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPartCompression(EXpsCompressionOptions compression) override {
    // The range check relies on Compression_NotCompressed being the lowest value and
    // Compression_Fast the highest.
    if (compression < Compression_NotCompressed || compression > Compression_Fast) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->compression = compression;
    return S_OK;
  }

  // A plain pointer without a reference, valid while this object lives. UnwrapPart turns it into a
  // shared one.
  PartRecord* STDMETHODCALLTYPE Record() override { return record_.get(); }
  Job* STDMETHODCALLTYPE OwnerJob() override { return job_.get(); }

 protected:
  HRESULT GetTicket(IPartPrintTicket** ticket) {
    if (!ticket) return E_POINTER;
    *ticket = nullptr;
    if (HRESULT hr = job_->Faults().Check(FaultPoint::TicketRead); FAILED(hr)) return hr;
    PartRef held;
    {
      std::lock_guard<std::mutex> lock(record_->mutex);
      // Copied under the lock and wrapped after it is released. The copy keeps the ticket alive
      // even if SetTicket replaces it in between.
      held = record_->ticket;
    }
    if (!held) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    return WrapPart(job_, held, IID_IPartPrintTicket, reinterpret_cast<void**>(ticket));
  }
  HRESULT SetTicket(IPartPrintTicket* ticket) {
    if (!ticket) return E_POINTER;
    PartRef part = UnwrapPart(ticket, job_.get());
    // UnwrapPart gives nothing for foreign objects and for parts of another job, so a ticket
    // cannot link two jobs.
    if (!part || part->kind != PartKind::PrintTicket) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->ticket = part;
    return S_OK;
  }
  HRESULT GetContentType(BSTR* type) {
    if (!type) return E_POINTER;
    std::lock_guard<std::mutex> lock(record_->mutex);
    std::string t = record_->contentType.empty()
                        ? DefaultContentType(record_->kind, record_->name, record_->obfuscate)
                        : record_->contentType;
    *type = AllocUtf8(t);
    return *type ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT SetContentType(BSTR type) {
    // An empty type is refused because an empty contentType in the record means "use the default".
    if (!type || !*type) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->contentType = win::Utf16ToUtf8(type);
    return S_OK;
  }

  std::shared_ptr<Job> job_;
  PartRef record_;
};

template <typename I>
class TicketedPart final : public PartObject<I> {
 public:
  using PartObject<I>::PartObject;
  // The this-> is needed: the base class depends on I, so the compiler would not look there for an
  // unqualified name.
  HRESULT STDMETHODCALLTYPE GetPrintTicket(IPartPrintTicket** ticket) override { return this->GetTicket(ticket); }
  HRESULT STDMETHODCALLTYPE SetPrintTicket(IPartPrintTicket* ticket) override { return this->SetTicket(ticket); }
};

template <typename I>
class PlainPart final : public PartObject<I> {
 public:
  using PartObject<I>::PartObject;
};

class FontPart final : public PartObject<IPartFont> {
 public:
  using PartObject::PartObject;
  HRESULT STDMETHODCALLTYPE GetFontProperties(BSTR* contentType, EXpsFontOptions* options) override {
    if (!contentType || !options) return E_POINTER;
    // Has to come before the lock below, since GetContentType locks the same mutex and a
    // std::mutex cannot be locked twice by one thread.
    HRESULT hr = GetContentType(contentType);
    std::lock_guard<std::mutex> lock(record_->mutex);
    *options = record_->obfuscate ? Font_Obfusticate : Font_Normal;
    return hr;
  }
  HRESULT STDMETHODCALLTYPE SetFontContent(BSTR contentType) override { return SetContentType(contentType); }
  HRESULT STDMETHODCALLTYPE SetFontOptions(EXpsFontOptions options) override {
    if (options != Font_Normal && options != Font_Obfusticate) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(record_->mutex);
    if (!record_->created) return E_ACCESSDENIED;  // a stored font keeps the bytes it has
    record_->obfuscate = options == Font_Obfusticate;
    return S_OK;
  }
};

class ImagePart final : public PartObject<IPartImage> {
 public:
  using PartObject::PartObject;
  HRESULT STDMETHODCALLTYPE GetImageProperties(BSTR* contentType) override { return GetContentType(contentType); }
  HRESULT STDMETHODCALLTYPE SetImageContent(BSTR contentType) override { return SetContentType(contentType); }
};

class ThumbnailPart final : public PartObject<IPartThumbnail> {
 public:
  using PartObject::PartObject;
  HRESULT STDMETHODCALLTYPE GetThumbnailProperties(BSTR* contentType) override { return GetContentType(contentType); }
  HRESULT STDMETHODCALLTYPE SetThumbnailContent(BSTR contentType) override { return SetContentType(contentType); }
};

class XpsDocumentPart final : public PartObject<IXpsDocument> {
 public:
  using PartObject::PartObject;
  HRESULT STDMETHODCALLTYPE GetThumbnail(IPartThumbnail** thumbnail) override {
    if (!thumbnail) return E_POINTER;
    *thumbnail = nullptr;
    PartRef held;
    {
      std::lock_guard<std::mutex> lock(record_->mutex);
      // Copied under the lock and wrapped outside it, as in GetTicket.
      held = record_->thumbnail;
    }
    if (!held) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    return WrapPart(job_, held, IID_IPartThumbnail, reinterpret_cast<void**>(thumbnail));
  }
  HRESULT STDMETHODCALLTYPE SetThumbnail(IPartThumbnail* thumbnail) override {
    if (!thumbnail) return E_POINTER;
    PartRef part = UnwrapPart(thumbnail, job_.get());
    if (!part || part->kind != PartKind::Thumbnail) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->thumbnail = part;
    return S_OK;
  }
};

// Walks over a copy of the page's resource list, so a filter may add or delete resources during
// the walk without disturbing it. It stands on the first item from the start: the loop is IsDone,
// Current, Next.
class PartIterator final : public IXpsPartIterator {
  XPSPIPE_REFCOUNTED
  PartIterator(std::shared_ptr<Job> job, std::vector<PartRef> parts) : job_(std::move(job)), parts_(std::move(parts)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return AnswerQuery(static_cast<IXpsPartIterator*>(this),
                       IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IXpsPartIterator), out);
  }
  void STDMETHODCALLTYPE Reset() override { index_ = 0; }
  HRESULT STDMETHODCALLTYPE Current(BSTR* uri, IUnknown** part) override {
    if (uri) *uri = nullptr;
    if (part) *part = nullptr;
    if (!uri || !part) return E_POINTER;
    if (index_ >= parts_.size()) return HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS);
    HRESULT hr = WrapPart(job_, parts_[index_], IID_IUnknown, reinterpret_cast<void**>(part));
    if (FAILED(hr)) return hr;
    *uri = AllocUtf8(parts_[index_]->name);
    // Both results or none: the part is released again, so a caller that gets an error has nothing
    // to free.
    if (!*uri) {
      (*part)->Release();
      *part = nullptr;
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  BOOL STDMETHODCALLTYPE IsDone() override { return index_ >= parts_.size() ? TRUE : FALSE; }
  void STDMETHODCALLTYPE Next() override {
    // Stops one past the last item, so extra calls are harmless and IsDone stays true.
    if (index_ < parts_.size()) ++index_;
  }

 private:
  std::shared_ptr<Job> job_;
  std::vector<PartRef> parts_;
  size_t index_ = 0;
};

constexpr LONG kErrorBusy = 170;  // ERROR_BUSY: the page is already being rewritten

// Tickets are left out because they have their own setter, and pages, documents and thumbnails
// because they do not belong in a page's resource list.
bool IsPageResource(PartKind kind) {
  return kind == PartKind::ResourceDictionary || kind == PartKind::Font || kind == PartKind::Image ||
         kind == PartKind::ColorProfile || kind == PartKind::Other;
}

class PagePart final : public PartObject<IFixedPage> {
 public:
  using PartObject::PartObject;

  HRESULT STDMETHODCALLTYPE GetPrintTicket(IPartPrintTicket** ticket) override { return GetTicket(ticket); }
  HRESULT STDMETHODCALLTYPE SetPrintTicket(IPartPrintTicket* ticket) override { return SetTicket(ticket); }

  HRESULT STDMETHODCALLTYPE GetPagePart(LPCWSTR uri, IUnknown** part) override {
    if (part) *part = nullptr;
    if (!uri || !part) return E_POINTER;
    // The uri may be relative to the page. For page "/Documents/1/Pages/1.fpage" the uri
    // "../Resources/f.ttf" finds "/Documents/1/Resources/f.ttf".
    PartRef found = FindResource(uri);
    if (!found) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    return WrapPart(job_, found, IID_IUnknown, reinterpret_cast<void**>(part));
  }

  HRESULT STDMETHODCALLTYPE GetWriteStream(IPrintWriteStream** stream) override {
    if (!stream) return E_POINTER;
    *stream = nullptr;
    {
      std::lock_guard<std::mutex> lock(record_->mutex);
      // Test and increment share one lock, so of two simultaneous callers one gets the stream and
      // the other the busy error. The count goes down again in WriteStream::Close.
      if (record_->openWriteStreams > 0) return HRESULT_FROM_WIN32(kErrorBusy);
      ++record_->openWriteStreams;
    }
    *stream = NewWriteStream(job_, record_);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetPagePart(IUnknown* part) override {
    if (!part) return E_POINTER;
    PartRef resource = UnwrapPart(part, job_.get());
    if (!resource || !IsPageResource(resource->kind)) return E_INVALIDARG;
    std::string key = PartNameKey(resource->name);
    std::lock_guard<std::mutex> lock(record_->mutex);
    for (auto& held : record_->resources) {
      // Keeps one resource per name, compared without regard to case or escapes. A new part under
      // a held name takes the old one's place in the list; two different parts with one name would
      // make PackageWriter::Write fail.
      if (PartNameKey(held->name) == key) {
        held = resource;
        return S_OK;
      }
    }
    record_->resources.push_back(resource);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE DeleteResource(LPCWSTR uri) override {
    if (!uri) return E_POINTER;
    auto name = ResolvePartReference(record_->name, win::Utf16ToUtf8(uri));
    if (!name) return E_INVALIDARG;
    std::string key = PartNameKey(*name);
    std::lock_guard<std::mutex> lock(record_->mutex);
    auto& list = record_->resources;
    auto it = std::find_if(list.begin(), list.end(), [&](const PartRef& r) { return PartNameKey(r->name) == key; });
    if (it == list.end()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    // Removes the link from this page; other pages that hold the same part keep it.
    list.erase(it);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetXpsPartIterator(IXpsPartIterator** iterator) override {
    if (!iterator) return E_POINTER;
    std::vector<PartRef> snapshot;
    {
      std::lock_guard<std::mutex> lock(record_->mutex);
      snapshot = record_->resources;
    }
    *iterator = NewComObject<PartIterator>(job_, std::move(snapshot));
    return S_OK;
  }

 private:
  PartRef FindResource(LPCWSTR uri) {
    auto name = ResolvePartReference(record_->name, win::Utf16ToUtf8(uri));
    // A reference that cannot be resolved counts as not found here, whereas DeleteResource answers
    // it with E_INVALIDARG.
    if (!name) return nullptr;
    std::string key = PartNameKey(*name);
    std::lock_guard<std::mutex> lock(record_->mutex);
    for (const auto& r : record_->resources)
      if (PartNameKey(r->name) == key) return r;
    return nullptr;
  }
};

}  // namespace

// Makes a new object for the record on each call. The class has to match the record's kind,
// because PartObject answers the interface that belongs to that kind with a pointer to its own I.
HRESULT WrapPart(const std::shared_ptr<Job>& job, const PartRef& record, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IUnknown* object = nullptr;
  // Each cast names the part's interface first, as PartObject has a second base, IHostPart, and
  // the conversion to IUnknown should go through the part's interface.
  switch (record->kind) {
    case PartKind::XpsDocument: object = static_cast<IXpsDocument*>(NewComObject<XpsDocumentPart>(job, record)); break;
    case PartKind::Sequence:
      object = static_cast<IFixedDocumentSequence*>(NewComObject<TicketedPart<IFixedDocumentSequence>>(job, record));
      break;
    case PartKind::Document:
      object = static_cast<IFixedDocument*>(NewComObject<TicketedPart<IFixedDocument>>(job, record));
      break;
    case PartKind::Page: object = static_cast<IFixedPage*>(NewComObject<PagePart>(job, record)); break;
    case PartKind::PrintTicket:
      object = static_cast<IPartPrintTicket*>(NewComObject<PlainPart<IPartPrintTicket>>(job, record));
      break;
    case PartKind::ResourceDictionary:
      object = static_cast<IPartResourceDictionary*>(NewComObject<PlainPart<IPartResourceDictionary>>(job, record));
      break;
    case PartKind::Font: object = static_cast<IPartFont*>(NewComObject<FontPart>(job, record)); break;
    case PartKind::Image: object = static_cast<IPartImage*>(NewComObject<ImagePart>(job, record)); break;
    case PartKind::ColorProfile:
      object = static_cast<IPartColorProfile*>(NewComObject<PlainPart<IPartColorProfile>>(job, record));
      break;
    case PartKind::Thumbnail: object = static_cast<IPartThumbnail*>(NewComObject<ThumbnailPart>(job, record)); break;
    case PartKind::Other: object = static_cast<IPartBase*>(NewComObject<PlainPart<IPartBase>>(job, record)); break;
  }
  // The new object starts with one reference. A successful query adds the caller's, and Release
  // drops the first; if the query fails, Release destroys the object.
  HRESULT hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

// The reverse of WrapPart. Gives null for a null pointer, for an object that is not the
// pipeline's, and for a part of another job, so the callers need a single check.
PartRef UnwrapPart(IUnknown* part, const Job* job) {
  if (!part) return nullptr;
  IHostPart* host = nullptr;
  if (FAILED(part->QueryInterface(IID_IHostPart, reinterpret_cast<void**>(&host))) || !host) return nullptr;
  PartRef record;
  // The shared reference is taken before host is released, while the object still keeps the record
  // alive.
  if (host->OwnerJob() == job) record = host->Record()->shared_from_this();
  host->Release();
  return record;
}

// Like the two functions below, hands out an object with one reference that belongs to the caller.
IPrintReadStream* NewReadStream(const std::shared_ptr<Job>& job, Content content) {
  return NewComObject<ReadStream>(job, std::move(content));
}

IPrintReadStream* NewMemoryReadStream(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  return NewComObject<MemoryReadStream>(std::move(bytes));
}

// Does not raise openWriteStreams itself. The caller has to do that first, as GetWriteStream does,
// because Close lowers it.
IPrintWriteStream* NewWriteStream(const std::shared_ptr<Job>& job, const PartRef& record) {
  return NewComObject<WriteStream>(job, record);
}

}  // namespace xpspipe
