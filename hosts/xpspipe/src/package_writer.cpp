// Checking what the last filter sends, and writing it as a zip package through libzip.
#include "package_writer.h"

#include "font_obfuscation.h"
#include "markup_scan.h"
#include "part_name.h"
#include "part_objects.h"

#include <win/error.h>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace xpspipe {
namespace {

// Relationship types for the links that Write generates itself: from the package root to the
// sequence, and from a part to its ticket, required resources or thumbnail. Relationships copied
// from the input keep the type they came with.
constexpr const char* kRelFixedRepresentation = "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation";
constexpr const char* kRelPrintTicket = "http://schemas.microsoft.com/xps/2005/06/printticket";
constexpr const char* kRelRequiredResource = "http://schemas.microsoft.com/xps/2005/06/required-resource";
constexpr const char* kRelThumbnail = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail";
constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A zip source that streams a part's content from the input package or the spool at the time
// libzip writes the entry, obfuscating a marked font's head on the way.
struct PartSource {
  // The job and the failure string are borrowed, so both must still exist when libzip calls back
  // during zip_close. ZipOutput keeps the string as a member and a reference to the job.
  Job* job;
  std::string name;
  std::string* failure;  // the output's account of the first part that could not be read
  // A snapshot taken when the entry is added. The size reported by ZIP_SOURCE_STAT and the bytes
  // that are read both come from it, so they agree.
  Content content;
  std::optional<FontKey> key;
  std::unique_ptr<ContentReader> reader;
  uint64_t position = 0;
  zip_error_t error;
};

// libzip drives one PartSource through this callback and passes it as state. Opening creates a new
// reader, so an open after a close streams the part again from its first byte. After a -1 libzip
// asks for the stored error with ZIP_SOURCE_ERROR.
zip_int64_t PartSourceCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* s = static_cast<PartSource*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      s->reader = std::make_unique<ContentReader>(*s->job, s->content);
      s->position = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // The result may be smaller than length; libzip calls again until 0 marks the end.
      int64_t n = s->reader->Read(data, length);
      if (n < 0) {
        // The first failure is kept, since Close prefers this text, which names the part, to
        // libzip's general message.
        if (s->failure->empty()) *s->failure = "part '" + s->name + "' of the input: " + s->reader->Failure();
        zip_error_set(&s->error, ZIP_ER_READ, EIO);
        return -1;
      }
      // Must run before position advances, because it needs the offset at which this chunk starts.
      // A font of 3000 bytes read as 2000 and then 1000 is passed with positions 0 and 2000.
      if (s->key) ApplyFontObfuscation(*s->key, s->position, static_cast<uint8_t*>(data), static_cast<size_t>(n));
      s->position += static_cast<uint64_t>(n);
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      s->reader.reset();
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = s->content.Size();
      st->valid |= ZIP_STAT_SIZE;
      // Success is reported here as the number of bytes filled in, not as 0.
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s->error);
      // The temporary takes over the pointer that AddPart released and deletes the state at the
      // end of this statement, so s must not be touched afterwards.
      std::unique_ptr<PartSource>{s};
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      // The list ends with -1. Seeking is left out, which tells libzip that the data can only be
      // read forward.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// Relationships keep the Id they came with when it is unique in the part; the others are
// numbered.
std::string RelationshipsMarkup(std::vector<PartRelationship> rels) {
  // Given ids are claimed before any number is handed out, so a generated id cannot collide with
  // one further down the list. The ids R0, empty, R0 come out as R0, R1, R2: the repeated R0 is
  // cleared, and the numbering passes over R0 because it is taken.
  std::set<std::string> used;
  for (auto& r : rels)
    if (!r.id.empty() && !used.insert(r.id).second) r.id.clear();
  size_t next = 0;
  for (auto& r : rels)
    while (r.id.empty()) {
      std::string id = "R" + std::to_string(next++);
      if (used.insert(id).second) r.id = id;
    }
  std::string x = kXmlHead;
  x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const auto& r : rels)
    x += "<Relationship Id=\"" + EscapeAttribute(r.id) + "\" Type=\"" + EscapeAttribute(r.type) + "\" Target=\"" +
         EscapeAttribute(r.target) + (r.external ? "\" TargetMode=\"External\"/>" : "\"/>");
  return x + "</Relationships>";
}

