// Reading the structure of the input package, and the job's registry of part names.
#include "job.h"

#include "markup_scan.h"
#include "part_name.h"
#include "part_objects.h"

#include <win/error.h>
#include <win/text.h>

#include <set>

namespace xpspipe {
namespace {

// Walks an XPS package from its content types to the sequence, its documents and their pages, and
// makes a PartRecord for the parts it reaches. ReadStructure drives the walk and fills the content
// type maps first, because MakeStoredPart takes a part's kind from them. The names_ map holds one
// record per part-name key, so stored parts and the parts that filters ask for later compete for
// the same names. Relationships that lead outside the structure are followed last. mutex_ guards
// names_, errors_ and warnings_; the other members are filled without it while the package is
// read.
constexpr const char* kContentTypesName = "/[Content_Types].xml";
constexpr const char* kTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kRelFixedRepresentation = "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation";
constexpr const char* kRelPrintTicket = "http://schemas.microsoft.com/xps/2005/06/printticket";
constexpr const char* kRelRequiredResource = "http://schemas.microsoft.com/xps/2005/06/required-resource";
constexpr const char* kRelThumbnail = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail";
constexpr const char* kXpsNs = "http://schemas.microsoft.com/xps/2005/06";

std::string Lower(std::string s) {
  for (char& c : s) c = win::ToLowerAscii(c);
  return s;
}

// The name of a part in messages.
std::string Shown(const std::string& name) { return name == "/" ? "the package" : "'" + name + "'"; }

// The attributes of an element, without those the pipeline writes itself.
MarkupAttributes KeptAttributes(const ScannedElement& e, const char* written) {
  // The comparison is with the qualified name, so dropping "xmlns" removes the default namespace
  // declaration but keeps a prefixed one such as xmlns:x.
  MarkupAttributes out;
  for (const auto& a : e.attributes)
    if (a.first != written) out.push_back(a);
  return out;
}

// A DocumentReference or PageContent of the input.
struct Reference {
  std::string name;
  MarkupAttributes attributes;
  std::vector<MarkupAttributes> linkTargets;
};

}  // namespace

bool Job::OpenEmpty(std::string* error) { return spool_.Open(error); }

std::string Job::ContentTypeOf(const std::string& name) const {
  // An Override for the part itself wins over the Default of its extension. A part with neither
  // gets an empty type, not an error.
  auto o = overrideTypes_.find(PartNameKey(name));
  if (o != overrideTypes_.end()) return o->second;
  auto d = defaultTypes_.find(Lower(std::string(PartExtension(name))));
  return d == defaultTypes_.end() ? std::string() : d->second;
}

PartRef Job::MakeStoredPart(const std::string& name, std::string* error) {
  // A part reached through several references shares one record, so two pages with the same ticket
  // hold the same PartRef. This also hands back a record that ReadRelationships has retyped.
  if (PartRef existing = FindPart(name)) return existing;
  const ZipPart* stored = input_.Find(name);
  if (!stored) {
    *error = "part '" + name + "' is referenced but not in the package";
    return nullptr;
  }
  if (!IsValidPartName(stored->name)) {
    *error = "zip item '" + stored->name.substr(1) + "' is not a valid part name";
    return nullptr;
  }
  std::string type = ContentTypeOf(stored->name);
  auto record = std::make_shared<PartRecord>(stored->name, KindFromContentType(type), type);
  // The record only points at the package's entry; no content is read here. readSources later
  // follows this pointer to read the markup.
  record->content.stored = stored;
  ClaimName(record);
  return record;
}

// Reads the relationships of a part: its print ticket, its required resources (pages), the
// package thumbnail, and every other relationship, which is kept as it is.
bool Job::ReadRelationships(const std::string& source, const PartRef& record, std::string* error) {
  const ZipPart* rels = input_.Find(RelationshipsPartName(source));
  // A part without a relationships part is normal and counts as success.
  if (!rels) return true;
  std::vector<uint8_t> bytes;
  if (!input_.ReadAll(*rels, limits_.maxMarkupBytes, &bytes, error)) return false;
  std::vector<PartRelationship> found;
  if (!ScanMarkup(bytes, [&](const ScannedElement& e) {
        if (e.depth == 1 && e.ns == kRelsNs && e.name == "Relationship") {
          auto t = e.attributes.find("Type");
          auto g = e.attributes.find("Target");
          auto m = e.attributes.find("TargetMode");
          auto i = e.attributes.find("Id");
          // An entry without Type or Target is skipped silently, while a missing Id is kept as
          // empty. Any TargetMode other than "External" makes the target internal.
          if (t != e.attributes.end() && g != e.attributes.end())
            found.push_back({t->second, i == e.attributes.end() ? "" : i->second, g->second,
                             m != e.attributes.end() && m->second == "External"});
        }
      }, error)) {
    *error = "relationships of '" + source + "': " + *error;
    return false;
  }
  bool ticketed = record->kind == PartKind::Sequence || record->kind == PartKind::Document ||
                  record->kind == PartKind::Page;
  for (auto& rel : found) {
    const std::string& type = rel.type;
    const std::string& target = rel.target;
    // Each special type counts only on the kind of source it belongs to, and only for an internal
    // target. A required resource declared by a document, for example, is no error: it goes to
    // KeepRelationship like an unknown type.
    bool ticket = type == kRelPrintTicket && ticketed && !rel.external;
    bool resource = type == kRelRequiredResource && record->kind == PartKind::Page && !rel.external;
    bool thumbnail = type == kRelThumbnail && record->kind == PartKind::XpsDocument && !rel.external;
    // ReadStructure looks up this relationship itself, so it must not end up among the kept ones
    // as well.
    if (type == kRelFixedRepresentation && record->kind == PartKind::XpsDocument) continue;  // the root
    if (!ticket && !resource && !thumbnail) {
      KeepRelationship(record, std::move(rel));
      continue;
    }
    // The package has no part name to resolve against, so "/x" serves as a base in the root
    // folder: the target "Metadata/a.jpg" becomes "/Metadata/a.jpg". A target that does not
    // resolve fails the whole read here, whereas KeepRelationship only warns.
    auto name = ResolvePartReference(source == "/" ? "/x" : source, target);
    if (!name) {
      *error = "relationship target '" + target + "' of '" + source + "' is not a part name";
      return false;
    }
    if (IsPackageRecordName(*name)) {
      *error = std::string(ticket ? "the print ticket" : resource ? "the required resource" : "the thumbnail") + " '" +
               *name + "' of '" + source + "' is one of the package's own records (" +
               (PartNameKey(*name) == PartNameKey(kContentTypesName) ? "its content types" : "a relationships part") +
               "), not a part";
      return false;
    }
    PartRef part = MakeStoredPart(*name, error);
    if (!part) return false;
    if (ticket) {
      // Other is let through because the relationship already says that the part is a ticket. A
      // part whose content type gives it another known kind, such as a page, is refused.
      if (part->kind != PartKind::PrintTicket && part->kind != PartKind::Other) {
        *error = "print ticket '" + *name + "' of '" + source + "' is not a print ticket part";
        return false;
      }
      std::string keep = part->contentType;
      if (part->kind != PartKind::PrintTicket) {
        // A ticket stored under a content type the package did not name for tickets.
        auto typed = std::make_shared<PartRecord>(part->name, PartKind::PrintTicket, keep);
        typed->content = part->content;
        std::lock_guard<std::mutex> lock(mutex_);
        // Assignment replaces the registered record, which ClaimName would leave in place. The
        // next source that names this ticket then finds the PrintTicket record and shares it.
        names_[PartNameKey(part->name)] = typed;
        part = typed;
      }
      record->ticket = part;
    } else if (resource) {
      bool dup = false;
      // Comparing pointers is enough, since MakeStoredPart returns the registered record for a
      // name it has already seen.
      for (const auto& r : record->resources) dup = dup || r == part;
      if (!dup) record->resources.push_back(part);
    } else {
      // The kind comes from the relationship, not from the content type, so a new record with the
      // same content takes over the name.
      auto typed = std::make_shared<PartRecord>(part->name, PartKind::Thumbnail, part->contentType);
      typed->content = part->content;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        names_[PartNameKey(part->name)] = typed;
      }
      record->thumbnail = typed;
    }
  }
  return true;
}

