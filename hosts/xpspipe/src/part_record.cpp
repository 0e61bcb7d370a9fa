// Part kinds, their interfaces and their content types.
#include "part_record.h"

#include "part_name.h"
#include "zip_input.h"

#include <win/text.h>

namespace xpspipe {
namespace {

// Lookups here run over small static tables, from a part kind to its interface id and default
// content type, and from a content type or image extension back. Each scans from the top and takes
// the first match; what no row covers falls back to IID_IPartBase, PartKind::Other,
// application/octet-stream or a false result. Content::Size stands apart from the tables.
struct KindRow {
  PartKind kind;
  const IID* iid;
  const char* contentType;  // written for new parts of the kind ("" = by extension)
};

// An empty type sends DefaultContentType on to the extension table. PartKind::Other has no row, so
// KindInterface falls through for it.
const KindRow kKinds[] = {
    {PartKind::XpsDocument, &IID_IXpsDocument, ""},
    {PartKind::Sequence, &IID_IFixedDocumentSequence, "application/vnd.ms-package.xps-fixeddocumentsequence+xml"},
    {PartKind::Document, &IID_IFixedDocument, "application/vnd.ms-package.xps-fixeddocument+xml"},
    {PartKind::Page, &IID_IFixedPage, "application/vnd.ms-package.xps-fixedpage+xml"},
    {PartKind::PrintTicket, &IID_IPartPrintTicket, "application/vnd.ms-printing.printticket+xml"},
    {PartKind::ResourceDictionary, &IID_IPartResourceDictionary, "application/vnd.ms-package.xps-resourcedictionary+xml"},
    {PartKind::Font, &IID_IPartFont, "application/vnd.ms-opentype"},
    {PartKind::Image, &IID_IPartImage, ""},
    {PartKind::ColorProfile, &IID_IPartColorProfile, "application/vnd.ms-color.iccprofile"},
    {PartKind::Thumbnail, &IID_IPartThumbnail, ""},
};

struct TypeRow {
  const char* contentType;
  PartKind kind;
};

// Not the inverse of kKinds: three types give Font and four give Image, while no row yields
// Thumbnail or XpsDocument.
const TypeRow kTypes[] = {
    {"application/vnd.ms-package.xps-fixeddocumentsequence+xml", PartKind::Sequence},
    {"application/vnd.ms-package.xps-fixeddocument+xml", PartKind::Document},
    {"application/vnd.ms-package.xps-fixedpage+xml", PartKind::Page},
    {"application/vnd.ms-printing.printticket+xml", PartKind::PrintTicket},
    {"application/vnd.ms-package.xps-resourcedictionary+xml", PartKind::ResourceDictionary},
    {"application/vnd.ms-opentype", PartKind::Font},
    {"application/vnd.ms-package.obfuscated-opentype", PartKind::Font},
    {"application/x-font-ttf", PartKind::Font},
    {"application/vnd.ms-color.iccprofile", PartKind::ColorProfile},
    {"image/png", PartKind::Image},
    {"image/jpeg", PartKind::Image},
    {"image/tiff", PartKind::Image},
    {"image/vnd.ms-photo", PartKind::Image},
};

struct ExtensionRow {
  const char* extension;
  const char* contentType;
};

const ExtensionRow kImageTypes[] = {
    {"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
    {"tif", "image/tiff"}, {"tiff", "image/tiff"}, {"wdp", "image/vnd.ms-photo"},
};

}  // namespace

uint64_t Content::Size() const {
  // The flag decides, not the extent list: a part rewritten with no bytes has size 0, not its
  // stored size. Extents of 100 and 50 bytes give 150.
  if (isWritten) {
    uint64_t total = 0;
    for (const auto& e : written) total += e.size;
    return total;
  }
  return stored ? stored->size : 0;
}

const IID& KindInterface(PartKind kind) {
  for (const auto& row : kKinds)
    if (row.kind == kind) return *row.iid;
  return IID_IPartBase;
}

bool KindFromInterface(REFIID iid, PartKind* kind) {
  for (const auto& row : kKinds) {
    if (IsEqualGUID(iid, *row.iid)) {
      *kind = row.kind;
      return true;
    }
  }
  // *kind keeps the caller's value here, so it may be read only after true.
  return false;
}

PartKind KindFromContentType(const std::string& contentType) {
  for (const auto& row : kTypes)
    if (win::StrEqualNoCase(row.contentType, contentType.c_str())) return row.kind;
  return PartKind::Other;
}

std::string DefaultContentType(PartKind kind, const std::string& name, bool obfuscated) {
  // Must come before the table scan, whose Font row would return the plain OpenType type.
  if (kind == PartKind::Font && obfuscated) return "application/vnd.ms-package.obfuscated-opentype";
  for (const auto& row : kKinds)
    if (row.kind == kind && row.contentType[0]) return row.contentType;
  // Reached by kinds whose row has an empty type. The match is exact, so an extension key of "jpg"
  // gives image/jpeg and an unlisted one the generic type.
  std::string ext = PartNameKey(PartExtension(name));
  for (const auto& row : kImageTypes)
    if (ext == row.extension) return row.contentType;
  return "application/octet-stream";
}

}  // namespace xpspipe
