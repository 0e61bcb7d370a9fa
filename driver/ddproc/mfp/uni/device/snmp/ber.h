// BER of SNMPv1 (X.690 definite form): the encoder that builds requests element by element, and
// the bounded readers that take a reply apart.
//
// `BerElement` holds one whole encoding (tag, length octets, content) in a LocalAlloc'd buffer.
// An element whose pointer is null is empty and encodes to nothing: what an encoder gives for a
// value it cannot encode (an object identifier out of range) or when memory runs out.
#pragma once

#include <win/snmp.h>
#include <win/types.h>

#include <cstddef>

struct BerElement {
  BYTE* data;  // LocalAlloc'd encoding, or null (empty)
  UINT size;   // total bytes: tag, length octets and content
  UINT owned;  // 1 when `data` is a buffer of this element
};
static_assert(sizeof(BerElement) == 12 && offsetof(BerElement, size) == 4 && offsetof(BerElement, owned) == 8);

// Longest object-identifier content the encoder writes; the decoder's arc limit.
constexpr UINT kBerMaxOidContent = 128;
constexpr UINT kBerMaxOidArcs = 32;

// ---- encoder ----------------------------------------------------------------------------------
void Ber_Free(BerElement* e);
// Octets of the length field for a content length (1, 3, 4 or 5), and the field itself.
UINT Ber_LengthSize(UINT length);
UINT Ber_WriteLength(BYTE* out, UINT length);
// An INTEGER-like element: the value in big-endian two's complement, shortest form.
BerElement Ber_Integer(BYTE tag, LONG value);
BerElement Ber_Octets(BYTE tag, const BYTE* bytes, UINT length);
BerElement Ber_Null();
// An OBJECT IDENTIFIER of at least two arcs, first below 3 and second below 40, content at most
// 128 octets; else an empty element.
BerElement Ber_Oid(const SnmpOid& oid);
// A constructed element with no content yet; children are appended to it.
BerElement Ber_Constructed(BYTE tag);
// Appends a child's encoding to a constructed element: the header is rewritten for the new
// content length. False (the parent unchanged) when memory runs out or the parent is empty.
bool Ber_Append(BerElement* parent, const BerElement& child);

// ---- decoder ----------------------------------------------------------------------------------
// A view of received bytes; every read stays inside it.
struct BerCursor {
  const BYTE* at;
  UINT left;
};
// Reads one element's header; the content is the next `*length` bytes of the cursor, which must
// all be there. Lengths of more than four octets, the indefinite form and a length running past
// the bytes are malformed (false).
bool Ber_ReadHeader(BerCursor* c, BYTE* tag, UINT* length);
// Reads an element that must carry `tag`; its content becomes `*content`, and the cursor moves
// behind it.
bool Ber_Expect(BerCursor* c, BYTE tag, BerCursor* content);
// INTEGER-like content: shorter than four octets sign-extended from the first, four as they are,
// longer ones by their last four. Empty content is malformed.
bool Ber_ReadNumber(const BerCursor& content, UINT* value);
// OBJECT IDENTIFIER content into `arcs` (at most kBerMaxOidArcs): empty content, an arc above
// 2^32-1, a cut-off arc and more arcs than fit are malformed.
bool Ber_ReadOid(const BerCursor& content, UINT* arcs, UINT* count);
