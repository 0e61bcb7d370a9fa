// Request encoding and reply decoding of the built-in SNMPv1 client.
#include "snmp_v1_message.h"

#include <win/memory.h>

#include <cstring>

namespace {

// Owns the elements of an encoding in progress (binding list, PDU, message); all are freed
// however it ends.
struct Elements {
  // A slot that was never filled or was handed over holds an empty element, which the destructor
  // passes to `Ber_Free` like the others.
  BerElement items[3] = {};
  ~Elements() {
    for (auto& e : items) Ber_Free(&e);
  }
};

// Takes over `child` and frees it whether or not the append worked, so callers can pass a freshly
// built element inline. A child without data means that building it failed, and the false result
// stops the caller's && chain before further elements are built.
bool AppendOwned(BerElement* parent, BerElement child) {
  const bool ok = child.data && Ber_Append(parent, child);
  Ber_Free(&child);
  return ok;
}

bool EncodeBinding(BerElement* list, const SnmpVarBind& binding) {
  BerElement pair = Ber_Constructed(kAsnSequence);
  bool ok = pair.data && AppendOwned(&pair, Ber_Oid(binding.name));
  if (ok && binding.value.asnType == kAsnNull) ok = AppendOwned(&pair, Ber_Null());
  // The list receives the finished bytes of the pair, so the pair must be complete here and can be
  // freed right after.
  ok = ok && Ber_Append(list, pair);
  Ber_Free(&pair);
  return ok;
}

bool CopyBytes(const BerCursor& content, SnmpOctets* out) {
  out->stream = nullptr;
  out->length = content.left;
  out->dynamic = TRUE;
  // An empty string has a null stream and length 0. Marking it dynamic is harmless, because
  // `Snmp_MemFree` skips null.
  if (content.left == 0) return true;
  out->stream = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, content.left));
  if (!out->stream) return false;
  std::memcpy(out->stream, content.at, content.left);
  return true;
}

// The value of a binding: numbers, byte strings and identifiers; any other tag is malformed.
bool DecodeValue(BerCursor* c, SnmpValue* value) {
  // Works on a copy, so the caller's cursor stays in front of the value.
  BerCursor probe = *c;
  BYTE tag = 0;
  UINT length = 0;
  if (!Ber_ReadHeader(&probe, &tag, &length)) return false;
  const BerCursor content{probe.at, length};
  SnmpValue v{};
  v.asnType = tag;
  switch (tag) {
    case kAsnInteger:
    case kAsnCounter32:
    case kAsnGauge32:
    case kAsnTimeTicks:
      // INTEGER goes through the unsigned member as well: -129 is stored as 4294967167 and reads
      // as -129 through `number`.
      if (!Ber_ReadNumber(content, &v.asnValue.unsignedNumber)) return false;
      break;
    case kAsnOctetString:
    case kAsnSequence:
    case kAsnIpAddress:
    case kAsnOpaque:
      if (!CopyBytes(content, &v.asnValue.string)) return false;
      break;
    case kAsnNull:  // length 0 and nothing to own; a NULL with content is no NULL
      if (content.left != 0) return false;
      // There is no stream behind this flag, and `Snmp_ValueFree` frees nothing for a NULL.
      v.asnValue.string.dynamic = TRUE;
      break;
    case kAsnObjectIdentifier: {
      // The arcs are decoded on the stack first, so the block is allocated only for a valid
      // identifier and in its exact size.
      UINT arcs[kBerMaxOidArcs];
      UINT count = 0;
      if (!Ber_ReadOid(content, arcs, &count)) return false;
      v.asnValue.object.ids = static_cast<UINT*>(LocalAlloc(LMEM_FIXED, count * sizeof(UINT)));
      if (!v.asnValue.object.ids) return false;
      std::memcpy(v.asnValue.object.ids, arcs, count * sizeof(UINT));
      v.asnValue.object.idLength = count;
      break;
    }
    default:
      return false;
  }
  *value = v;
  return true;
}