// The text starts with a space when there is an attribute and is empty otherwise, so it can be
// appended straight after an element name or another attribute.
std::string AttributesMarkup(const MarkupAttributes& attributes) {
  std::string x;
  for (const auto& [name, value] : attributes) x += " " + name + "=\"" + EscapeAttribute(value) + "\"";
  return x;
}

// A PageContent or DocumentReference with what the input gave it.
std::string ReferenceMarkup(const char* element, const PartRecord& r) {
  // Source holds the part name as an absolute reference, so it does not depend on the folder of
  // the sequence or document that contains it.
  std::string x = std::string("<") + element + " Source=\"" + EscapeAttribute(r.name) + "\"" +
                  AttributesMarkup(r.referenceAttributes);
  if (r.linkTargets.empty()) return x + "/>";
  x += "><" + std::string(element) + ".LinkTargets>";
  for (const auto& target : r.linkTargets) x += "<LinkTarget" + AttributesMarkup(target) + "/>";
  return x + "</" + element + ".LinkTargets></" + element + ">";
}

std::string ContentTypeOf(PartRecord& r) {
  std::lock_guard<std::mutex> lock(r.mutex);
  if (r.kind == PartKind::Font && r.obfuscate) return DefaultContentType(r.kind, r.name, true);
  return r.contentType.empty() ? DefaultContentType(r.kind, r.name, false) : r.contentType;
}

// Owns the libzip archive from Open to Close. Adding an entry only registers its source; the part
// contents are pulled during zip_close, so an unreadable part shows up in Close and not in
// AddPart.
class ZipOutput {
 public:
  explicit ZipOutput(Job& job) : job_(job) {}
  ~ZipOutput() {
    // Reached when Close was not called or failed. Discarding frees the archive and the sources it
    // owns without writing the pending entries.
    if (archive_) zip_discard(archive_);
  }
  bool Open(const std::string& path) {
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive_) job_.AddError("cannot create the output package '" + path + "'");
    return archive_ != nullptr;
  }
  bool AddText(const std::string& name, const std::string& text) {
    // libzip reads the buffer during zip_close, when the caller's string may be gone, so it gets
    // its own copy. It must come from malloc because the last argument of zip_source_buffer makes
    // libzip release it with free. Asking for at least 1 byte keeps a null result for empty text
    // from being taken as a failure.
    void* copy = std::malloc(text.size() ? text.size() : 1);
    if (!copy) return Fail(name);
    std::memcpy(copy, text.data(), text.size());
    zip_source_t* src = zip_source_buffer(archive_, copy, text.size(), 1);
    if (!src) {
      // No source took over the copy, so it still has to be released here.
      std::free(copy);
      return Fail(name);
    }
    return AddSource(name, src, Compression_Normal);
  }
  bool AddPart(PartRecord& r, const std::optional<FontKey>& key) {
    auto state = std::make_unique<PartSource>();
    state->job = &job_;
    state->name = r.name;
    state->failure = &readFailure_;
    state->content = r.ContentSnapshot();
    state->key = key;
    zip_error_init(&state->error);
    zip_source_t* src = zip_source_function(archive_, PartSourceCallback, state.get());
    if (!src) return Fail(r.name);
    // From here the source owns the state and deletes it on ZIP_SOURCE_FREE. Until this point the
    // unique_ptr frees it on an early return.
    state.release();
    EXpsCompressionOptions compression;
    {
      std::lock_guard<std::mutex> lock(r.mutex);
      compression = r.compression;
    }
    return AddSource(r.name.substr(1), src, compression);
  }
  bool Close() {
    if (zip_close(archive_) != 0) {
      job_.AddError("cannot write the output package: " +
                    (readFailure_.empty() ? std::string(zip_strerror(archive_)) : readFailure_));
      return false;
    }
    // A successful zip_close has freed the archive, so the pointer is cleared to keep the
    // destructor from discarding it again. After a failed close the archive still exists and the
    // destructor frees it.
    archive_ = nullptr;
    return true;
  }

 private:
  bool AddSource(const std::string& name, zip_source_t* src, EXpsCompressionOptions compression) {
    zip_int64_t index = zip_file_add(archive_, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // When zip_file_add fails the source still belongs to the caller; when it succeeds the
      // archive owns it.
      zip_source_free(src);
      return Fail(name);
    }
    // Level 1 is the fastest deflate and 9 the smallest. Level 0 means libzip's default and not
    // "no compression", which is why uncompressed parts are chosen through the ZIP_CM_STORE method
    // instead.
    zip_uint32_t level = compression == Compression_Fast ? 1 : compression == Compression_Small ? 9 : 0;
    zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index),
                             compression == Compression_NotCompressed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, level);
    return true;
  }
  bool Fail(const std::string& name) {
    job_.AddError("cannot add '" + name + "' to the output package");
    return false;
  }
  Job& job_;
  zip_t* archive_ = nullptr;
  std::string readFailure_;
};

}  // namespace

