// The memory stream of CreateStreamOnHGlobal: an IStream over a global memory block that grows
// as it is written. Clones share the block and keep their own position; the block is freed with
// the last stream when the creator asked for it.
#include <win/com.h>
#include <win/memory.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace {
// Identifies the layer's memory stream to GetHGlobalFromStream; never handed out otherwise.
VLDR_DEFINE_GUID(kIidMemoryStream, 0x5B0C9E31, 0x7A7E, 0x4C35, 0x9C, 0x41, 0x1E, 0x8A, 0x3D, 0x52,
                 0x60, 0x17);

// Bounds the content, not the position: Seek may go further, and a Write there then fails.
constexpr uint64_t kMaxStreamBytes = 0x7FFF0000u;

// The block and the content size shared by a stream and its clones.
struct SharedBlock {
  // Guards the fields below and also the position of each stream on this block, so calls on a
  // stream and its clones take turns.
  std::mutex lock;
  HGLOBAL block = nullptr;
  // Stays at or below capacity: Write and SetSize call Reserve before they raise it.
  uint32_t size = 0;
  uint32_t capacity = 0;
  bool deleteOnRelease = false;

  // Runs when the last stream drops its shared_ptr, so no stream can still be using the block.
  ~SharedBlock() {
    if (deleteOnRelease && block) GlobalFree(block);
  }

  // Makes room for `bytes` of content (the capacity at least doubles); zero-fills the new room.
  bool Reserve(uint32_t bytes) {
    if (bytes <= capacity) return true;
    // With capacity 256, a need of 300 gives 512; a new block asked for 10 bytes gets 256. The
    // doubling is done in 64 bits so it cannot wrap, and callers have already checked `bytes`
    // against the limit.
    uint32_t grown = static_cast<uint32_t>(std::min<uint64_t>(
        kMaxStreamBytes, std::max<uint64_t>(bytes, std::max<uint64_t>(256, uint64_t{capacity} * 2))));
    HGLOBAL moved = GlobalReAlloc(block, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!moved) return false;
    // The handle may differ after growth, so the new one is stored; on failure the old handle and
    // capacity stay in place.
    block = moved;
    capacity = grown;
    return true;
  }
};

// Access to the block's bytes for the length of one call.
class BlockView {
 public:
  // The pointer holds good only while the view lives. End the view before calling Reserve, which
  // may move the block.
  explicit BlockView(HGLOBAL block) : block_(block), data_(static_cast<BYTE*>(GlobalLock(block))) {}
  ~BlockView() { GlobalUnlock(block_); }
  BlockView(const BlockView&) = delete;
  BlockView& operator=(const BlockView&) = delete;
  BYTE* data() const { return data_; }

 private:
  HGLOBAL block_;
  BYTE* data_;
};