// Reads one INTEGER and moves the cursor past it, so successive calls take successive fields.
bool ExpectNumber(BerCursor* c, UINT* out) {
  BerCursor content;
  return Ber_Expect(c, kAsnInteger, &content) && Ber_ReadNumber(content, out);
}

}  // namespace

bool SnmpV1_EncodeRequest(BerElement* message, const char* community, BYTE pduType, UINT requestId,
                          const SnmpVarBindList& bindings) {
  *message = BerElement{};
  // From here every early return frees the partly built elements through this holder.
  Elements e;
  BerElement& list = e.items[0];
  BerElement& pdu = e.items[1];
  BerElement& whole = e.items[2];
  list = Ber_Constructed(kAsnSequence);
  if (!list.data) return false;
  for (UINT i = 0; i < bindings.len; ++i)
    if (!EncodeBinding(&list, bindings.list[i])) return false;
  pdu = Ber_Constructed(pduType);
  whole = Ber_Constructed(kAsnSequence);
  const UINT communityLength = community ? static_cast<UINT>(std::strlen(community)) : 0;
  // The order of the appends is the order on the wire: id, status 0, index 0 and the list in the
  // PDU; version 0, community and the PDU in the message. Each part is appended only once
  // complete, because the parent takes its bytes as they are at that moment.
  const bool ok = pdu.data && whole.data &&
                  AppendOwned(&pdu, Ber_Integer(kAsnInteger, static_cast<LONG>(requestId))) &&
                  AppendOwned(&pdu, Ber_Integer(kAsnInteger, 0)) && AppendOwned(&pdu, Ber_Integer(kAsnInteger, 0)) &&
                  Ber_Append(&pdu, list) && AppendOwned(&whole, Ber_Integer(kAsnInteger, 0)) &&
                  AppendOwned(&whole, Ber_Octets(kAsnOctetString, reinterpret_cast<const BYTE*>(community),
                                                 communityLength)) &&
                  Ber_Append(&whole, pdu);
  if (!ok) return false;
  *message = whole;
  // The caller owns the block now; emptying the slot keeps the destructor from freeing it.
  whole = BerElement{};
  return true;
}

SnmpReplyStatus SnmpV1_DecodeReply(const BYTE* datagram, UINT size, const char* community, UINT requestId,
                                   SnmpReply* reply, SnmpValue* value) {
  *reply = SnmpReply{};
  BerCursor c{datagram, size};
  BerCursor message, text, pdu, list, binding, name;
  UINT version = 0, id = 0, status = 0, index = 0;
  if (!Ber_Expect(&c, kAsnSequence, &message) || !ExpectNumber(&message, &version) ||
      !Ber_Expect(&message, kAsnOctetString, &text))
    return SnmpReplyStatus::kMalformed;
  // Lengths first, then bytes: a longer, shorter or empty community is another community.
  const size_t own = community ? std::strlen(community) : 0;
  // The test of `own` also keeps memcmp away from a null community. A difference is only recorded,
  // and decoding goes on.
  reply->communityDiffers = text.left != own || (own && std::memcmp(text.at, community, own) != 0);
  if (!Ber_Expect(&message, kSnmpPduGetResponse, &pdu) || !ExpectNumber(&pdu, &id))
    return SnmpReplyStatus::kMalformed;
  // Compared before the rest is read, so a reply to another request is dropped even when its
  // remainder is damaged.
  if (id != requestId) return SnmpReplyStatus::kOtherId;
  // Only the first binding is read. `DecodeValue` comes last because it may allocate: no later
  // check can fail and leave its block without an owner. Running out of memory there is reported
  // as malformed too.
  if (!ExpectNumber(&pdu, &status) || !ExpectNumber(&pdu, &index) || !Ber_Expect(&pdu, kAsnSequence, &list) ||
      !Ber_Expect(&list, kAsnSequence, &binding) || !Ber_Expect(&binding, kAsnObjectIdentifier, &name) ||
      !DecodeValue(&binding, value))
    return SnmpReplyStatus::kMalformed;
  reply->errorStatus = static_cast<LONG>(status);
  reply->errorIndex = static_cast<LONG>(index);
  return SnmpReplyStatus::kMatched;
}