PackageWriter::PackageWriter(std::shared_ptr<Job> job) : job_(std::move(job)) {}

HRESULT PackageWriter::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IXpsDocumentConsumer)) {
    *out = static_cast<IXpsDocumentConsumer*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// The writer is owned by the chain that made it; the count only guards against early release.
ULONG PackageWriter::AddRef() { return ++refs_; }
ULONG PackageWriter::Release() { return --refs_; }

// Common gate of the Send methods, which add their own order checks after it. Apart from a null
// part, what it refuses is also noted in the job's errors.
HRESULT PackageWriter::Accept(IUnknown* part, PartKind expected, PartRef* record) {
  if (!part) return E_POINTER;
  if (closed_) {
    job_->AddError("a part was sent after the sender was closed");
    return E_UNEXPECTED;
  }
  *record = UnwrapPart(part, job_.get());
  if (!*record) {
    job_->AddError("a filter sent an object that is not a part of the pipeline");
    return E_INVALIDARG;
  }
  // PartKind::Other stands for "any kind" here: SendXpsUnknown passes it and then sorts out the
  // kinds itself.
  if (expected != PartKind::Other && (*record)->kind != expected) {
    job_->AddError("part '" + (*record)->name + "' was sent as a part of another kind");
    return E_INVALIDARG;
  }
  // Keyed by the record and not by the COM object, because WrapPart makes a new object on each
  // call and two of them can stand for the same part.
  if (!sent_.insert(record->get()).second) {
    job_->AddError("part '" + (*record)->name + "' was sent twice");
    return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
  }
  return S_OK;
}

HRESULT PackageWriter::SendXpsUnknown(IUnknown* unknown) {
  PartRef record;
  if (HRESULT hr = Accept(unknown, PartKind::Other, &record); FAILED(hr)) return hr;
  switch (record->kind) {
    // These four kinds have their own Send methods, which record the order that Write turns into
    // markup. As loose parts they would lose their place in it.
    case PartKind::XpsDocument: case PartKind::Sequence: case PartKind::Document: case PartKind::Page:
      job_->AddError("part '" + record->name + "' of a known kind was sent as an unknown part");
      return E_INVALIDARG;
    default:
      loose_.push_back(record);
      return S_OK;
  }
}

HRESULT PackageWriter::SendXpsDocument(IXpsDocument* document) {
  PartRef record;
  if (HRESULT hr = Accept(document, PartKind::XpsDocument, &record); FAILED(hr)) return hr;
  // The XPS document is optional, but when it is sent it has to come before the sequence.
  if (xpsDocument_ || sequence_) {
    job_->AddError("the XPS document was sent twice or after its sequence");
    return E_UNEXPECTED;
  }
  xpsDocument_ = record;
  return S_OK;
}

HRESULT PackageWriter::SendFixedDocumentSequence(IFixedDocumentSequence* sequence) {
  PartRef record;
  if (HRESULT hr = Accept(sequence, PartKind::Sequence, &record); FAILED(hr)) return hr;
  if (sequence_) {
    job_->AddError("a second FixedDocumentSequence was sent");
    return E_UNEXPECTED;
  }
  sequence_ = record;
  return S_OK;
}

HRESULT PackageWriter::SendFixedDocument(IFixedDocument* document) {
  PartRef record;
  if (HRESULT hr = Accept(document, PartKind::Document, &record); FAILED(hr)) return hr;
  if (!sequence_) {
    job_->AddError("FixedDocument '" + record->name + "' was sent before the sequence");
    return E_UNEXPECTED;
  }
  // Starts a new page list. Pages that arrive from now on belong to this document until the next
  // one is sent.
  documents_.push_back({record, {}});
  return S_OK;
}

HRESULT PackageWriter::SendFixedPage(IFixedPage* page) {
  PartRef record;
  if (HRESULT hr = Accept(page, PartKind::Page, &record); FAILED(hr)) return hr;
  if (documents_.empty()) {
    job_->AddError("FixedPage '" + record->name + "' was sent before any FixedDocument");
    return E_UNEXPECTED;
  }
  {
    std::lock_guard<std::mutex> lock(record->mutex);
    // Bytes written to a stream reach the record when the stream is closed, so a page with an open
    // stream still has its earlier content.
    if (record->openWriteStreams > 0) {
      job_->AddError("FixedPage '" + record->name + "' was sent while its markup was still being written");
      return E_UNEXPECTED;
    }
  }
  documents_.back().pages.push_back(record);
  ++pages_;
  // Called after the page's lock is released, so the callback can use the page without blocking on
  // it.
  if (onPage_) onPage_(pages_);
  return S_OK;
}

HRESULT PackageWriter::CloseSender() {
  closed_ = true;
  return S_OK;
}

HRESULT PackageWriter::GetNewEmptyPart(LPCWSTR uri, REFIID iid, void** part, IPrintWriteStream** stream) {
  return job_->NewEmptyPart(uri, iid, part, stream);
}

// Works in stages: it collects the parts and builds the markup, stops if that turned up errors,
// then writes the zip. The first stage notes problems in ok instead of returning, so one run can
// report several of them.
bool PackageWriter::Write(const std::string& path) {
  if (!sequence_) {
    job_->AddError("no FixedDocumentSequence reached the end of the pipeline");
    return false;
  }
  // Every part that goes into the package, each once, with the relationships it carries.
  std::vector<PartRef> parts;
  // Keyed for comparison, so "/A.xml" and "/a.xml" clash. The map later also decides which
  // relationship targets are in the package.
  std::map<std::string, const PartRecord*> byName;
  bool ok = true;
  auto add = [&](const PartRef& r) {
    if (!r) return;
    auto [it, fresh] = byName.emplace(PartNameKey(r->name), r.get());
    if (!fresh) {
      // The same record arriving again is normal, for instance a font shared by two pages. A
      // different record under the same name is an error.
      if (it->second != r.get()) {
        job_->AddError("part name '" + r->name + "' is used by two different parts");
        ok = false;
      }
      return;
    }
    std::lock_guard<std::mutex> lock(r->mutex);
    if (r->openWriteStreams > 0) {
      job_->AddError("part '" + r->name + "' was never closed");
      ok = false;
    }
    parts.push_back(r);
  };
  std::vector<std::pair<std::string, std::string>> texts;  // generated parts (zip name, text)

  // What hangs on a part that goes out: its ticket, resources and thumbnail, and the parts its
  // other relationships attach; added to the package, their relationships noted.
  std::map<const PartRecord*, std::vector<PartRelationship>> generated;
  std::vector<PartRef> sources;
  auto hang = [&](const PartRef& r) {
    if (!r || generated.count(r.get())) return;
    PartRef ticket, thumbnail;
    std::vector<PartRef> resources;
    {
      // The links are copied out so that this lock ends before add is called, which locks the
      // records it is given.
      std::lock_guard<std::mutex> lock(r->mutex);
      ticket = r->ticket;
      thumbnail = r->thumbnail;
      resources = r->resources;
    }
    std::vector<PartRelationship> rels;
    if (r == xpsDocument_) rels.push_back({kRelFixedRepresentation, "", sequence_->name});
    if (thumbnail) rels.push_back({kRelThumbnail, "", thumbnail->name});
    for (const auto& res : resources) rels.push_back({kRelRequiredResource, "", res->name});
    if (ticket) rels.push_back({kRelPrintTicket, "", ticket->name});
    generated.emplace(r.get(), std::move(rels));
    sources.push_back(r);
    add(thumbnail);
    for (const auto& res : resources) add(res);
    add(ticket);
    for (const auto& rel : r->relationships) {
      if (rel.external) continue;
      PartRef target = job_->FindPart(rel.target);
      // A target that is not marked attached is not pulled in here. If nothing else brings it into
      // the package, its relationship is dropped below with a warning.
      if (target && target->attached) add(target);
    }
  };
  hang(xpsDocument_);

  // The sequence and the documents go into byName but not into parts, because their content is the
  // markup generated here and not what their records hold. Their content types are written
  // separately for the same reason.
  byName.emplace(PartNameKey(sequence_->name), sequence_.get());
  std::string seqMarkup = std::string(kXmlHead) + "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\"" +
                          AttributesMarkup(sequence_->rootAttributes) + ">";
  for (const auto& doc : documents_) seqMarkup += ReferenceMarkup("DocumentReference", *doc.document);
  seqMarkup += "</FixedDocumentSequence>";
  texts.emplace_back(sequence_->name.substr(1), seqMarkup);
  hang(sequence_);

  for (const auto& doc : documents_) {
    if (!byName.emplace(PartNameKey(doc.document->name), doc.document.get()).second) {
      job_->AddError("part name '" + doc.document->name + "' is used by two different parts");
      ok = false;
    }
    std::string docMarkup = std::string(kXmlHead) + "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\"" +
                            AttributesMarkup(doc.document->rootAttributes) + ">";
    for (const auto& page : doc.pages) docMarkup += ReferenceMarkup("PageContent", *page);
    docMarkup += "</FixedDocument>";
    texts.emplace_back(doc.document->name.substr(1), docMarkup);
    hang(doc.document);
    for (const auto& page : doc.pages) {
      add(page);
      hang(page);
    }
  }
  for (const auto& r : loose_) add(r);
  // hang can append to parts and so move its elements, which is why it gets a copy of the
  // reference and why the size is read anew on each turn.
  for (size_t i = 0; i < parts.size(); ++i) hang(PartRef(parts[i]));  // grows with attached parts

  // Each part's relationships: those it was given and those of the input whose target is in
  // the package (by name); the others are left out, and the job says so.
  std::vector<PartRelationship> rootRels{{kRelFixedRepresentation, "", sequence_->name}};
  for (const auto& r : sources) {
    std::vector<PartRelationship> rels = generated[r.get()];
    for (const auto& rel : r->relationships) {
      // This runs after the collection is complete, so a target that was added late still counts.
      // External targets are not part names and pass unchecked.
      if (rel.external || byName.count(PartNameKey(rel.target))) rels.push_back(rel);
      else
        job_->AddWarning("the relationship of " + (r->name == "/" ? std::string("the package") : "'" + r->name + "'") +
                         " to '" + rel.target + "' is left out: the part is not in the output");
    }
    // The XPS document's relationships are those of the package root. Without such a document
    // rootRels keeps its single link to the sequence. Other parts get a relationships part only
    // when there is something to put in it.
    if (r == xpsDocument_) rootRels = std::move(rels);
    else if (!rels.empty()) texts.emplace_back(RelationshipsPartName(r->name).substr(1), RelationshipsMarkup(rels));
  }
  // Parts a filter created and left open, even when it never sent them.
  for (const auto& r : job_->CreatedParts()) {
    std::lock_guard<std::mutex> lock(r->mutex);
    if (r->openWriteStreams > 0 && !byName.count(PartNameKey(r->name))) {
      job_->AddError("part '" + r->name + "' was never closed");
      ok = false;
    }
  }
  // The output file has not been opened yet, so a package refused here creates none.
  if (!ok) return false;

  std::string types = std::string(kXmlHead) +
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>";
  types += "<Override PartName=\"" + EscapeAttribute(sequence_->name) +
           "\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>";
  for (const auto& doc : documents_)
    types += "<Override PartName=\"" + EscapeAttribute(doc.document->name) +
             "\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>";
  for (const auto& r : parts)
    types += "<Override PartName=\"" + EscapeAttribute(r->name) + "\" ContentType=\"" + EscapeAttribute(ContentTypeOf(*r)) + "\"/>";
  types += "</Types>";

  ZipOutput out(*job_);
  if (!out.Open(path)) return false;
  ok = out.AddText("[Content_Types].xml", types) && out.AddText("_rels/.rels", RelationshipsMarkup(rootRels));
  for (const auto& [name, text] : texts) ok = ok && out.AddText(name, text);
  for (const auto& r : parts) {
    std::optional<FontKey> key;
    bool obfuscate;
    {
      std::lock_guard<std::mutex> lock(r->mutex);
      obfuscate = r->kind == PartKind::Font && r->obfuscate;
    }
    if (obfuscate) {
      // The key is derived from the part name, so a marked font needs a GUID in its name.
      // Returning from here destroys out, which discards the archive.
      key = FontKeyFromPartName(r->name);
      if (!key) {
        job_->AddError("font part '" + r->name + "' is marked for obfuscation but its name holds no GUID");
        return false;
      }
    }
    ok = ok && out.AddPart(*r, key);
  }
  // The part contents are read and compressed within this Close, which makes it the step where
  // reading the input or the spool can still fail.
  return ok && out.Close();
}

}  // namespace xpspipe
