// MergePrintTicket: merges a delta print ticket onto a base print ticket and cuts the result down
// to a scope, in the framework's own code, with the result codes of the print-ticket provider's
// merge call.
//
// Three stages: namespace reconciliation (the delta's prefixes are made to agree with the
// base's), the element merge (delta elements replace or join base elements, matched by element
// kind and name along their path) and the scope filter (features and parameters of an enclosing
// scope are removed). The result stream receives the merged ticket as UTF-8 XML from its start.
#pragma once

#include <win/com.h>

#include <cstdint>

namespace xpsfw {

inline constexpr HRESULT kMergeSucceeded = static_cast<HRESULT>(0x00040001u);
inline constexpr HRESULT kMergeBaseUnreadable = static_cast<HRESULT>(0x80040003u);
inline constexpr HRESULT kMergeDeltaUnreadable = static_cast<HRESULT>(0x80040005u);
// The largest ticket the merge reads (2 MiB; a full ticket of every feature a driver has is a
// few tens of kilobytes). A larger one is unreadable.
inline constexpr uint64_t kMaxTicketBytes = 2u << 20;

// The size of the ticket in `stream` (read from its end; the position is left there) in *size;
// false, with the thread's parse failure text (plat/parse_failure.h) naming `which` ticket, its
// size and the limit, when it is larger than kMaxTicketBytes. A stream that cannot tell its size
// passes, with *size 0.
bool Ticket_WithinLimit(IStream* stream, const char* which, uint64_t* size);

// scope: 0 page, 1 document, 2 job. *errorText (when given) is set only when a ticket does not
// parse: "MergePrintTicket IXMLDOMParseError: (ErrCode)<hex> (Reason)<text>\n", or is larger
// than kMaxTicketBytes: "MergePrintTicket: the base|delta ticket holds <n> bytes, more than the
// limit of <limit>\n" (with the unreadable code of that ticket). Other results:
// E_POINTER for a missing stream, E_FAIL when a ticket has no PrintTicket root, E_INVALIDARG for
// a delta element whose name is missing where it is needed or is not a qualified name, and the
// HRESULT of a failing DOM call.
HRESULT MergePrintTicket(IStream* base, IStream* delta, int scope, IStream* result, BSTR* errorText);

}  // namespace xpsfw