void Job::KeepRelationship(const PartRef& record, PartRelationship rel) {
  // An external target stays as written. An internal one becomes a full part name, the form in
  // which ReadOtherRelationships looks it up.
  if (!rel.external) {
    auto name = ResolvePartReference(record->name == "/" ? "/x" : record->name, rel.target);
    if (!name) {
      AddWarning("the relationship of " + Shown(record->name) + " to '" + rel.target +
                 "' is left out: the target is not a part name");
      return;
    }
    rel.target = *name;
  }
  record->relationships.push_back(std::move(rel));
}

// After the structure: every part of the job keeps its other relationships. A target that the
// structure did not bring in (core properties, a signature origin, discard control, story
// fragments...) becomes an attached part, carried with its source, and brings its own.
bool Job::ReadOtherRelationships(std::string* error) {
  // ReadStructure has already read the relationships of these records. Reading them again would
  // append their kept relationships a second time.
  std::set<const PartRecord*> read{xpsDocument_.get(), sequence_.get()};
  for (const auto& doc : documents_) {
    read.insert(doc.document.get());
    for (const auto& page : doc.pages) read.insert(page.get());
  }
  std::vector<PartRef> queue{xpsDocument_};
  {
    // The records are copied out so that the lock ends before the loop below, which calls
    // FindPart; that takes mutex_ again, and a std::mutex must not be locked twice by one thread.
    // The package's own record is queued separately because it is never entered in names_.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, record] : names_) queue.push_back(record);
  }
  // The queue grows while it is walked, so the loop goes by index and copies the PartRef:
  // push_back may move the elements.
  for (size_t i = 0; i < queue.size(); ++i) {
    PartRef record = queue[i];
    // Only the reading is skipped for a record seen before; its kept relationships are still
    // checked below.
    if (read.insert(record.get()).second && !ReadRelationships(record->name, record, error)) return false;
    auto& list = record->relationships;
    for (auto it = list.begin(); it != list.end();) {
      // A registered target needs no further work and is not queued again. This ends cycles: when
      // A leads to B and B back to A, the second step finds A in names_.
      if (it->external || FindPart(it->target)) {
        ++it;
        continue;
      }
      std::string key = PartNameKey(it->target);
      // MakeStoredPart overwrites this text when it fails, so a part with an invalid name ends as
      // a warning here and not as a failed job.
      std::string why = "the package holds no part of that name";
      PartRef target;
      if (IsPackageRecordName(it->target))
        why = "the target is not a part";
      else if (input_.Find(it->target))
        target = MakeStoredPart(it->target, &why);
      if (!target) {
        AddWarning("the relationship of " + Shown(record->name) + " to '" + it->target + "' is left out: " + why);
        it = list.erase(it);
        continue;
      }
      target->attached = true;
      queue.push_back(target);
      ++it;
    }
  }
  return true;
}