class MemoryStream final : public IStream {
 public:
  MemoryStream(std::shared_ptr<SharedBlock> shared, uint64_t position)
      : shared_(std::move(shared)), position_(position) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // The interfaces form a single inheritance chain, so one pointer answers all of them. The
    // private identifier lets GetHGlobalFromStream recognize this class.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ISequentialStream) ||
        IsEqualGUID(iid, IID_IStream) || IsEqualGUID(iid, kIidMemoryStream)) {
      *out = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The result is kept in a local because refs_ is gone once the object deletes itself.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> g(shared_->lock);
    ULONG n = 0;
    // Guards the unsigned subtraction: at or past the end nothing is read, and the call still
    // succeeds. With size 10, position 8 and count 5, n is 2.
    if (position_ < shared_->size)
      n = static_cast<ULONG>(std::min<uint64_t>(count, shared_->size - position_));
    if (n) {
      BlockView view(shared_->block);
      std::memcpy(buffer, view.data() + position_, n);
    }
    position_ += n;
    if (read) *read = n;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG count, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    // An empty write changes nothing, even when the position lies past the end.
    if (count == 0) return S_OK;
    std::lock_guard<std::mutex> g(shared_->lock);
    // Seek keeps the position within 32 bits, so this 64-bit sum cannot wrap.
    uint64_t end = position_ + count;
    if (end > kMaxStreamBytes) return STG_E_MEDIUMFULL;
    // Must come before the view, since it may move the block. A failure leaves size and position
    // as they were.
    if (!shared_->Reserve(static_cast<uint32_t>(end))) return E_OUTOFMEMORY;
    {
      BlockView view(shared_->block);
      // Fills the gap left by a seek past the end: size 10, position 20 and 5 bytes written give
      // zeros at 10 to 19 and a size of 25. Reserve clears only new room, so old bytes from before
      // a shrink may lie here.
      if (position_ > shared_->size)
        std::memset(view.data() + shared_->size, 0, static_cast<size_t>(position_ - shared_->size));
      std::memcpy(view.data() + position_, buffer, count);
    }
    position_ = end;
    // Overwriting in the middle must not shorten the content.
    shared_->size = std::max(shared_->size, static_cast<uint32_t>(end));
    if (written) *written = count;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    std::lock_guard<std::mutex> g(shared_->lock);
    int64_t base;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<int64_t>(position_); break;
      // Moves may be negative: from the end of 100 bytes, -30 gives position 70. A target past the
      // end allocates nothing until something is written there.
      case STREAM_SEEK_END: base = shared_->size; break;
      default: return STG_E_INVALIDFUNCTION;
    }
    int64_t target = base + move.QuadPart;
    if ((move.QuadPart > 0 && target < base) || target < 0 || target > int64_t{0xFFFFFFFF})
      return STG_E_INVALIDFUNCTION;
    position_ = static_cast<uint64_t>(target);
    if (newPosition) newPosition->QuadPart = position_;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override {
    if (newSize.QuadPart > kMaxStreamBytes) return STG_E_MEDIUMFULL;
    std::lock_guard<std::mutex> g(shared_->lock);
    auto bytes = static_cast<uint32_t>(newSize.QuadPart);
    if (!shared_->Reserve(bytes)) return E_OUTOFMEMORY;
    // Shrinking keeps the capacity and the old bytes, so growing clears them again: going from 100
    // to 40 and back to 100 leaves zeros at 40 to 99. The position does not move.
    if (bytes > shared_->size) {
      BlockView view(shared_->block);
      std::memset(view.data() + shared_->size, 0, bytes - shared_->size);
    }
    shared_->size = bytes;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                   ULARGE_INTEGER* written) override {
    if (read) read->QuadPart = 0;
    if (written) written->QuadPart = 0;
    if (!target) return STG_E_INVALIDPOINTER;
    BYTE chunk[4096];
    uint64_t left = count.QuadPart, totalRead = 0, totalWritten = 0;
    HRESULT hr = S_OK;
    // The lock is taken inside Read for each chunk and not held across the loop. The target may be
    // a clone sharing that lock, and holding it here would deadlock in its Write.
    while (left > 0) {
      ULONG got = 0, put = 0;
      // A count of 10000 is read as 4096, 4096 and 1808 bytes.
      hr = Read(chunk, static_cast<ULONG>(std::min<uint64_t>(left, sizeof chunk)), &got);
      // Running out of content early is a success; the totals tell the caller how much was copied.
      if (FAILED(hr) || got == 0) break;
      totalRead += got;
      hr = target->Write(chunk, got, &put);
      // Added before the failure check, so the totals include what a failing write reported.
      totalWritten += put;
      if (FAILED(hr)) break;
      left -= got;
    }
    if (read) read->QuadPart = totalRead;
    if (written) written->QuadPart = totalWritten;
    return FAILED(hr) ? hr : S_OK;
  }

  // Writes land in the shared block at once, so there is nothing to commit, and Revert undoes
  // nothing.
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }

  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    // Both accepted flags give the same result, because the record is zeroed and the name stays
    // null.
    if (flags > STATFLAG_NONAME) return STG_E_INVALIDFLAG;
    std::memset(stat, 0, sizeof *stat);
    std::lock_guard<std::mutex> g(shared_->lock);
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = shared_->size;
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override {
    if (!clone) return STG_E_INVALIDPOINTER;
    // The position is read under the lock. The clone starts there with one reference, owned by the
    // caller, and then moves on its own.
    std::lock_guard<std::mutex> g(shared_->lock);
    *clone = new MemoryStream(shared_, position_);
    return S_OK;
  }

  // Gives the handle as it is now; later growth by any stream on the block may replace it.
  HGLOBAL Block() {
    std::lock_guard<std::mutex> g(shared_->lock);
    return shared_->block;
  }

 private:
  ~MemoryStream() = default;

  std::atomic<ULONG> refs_{1};
  std::shared_ptr<SharedBlock> shared_;
  uint64_t position_;
};
}  // namespace

extern "C" {
HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  auto shared = std::make_shared<SharedBlock>();
  if (block) {
    shared->block = block;
    shared->size = shared->capacity = GlobalSize(block);
    // Size zero fits both an empty block and a dead handle; being able to lock it tells them
    // apart.
    if (shared->size == 0 && !GlobalLock(block)) return E_INVALIDARG;  // not a live block
    if (shared->size == 0) GlobalUnlock(block);
  } else {
    // Starts with no capacity; the first non-empty Write makes room through Reserve.
    shared->block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
    if (!shared->block) return E_OUTOFMEMORY;
  }
  // Set after the checks, so a failed call does not free the caller's block when `shared` goes
  // away.
  shared->deleteOnRelease = deleteOnRelease != FALSE;
  *stream = new MemoryStream(std::move(shared), 0);
  return S_OK;
}

HRESULT WINAPI GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  if (!block) return E_INVALIDARG;
  *block = nullptr;
  if (!stream) return E_INVALIDARG;
  IStream* own = nullptr;
  // Success means the object is a MemoryStream, which the cast below relies on. It also adds a
  // reference, released once the handle is read.
  if (FAILED(stream->QueryInterface(kIidMemoryStream, reinterpret_cast<void**>(&own))))
    return E_INVALIDARG;
  *block = static_cast<MemoryStream*>(own)->Block();
  own->Release();
  return S_OK;
}
}
