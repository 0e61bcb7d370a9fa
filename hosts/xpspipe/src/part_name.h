// OPC part names: the package-internal URIs by which parts are stored and referenced.
//
// A part name starts with "/" and is compared as OPC says: percent-encoded octets decoded, then
// ASCII letters compared without regard to case. A zip item name is the part name without the
// leading "/". References inside markup and relationships are resolved against the name of the
// part that holds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xpspipe {

// The comparison key of a part name (percent-decoded, ASCII letters lowered).
std::string PartNameKey(std::string_view name);

// Resolves a reference (absolute "/x/y" or relative "y", "../y") against the part that holds
// it; the fragment is dropped. No value for an empty reference, a URI with a scheme, a
// reference that leaves the package root, or one that names no part (ends in "/").
std::optional<std::string> ResolvePartReference(std::string_view base, std::string_view ref);

// True for a valid part name: "/" followed by non-empty segments without "." or ".." segments,
// no segment ending in ".", no "\", "?" or "#", and no control characters.
bool IsValidPartName(std::string_view name);

// The relationships part of a part ("/a/b.x" -> "/a/_rels/b.x.rels"; "/" -> "/_rels/.rels").
std::string RelationshipsPartName(std::string_view part);

// True for a name under which the package keeps its own records, which no relationship may
// target: the content types ("/[Content_Types].xml") and every relationships part ("/_rels/").
bool IsPackageRecordName(std::string_view name);

// The extension of a part name (after the last "." of the last segment), or "".
std::string_view PartExtension(std::string_view name);

}  // namespace xpspipe