// Each step runs only when the one before succeeded, so error holds the message of the first
// failure.
bool Job::OpenInput(const std::string& path, std::string* error) {
  return spool_.Open(error) && input_.Open(path, limits_, error) && ReadStructure(error);
}

bool Job::OpenInputBytes(const void* bytes, size_t size, std::string* error) {
  return spool_.Open(error) && input_.OpenBytes(bytes, size, limits_, error) && ReadStructure(error);
}

// The steps depend on each other: content types give the kinds, the package relationships give the
// root, and the sequence and documents give the references below them. On false the job may
// already hold some of the parts.
bool Job::ReadStructure(std::string* error) {
  const ZipPart* types = input_.Find(kContentTypesName);
  if (!types) {
    *error = "the package has no [Content_Types].xml";
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!input_.ReadAll(*types, limits_.maxMarkupBytes, &bytes, error)) return false;
  if (!ScanMarkup(bytes, [&](const ScannedElement& e) {
        if (e.depth != 1 || e.ns != kTypesNs) return;
        auto ct = e.attributes.find("ContentType");
        if (ct == e.attributes.end()) return;
        if (e.name == "Default") {
          auto ext = e.attributes.find("Extension");
          // Extensions are lowered here and again in ContentTypeOf, so the two match in any case.
          // A repeated entry replaces the earlier one.
          if (ext != e.attributes.end()) defaultTypes_[Lower(ext->second)] = ct->second;
        } else if (e.name == "Override") {
          auto pn = e.attributes.find("PartName");
          if (pn != e.attributes.end()) overrideTypes_[PartNameKey(pn->second)] = ct->second;
        }
      }, error)) {
    *error = "[Content_Types].xml: " + *error;
    return false;
  }

  // The package relationships name the fixed-representation root (the sequence).
  const ZipPart* rootRels = input_.Find("/_rels/.rels");
  if (!rootRels) {
    *error = "the package has no /_rels/.rels";
    return false;
  }
  if (!input_.ReadAll(*rootRels, limits_.maxMarkupBytes, &bytes, error)) return false;
  std::string root;
  if (!ScanMarkup(bytes, [&](const ScannedElement& e) {
        // Once root holds a target, later fixed-representation relationships are ignored.
        if (e.depth == 1 && e.ns == kRelsNs && e.name == "Relationship" && root.empty()) {
          auto t = e.attributes.find("Type");
          auto g = e.attributes.find("Target");
          if (t != e.attributes.end() && g != e.attributes.end() && t->second == kRelFixedRepresentation)
            root = g->second;
        }
      }, error)) {
    *error = "/_rels/.rels: " + *error;
    return false;
  }
  auto rootName = ResolvePartReference("/x", root);
  if (root.empty() || !rootName) {
    *error = "the package names no fixed-representation root (not an XPS document)";
    return false;
  }

  // The XPS document itself stands for the package: its thumbnail hangs on it.
  xpsDocument_ = std::make_shared<PartRecord>("/", PartKind::XpsDocument, "");
  if (!ReadRelationships("/", xpsDocument_, error)) return false;

  sequence_ = MakeStoredPart(*rootName, error);
  if (!sequence_) return false;
  if (sequence_->kind != PartKind::Sequence) {
    *error = "the root '" + *rootName + "' is not a FixedDocumentSequence part";
    return false;
  }
  if (!ReadRelationships(sequence_->name, sequence_, error)) return false;

  // The references of a sequence or document, with their attributes and LinkTargets, and the
  // attributes of the markup's root.
  auto readSources = [&](const PartRef& part, const char* element, std::vector<Reference>* out) {
    std::vector<uint8_t> markup;
    if (!input_.ReadAll(*part->content.stored, limits_.maxMarkupBytes, &markup, error)) return false;
    // The visitor cannot stop the scan, so a bad reference is noted here and tested afterwards.
    // With several of them, the last is reported.
    std::string bad;
    const std::string linkTargets = std::string(element) + ".LinkTargets";
    // Elements arrive in document order, so two flags can stand for the open ancestors. For pages
    // the chain is PageContent at depth 1, PageContent.LinkTargets at depth 2 and LinkTarget at
    // depth 3. inReference is set only after a reference was pushed, which keeps out->back() valid
    // and belonging to the right page.
    bool inReference = false, inLinkTargets = false;
    if (!ScanMarkup(markup, [&](const ScannedElement& e) {
          if (e.depth == 0) part->rootAttributes = KeptAttributes(e, "xmlns");
          if (e.depth == 2) inLinkTargets = inReference && e.ns == kXpsNs && e.name == linkTargets;
          if (e.depth == 3 && inLinkTargets && e.ns == kXpsNs && e.name == "LinkTarget")
            out->back().linkTargets.push_back(KeptAttributes(e, ""));
          if (e.depth == 1) inReference = false;
          if (e.depth == 1 && e.ns == kXpsNs && e.name == element) {
            auto s = e.attributes.find("Source");
            if (s == e.attributes.end()) {
              bad = std::string(element) + " without Source";
              return;
            }
            // Source is relative to the part that contains it: "Pages/1.fpage" in
            // "/Documents/1/a.fdoc" means "/Documents/1/Pages/1.fpage".
            auto name = ResolvePartReference(part->name, s->second);
            if (!name) bad = "Source '" + s->second + "' is not a part name";
            else out->push_back({*name, KeptAttributes(e, "Source"), {}});
            inReference = !!name;
          }
        }, error)) {
      *error = part->name + ": " + *error;
      return false;
    }
    if (!bad.empty()) {
      *error = part->name + ": " + bad;
      return false;
    }
    return true;
  };

  std::vector<Reference> docRefs;
  if (!readSources(sequence_, "DocumentReference", &docRefs)) return false;
  std::map<std::string, std::string> pageReferences;  // page key: the document that references it
  std::set<std::string> documentReferences;
  for (auto& docRef : docRefs) {
    const std::string& docName = docRef.name;
    // A record has room for the attributes of one reference only, so a second reference to the
    // same document would overwrite those of the first.
    if (!documentReferences.insert(PartNameKey(docName)).second) {
      *error = "the document '" + docName + "' is referenced twice by '" + sequence_->name + "'";
      return false;
    }
    InputDocument doc;
    doc.document = MakeStoredPart(docName, error);
    if (!doc.document) return false;
    if (doc.document->kind != PartKind::Document) {
      *error = "'" + docName + "' is not a FixedDocument part";
      return false;
    }
    doc.document->referenceAttributes = std::move(docRef.attributes);
    if (!ReadRelationships(docName, doc.document, error)) return false;
    std::vector<Reference> pageRefs;
    if (!readSources(doc.document, "PageContent", &pageRefs)) return false;
    for (auto& pageRef : pageRefs) {
      const std::string& pageName = pageRef.name;
      // A page stands once in the package's documents: a second PageContent of it would print
      // one page part as two pages.
      auto [first, fresh] = pageReferences.emplace(PartNameKey(pageName), doc.document->name);
      if (!fresh) {
        *error = "the page '" + pageName + "' is referenced twice: by '" + first->second + "' and again by '" +
                 doc.document->name + "'";
        return false;
      }
      PartRef page = MakeStoredPart(pageName, error);
      if (!page) return false;
      if (page->kind != PartKind::Page) {
        *error = "'" + pageName + "' is not a FixedPage part";
        return false;
      }
      page->referenceAttributes = std::move(pageRef.attributes);
      page->linkTargets = std::move(pageRef.linkTargets);
      if (!ReadRelationships(pageName, page, error)) return false;
      doc.pages.push_back(page);
    }
    documents_.push_back(std::move(doc));
  }
  // This has to come last: a target that is already registered is taken as part of the structure
  // and is not marked attached.
  return ReadOtherRelationships(error);
}

