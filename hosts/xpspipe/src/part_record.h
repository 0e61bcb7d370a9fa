// What the pipeline knows of one part: its name, kind and content type, where its bytes are,
// and what hangs on it (a print ticket, a page's required resources, the document thumbnail,
// any other relationship the input gave it, and the attributes of the markup that references it).
//
// Records are shared by every filter of a chain: the COM objects that filters hold are thin
// views of a record, so a change one filter makes (a new ticket, rewritten markup, a resource
// added to a page) is what the next filter sees.
#pragma once

#include <win/xps_parts.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xpspipe {

struct ZipPart;

enum class PartKind {
  XpsDocument, Sequence, Document, Page, PrintTicket, ResourceDictionary, Font, Image,
  ColorProfile, Thumbnail, Other,
};

// A stretch of bytes that a filter wrote, kept in the job's spool file.
struct SpoolExtent {
  uint64_t offset;
  uint64_t size;
};

// The bytes of a part: stored in the input package, written by a filter, or none yet.
struct Content {
  const ZipPart* stored = nullptr;
  std::vector<SpoolExtent> written;
  bool isWritten = false;
  uint64_t Size() const;
};

// A relationship of the input that the pipeline does not interpret (core properties, signature
// origin, discard control, story fragments, restricted fonts, hyperlinks...): carried as it is.
struct PartRelationship {
  std::string type;
  std::string id;      // empty: the writer numbers it
  std::string target;  // the resolved part name, or the URI of an external target
  bool external = false;
};

// Attributes of an element by qualified name, namespace declarations among them.
using MarkupAttributes = std::vector<std::pair<std::string, std::string>>;

struct PartRecord : std::enable_shared_from_this<PartRecord> {
  PartRecord(std::string n, PartKind k, std::string type)
      : name(std::move(n)), kind(k), contentType(std::move(type)) {}

  const std::string name;  // part name with the leading "/"
  const PartKind kind;

  // Set while the input is read, fixed afterwards. The other relationships of the input, in
  // input order; whether no filter sees the part (it is carried with the part whose
  // relationship targets it); for input pages and documents the attributes (besides Source) of
  // the PageContent or DocumentReference that named the part, and a page's LinkTarget elements;
  // for the input sequence and documents the attributes of the markup's root besides its
  // default namespace (declarations that referencing attributes may use).
  std::vector<PartRelationship> relationships;
  bool attached = false;
  MarkupAttributes referenceAttributes;
  std::vector<MarkupAttributes> linkTargets;
  MarkupAttributes rootAttributes;

  std::mutex mutex;  // guards everything below
  std::string contentType;
  Content content;
  bool created = false;      // made by GetNewEmptyPart
  int openWriteStreams = 0;  // write streams handed out and not yet closed
  bool obfuscate = false;    // a font part a filter marked for obfuscation
  EXpsCompressionOptions compression = Compression_Normal;
  std::shared_ptr<PartRecord> ticket;                       // sequence, document, page
  std::vector<std::shared_ptr<PartRecord>> resources;       // page
  std::shared_ptr<PartRecord> thumbnail;                    // XPS document

  Content ContentSnapshot() {
    std::lock_guard<std::mutex> lock(mutex);
    return content;
  }
};

using PartRef = std::shared_ptr<PartRecord>;

// The interface id a part of this kind answers besides IPartBase (IID_IPartBase for Other).
const IID& KindInterface(PartKind kind);
// The kind of a part made through GetNewEmptyPart with this interface id; false when the id
// names no part kind.
bool KindFromInterface(REFIID iid, PartKind* kind);
// The kind of a stored part from its content type (and whether it is the package thumbnail).
PartKind KindFromContentType(const std::string& contentType);
// The content type written for a part of this kind that a filter made (by name extension for
// images and thumbnails).
std::string DefaultContentType(PartKind kind, const std::string& name, bool obfuscated);

}  // namespace xpspipe
