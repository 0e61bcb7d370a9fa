// Grouping of zip items into parts, interleaved pieces, and bounded streaming reads.
#include "zip_input.h"

#include "part_name.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace xpspipe {
namespace {

// One zip item that holds a piece of a part; index is its position in the archive.
struct Piece {
  uint64_t number;
  bool last;
  uint64_t index;
  uint64_t size;
};

// "<base>/[n].piece" or "<base>/[n].last.piece" (case-insensitive): the base name and number.
bool SplitPiece(const std::string& item, std::string* base, uint64_t* number, bool* last) {
  // "Pages/1.fpage/[0].piece" gives base "Pages/1.fpage", number 0 and last false. A name that
  // does not fit the pattern returns false, and Group then treats the item as a whole part.
  size_t slash = item.rfind('/');
  if (slash == std::string::npos) return false;
  std::string file = PartNameKey(item.substr(slash + 1));
  if (file.size() < 8 || file[0] != '[') return false;
  size_t close = file.find(']');
  // Rejects empty brackets and allows at most 11 digits, so the number below cannot overflow 64
  // bits.
  if (close == std::string::npos || close == 1 || close > 12) return false;
  uint64_t n = 0;
  for (size_t i = 1; i < close; ++i) {
    if (file[i] < '0' || file[i] > '9') return false;
    n = n * 10 + static_cast<uint64_t>(file[i] - '0');
  }
  std::string rest = file.substr(close + 1);
  if (rest == ".piece") {
    *last = false;
  } else if (rest == ".last.piece") {
    *last = true;
  } else {
    return false;
  }
  *base = item.substr(0, slash);
  *number = n;
  return true;
}

}  // namespace

ZipInput::~ZipInput() {
  // The archive is opened read-only, so it is discarded with nothing to write back.
  if (archive_) zip_discard(archive_);
}

bool ZipInput::Open(const std::string& path, const PackageLimits& limits, std::string* error) {
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive_) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    *error = std::string("cannot open the package as a zip archive: ") + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return false;
  }
  return Group(limits, error);
}

bool ZipInput::OpenBytes(const void* bytes, size_t size, const PackageLimits& limits, std::string* error) {
  zip_error_t ze;
  zip_error_init(&ze);
  // The zero tells libzip not to free the buffer. It is not copied either, so the caller must keep
  // the bytes alive as long as this object reads from them.
  zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &ze);
  if (source) archive_ = zip_open_from_source(source, ZIP_RDONLY, &ze);
  if (!archive_) {
    // A successful open takes over the source, so it is freed here only when the open failed.
    if (source) zip_source_free(source);
    *error = std::string("cannot open the package as a zip archive: ") + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return false;
  }
  zip_error_fini(&ze);
  return Group(limits, error);
}

bool ZipInput::Group(const PackageLimits& limits, std::string* error) {
  zip_int64_t count = zip_get_num_entries(archive_, 0);
  if (count < 0 || static_cast<uint64_t>(count) > limits.maxItems) {
    *error = "the package holds too many zip items";
    return false;
  }
  std::map<std::string, std::pair<std::string, std::vector<Piece>>> pieces;
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    // The limits below rest on the declared sizes, so an entry without one is refused. Reader
    // later holds the actual data to the same sizes.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
      *error = "cannot read the zip directory";
      return false;
    }
    std::string item = st.name;
    if (item.empty() || item.back() == '/') continue;  // folder entries hold no part
    if (st.size > limits.maxPartBytes) {
      *error = "zip item '" + item + "' is larger than the part size limit";
      return false;
    }
    total += st.size;
    if (total > limits.maxPackageBytes) {
      *error = "the package inflates to more than the package size limit";
      return false;
    }
    std::string base;
    uint64_t number = 0;
    bool last = false;
    if (SplitPiece(item, &base, &number, &last)) {
      std::string name = "/" + base;
      // Pieces may appear in any order in the directory, so they are only collected here and
      // checked once every item has been seen.
      auto& entry = pieces[PartNameKey(name)];
      entry.first = name;
      entry.second.push_back({number, last, static_cast<uint64_t>(i), st.size});
      continue;
    }
    std::string name = "/" + item;
    std::string key = PartNameKey(name);
    if (parts_.count(key)) {
      *error = "part name '" + name + "' is used twice in the package";
      return false;
    }
    ZipPart part{name, {static_cast<uint64_t>(i)}, {st.size}, st.size};
    parts_.emplace(key, std::move(part));
  }
  for (auto& [key, entry] : pieces) {
    auto& list = entry.second;
    // This check has to wait until all whole parts are in parts_, because the whole item may come
    // after its pieces.
    if (parts_.count(key)) {
      *error = "part '" + entry.first + "' is stored both whole and as pieces";
      return false;
    }
    std::sort(list.begin(), list.end(), [](const Piece& a, const Piece& b) { return a.number < b.number; });
    ZipPart part{entry.first, {}, {}, 0};
    for (size_t i = 0; i < list.size(); ++i) {
      bool shouldBeLast = i + 1 == list.size();
      // After sorting, each number must equal its position and only the final piece may be marked
      // last. Pieces 0, 1 and 2 (last) pass; 0 and 2 fail at position 1, and so does a repeated 0.
      if (list[i].number != i || list[i].last != shouldBeLast) {
        *error = "the pieces of part '" + entry.first + "' are incomplete or out of order";
        return false;
      }
      part.items.push_back(list[i].index);
      part.itemSizes.push_back(list[i].size);
      part.size += list[i].size;
    }
    // The earlier check covered each piece alone: with a limit of 100, two pieces of 60 pass it
    // but make a part of 120.
    if (part.size > limits.maxPartBytes) {
      *error = "part '" + entry.first + "' is larger than the part size limit";
      return false;
    }
    parts_.emplace(key, std::move(part));
  }
  return true;
}