// Lookup and insertion happen under one lock, so of two threads claiming the same name exactly one
// gets true. The existing record stays when the claim fails.
bool Job::ClaimName(const PartRef& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  return names_.emplace(PartNameKey(record->name), record).second;
}

PartRef Job::FindPart(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = names_.find(PartNameKey(name));
  return it == names_.end() ? nullptr : it->second;
}

HRESULT Job::NewEmptyPart(LPCWSTR uri, REFIID iid, void** part, IPrintWriteStream** stream) {
  // Both results are cleared before the first check that can fail, so a caller that passed valid
  // pointers never sees stale values after an error.
  if (part) *part = nullptr;
  if (stream) *stream = nullptr;
  if (!part || !stream) return E_POINTER;
  if (HRESULT hr = faults_.Check(FaultPoint::CreatePart); FAILED(hr)) return hr;
  // A missing name is only reported to the caller. The refusals below for an unknown kind, an
  // invalid name or a name in use also call AddError, which makes the job fail.
  if (!uri || !*uri) return E_INVALIDARG;
  PartKind kind;
  std::string name = win::Utf16ToUtf8(uri);
  if (!KindFromInterface(iid, &kind) || kind == PartKind::XpsDocument) {
    AddError("a filter asked for new part '" + name + "' of an unknown kind");
    return E_NOINTERFACE;
  }
  // A name without a leading slash is taken from the root: "a.fpage" becomes "/a.fpage".
  if (name[0] != '/') name = "/" + name;
  if (!IsValidPartName(name) || PartNameKey(name) == PartNameKey(kContentTypesName) ||
      PartNameKey(name).find("/_rels/") != std::string::npos) {
    AddError("a filter asked for a new part with the invalid name '" + name + "'");
    return E_INVALIDARG;
  }
  auto record = std::make_shared<PartRecord>(name, kind, "");
  // The record is completed before ClaimName publishes it, because other threads can find it from
  // then on. The count of 1 stands for the stream returned at the end.
  record->created = true;
  record->openWriteStreams = 1;
  record->content.isWritten = true;
  if (!ClaimName(record)) {
    AddError("part name '" + name + "' is used twice");
    return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
  }
  // This needs a Job owned by a shared_ptr; otherwise shared_from_this throws std::bad_weak_ptr.
  auto self = shared_from_this();
  HRESULT hr = WrapPart(self, record, iid, part);
  if (FAILED(hr)) return hr;
  *stream = NewWriteStream(self, record);
  return S_OK;
}

// The list follows the order of the part-name keys, not the order of creation.
std::vector<PartRef> Job::CreatedParts() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<PartRef> out;
  for (const auto& [key, record] : names_)
    if (record->created) out.push_back(record);
  return out;
}

void Job::AddError(const std::string& message) {
  std::lock_guard<std::mutex> lock(mutex_);
  errors_.push_back(message);
}

// Returns a copy, so the caller can go through it without the lock while filters add more.
std::vector<std::string> Job::Errors() {
  std::lock_guard<std::mutex> lock(mutex_);
  return errors_;
}

void Job::AddWarning(const std::string& message) {
  std::lock_guard<std::mutex> lock(mutex_);
  warnings_.push_back(message);
}

std::vector<std::string> Job::Warnings() {
  std::lock_guard<std::mutex> lock(mutex_);
  return warnings_;
}

bool Job::HasErrors() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !errors_.empty();
}

}  // namespace xpspipe
