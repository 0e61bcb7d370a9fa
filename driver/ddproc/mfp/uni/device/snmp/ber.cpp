// BER encoder and decoder of the SNMPv1 client. Encodings live in LocalAlloc'd buffers so that
// the live-block count shows any that a path forgets; the decoder never reads outside the
// datagram it is given.
#include "ber.h"

#include <win/memory.h>

#include <cstring>

namespace {

BerElement Empty() { return BerElement{nullptr, 0, 0}; }

// Builds tag + length + content in a new buffer.
BerElement Make(BYTE tag, const BYTE* content, UINT length) {
  const UINT header = 1 + Ber_LengthSize(length);
  if (length > 0xFFFFFFFFu - header) return Empty();
  auto* buffer = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, header + length));
  if (!buffer) return Empty();
  buffer[0] = tag;
  Ber_WriteLength(buffer + 1, length);
  if (length) std::memcpy(buffer + header, content, length);
  return BerElement{buffer, header + length, 1};
}

// Bytes of an element's tag and length octets (its content follows them).
UINT HeaderSize(const BerElement& e) {
  const BYTE first = e.data[1];
  return first < 0x80 ? 2 : 2 + (first & 0x7Fu);
}

// Base-128 groups of an arc, most significant first, bit 7 on all but the last.
UINT WriteArc(BYTE* out, UINT arc) {
  BYTE groups[5];
  UINT n = 0;
  do {
    groups[n++] = static_cast<BYTE>(arc & 0x7F);
    arc >>= 7;
  } while (arc);
  for (UINT i = 0; i < n; ++i) out[i] = static_cast<BYTE>(groups[n - 1 - i] | (i + 1 < n ? 0x80 : 0));
  return n;
}

}  // namespace

void Ber_Free(BerElement* e) {
  if (e->data && e->owned) LocalFree(e->data);
  *e = Empty();
}

UINT Ber_LengthSize(UINT length) {
  if (length < 0x80) return 1;
  if (length <= 0xFFFF) return 3;
  if (length <= 0xFFFFFF) return 4;
  return 5;
}

UINT Ber_WriteLength(BYTE* out, UINT length) {
  const UINT size = Ber_LengthSize(length);
  if (size == 1) {
    out[0] = static_cast<BYTE>(length);
    return 1;
  }
  const UINT n = size - 1;
  out[0] = static_cast<BYTE>(0x80 | n);
  for (UINT i = 0; i < n; ++i) out[1 + i] = static_cast<BYTE>(length >> (8 * (n - 1 - i)));
  return size;
}

BerElement Ber_Integer(BYTE tag, LONG value) {
  BYTE bytes[4];
  const UINT v = static_cast<UINT>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(v >> (24 - 8 * i));
  // Drop leading octets that only repeat the sign of the next one.
  UINT skip = 0;
  while (skip < 3 && ((bytes[skip] == 0x00 && !(bytes[skip + 1] & 0x80)) ||
                      (bytes[skip] == 0xFF && (bytes[skip + 1] & 0x80))))
    ++skip;
  return Make(tag, bytes + skip, 4 - skip);
}

BerElement Ber_Octets(BYTE tag, const BYTE* bytes, UINT length) { return Make(tag, bytes, length); }

BerElement Ber_Null() { return Make(kAsnNull, nullptr, 0); }

BerElement Ber_Oid(const SnmpOid& oid) {
  if (oid.idLength < 2 || !oid.ids || oid.ids[0] >= 3 || oid.ids[1] >= 40) return Empty();
  BYTE content[kBerMaxOidContent + 5];
  UINT n = 0;
  content[n++] = static_cast<BYTE>(40 * oid.ids[0] + oid.ids[1]);
  for (UINT i = 2; i < oid.idLength; ++i) {
    n += WriteArc(content + n, oid.ids[i]);
    if (n > kBerMaxOidContent) return Empty();
  }
  return Make(kAsnObjectIdentifier, content, n);
}

BerElement Ber_Constructed(BYTE tag) { return Make(tag, nullptr, 0); }

bool Ber_Append(BerElement* parent, const BerElement& child) {
  if (!parent->data) return false;
  if (!child.data) return true;  // an empty element encodes to nothing
  const UINT oldHeader = HeaderSize(*parent);
  const UINT oldContent = parent->size - oldHeader;
  if (child.size > 0xFFFFFFF0u - parent->size) return false;
  const UINT content = oldContent + child.size;
  const UINT header = 1 + Ber_LengthSize(content);
  auto* buffer = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, header + content));
  if (!buffer) return false;
  buffer[0] = parent->data[0];
  Ber_WriteLength(buffer + 1, content);
  std::memcpy(buffer + header, parent->data + oldHeader, oldContent);
  std::memcpy(buffer + header + oldContent, child.data, child.size);
  Ber_Free(parent);
  *parent = BerElement{buffer, header + content, 1};
  return true;
}

bool Ber_ReadHeader(BerCursor* c, BYTE* tag, UINT* length) {
  if (c->left < 2) return false;
  *tag = c->at[0];
  const BYTE first = c->at[1];
  UINT used = 2;
  UINT value = first;
  if (first & 0x80) {
    const UINT n = first & 0x7Fu;
    if (n == 0 || n > 4 || c->left < 2 + n) return false;  // indefinite form or too many octets
    value = 0;
    for (UINT i = 0; i < n; ++i) value = (value << 8) | c->at[2 + i];
    used += n;
  }
  if (value > c->left - used) return false;
  c->at += used;
  c->left -= used;
  *length = value;
  return true;
}

bool Ber_Expect(BerCursor* c, BYTE tag, BerCursor* content) {
  BerCursor probe = *c;
  BYTE got = 0;
  UINT length = 0;
  if (!Ber_ReadHeader(&probe, &got, &length) || got != tag) return false;
  *content = BerCursor{probe.at, length};
  c->at = probe.at + length;
  c->left = probe.left - length;
  return true;
}

bool Ber_ReadNumber(const BerCursor& content, UINT* value) {
  if (content.left == 0) return false;
  UINT v;
  if (content.left >= 4) {
    const BYTE* p = content.at + content.left - 4;
    v = (UINT{p[0]} << 24) | (UINT{p[1]} << 16) | (UINT{p[2]} << 8) | p[3];
  } else {
    v = (content.at[0] & 0x80) ? 0xFFFFFFFFu : 0;
    for (UINT i = 0; i < content.left; ++i) v = (v << 8) | content.at[i];
  }
  *value = v;
  return true;
}

bool Ber_ReadOid(const BerCursor& content, UINT* arcs, UINT* count) {
  if (content.left == 0) return false;
  UINT n = 0;
  arcs[n++] = content.at[0] / 40;
  arcs[n++] = content.at[0] % 40;
  UINT arc = 0;
  bool open = false;
  for (UINT i = 1; i < content.left; ++i) {
    const BYTE b = content.at[i];
    if (arc > (0xFFFFFFFFu >> 7)) return false;  // the arc would pass 2^32-1
    arc = (arc << 7) | (b & 0x7Fu);
    open = (b & 0x80) != 0;
    if (!open) {
      if (n == kBerMaxOidArcs) return false;
      arcs[n++] = arc;
      arc = 0;
    }
  }
  if (open) return false;  // the last arc is cut off
  *count = n;
  return true;
}