// The pointer refers into parts_, so it must not outlive this object. An unknown name gives null.
const ZipPart* ZipInput::Find(const std::string& partName) const {
  auto it = parts_.find(PartNameKey(partName));
  return it == parts_.end() ? nullptr : &it->second;
}

bool ZipInput::ReadAll(const ZipPart& part, uint64_t limit, std::vector<uint8_t>* out,
                       std::string* error) {
  // Checked before the buffer is sized, so an oversized part costs no memory.
  if (part.size > limit) {
    *error = "part '" + part.name + "' is too large";
    return false;
  }
  out->resize(part.size);
  Reader reader(*this, part);
  uint64_t got = 0;
  while (got < part.size) {
    // One Read does not cross from one piece to the next, so a part in pieces takes several calls.
    int64_t n = reader.Read(out->data() + got, part.size - got);
    if (n <= 0) break;
    got += static_cast<uint64_t>(n);
  }
  uint8_t extra;
  // The extra one-byte read makes Reader go past the last declared end, where it finds surplus or
  // damaged data. For an empty part, it is the only read, and it must return 0.
  if (got != part.size || reader.Read(&extra, 1) != 0) {
    *error = "part '" + part.name + "' cannot be read: " +
             (reader.Failure().empty() ? std::string("its data is corrupt") : reader.Failure());
    return false;
  }
  return true;
}

ZipInput::Reader::~Reader() {
  // The item is still open if reading stopped partway or failed. Closing it touches the archive
  // shared by all readers, hence the lock.
  if (file_) {
    std::lock_guard<std::mutex> lock(input_.mutex_);
    zip_fclose(static_cast<zip_file_t*>(file_));
  }
}

int64_t ZipInput::Reader::Fail(std::string why) {
  // A failure is final: later calls to Read return -1 at once, and the first reason is kept.
  failed_ = true;
  failure_ = std::move(why);
  return -1;
}

int64_t ZipInput::Reader::Read(void* buffer, uint64_t count) {
  if (failed_) return -1;
  // Readers of one ZipInput share a single libzip archive, which must not be used from two threads
  // at once.
  std::lock_guard<std::mutex> lock(input_.mutex_);
  // The item by its name in the archive, for a part kept in pieces.
  auto item = [&]() -> std::string {
    // The name is looked up through piece_, so errors must be reported before piece_ advances.
    if (part_.items.size() < 2) return "its zip entry";
    const char* name = zip_get_name(input_.archive_, part_.items[piece_], ZIP_FL_ENC_RAW);
    return "its piece '" + std::string(name ? name : "?") + "'";
  };
  while (piece_ < part_.items.size()) {
    if (!file_) {
      file_ = zip_fopen_index(input_.archive_, part_.items[piece_], 0);
      if (!file_) return Fail(item() + " cannot be opened: " + zip_strerror(input_.archive_));
      pieceRead_ = 0;
    }
    uint64_t declared = part_.itemSizes[piece_];
    // Capping at the declared remainder means the caller never receives more bytes than the size
    // the limits were checked against.
    uint64_t want = std::min<uint64_t>(count, declared - pieceRead_);
    if (want == 0) {
      // The declared end of the item: it must hold nothing more.
      char probe;
      // libzip verifies the checksum when it reaches the end of the data, so this read also brings
      // out a checksum error as a negative result.
      zip_int64_t more = zip_fread(static_cast<zip_file_t*>(file_), &probe, 1);
      // The text belongs to the open file, so it is copied before the file is closed.
      std::string why = more < 0 ? zip_file_strerror(static_cast<zip_file_t*>(file_)) : "";
      zip_fclose(static_cast<zip_file_t*>(file_));
      file_ = nullptr;
      if (more > 0) return Fail(item() + " holds more than the " + std::to_string(declared) + " bytes it declares");
      if (more < 0) return Fail(item() + " is damaged: " + why);
      ++piece_;
      if (count == 0) return 0;
      continue;
    }
    zip_int64_t n = zip_fread(static_cast<zip_file_t*>(file_), buffer, want);
    if (n < 0) return Fail(item() + " is damaged: " + zip_file_strerror(static_cast<zip_file_t*>(file_)));
    // The data ended early; returning 0 would pass the shortfall off as the normal end of the
    // part.
    if (n == 0)
      return Fail(item() + " ends after " + std::to_string(pieceRead_) + " of the " + std::to_string(declared) +
                  " bytes it declares");
    pieceRead_ += static_cast<uint64_t>(n);
    // May be less than count without being the end: for pieces of 10 and 5 bytes, a request for 12
    // returns at most 10, and the next call goes on to the second piece.
    return n;
  }
  // Every piece has been read and its end checked, so 0 means the part is complete.
  return 0;
}

}  // namespace xpspipe
