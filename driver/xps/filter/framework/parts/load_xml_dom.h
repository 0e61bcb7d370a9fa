// LoadXmlDomFromPart: a part's XML (a print ticket) loaded into a new DOMDocument60 with white
// space preserved. The caller owns the DOM it gets.
#pragma once

#include <win/msxml.h>
#include <win/xps_parts.h>

namespace xpsfw {

// E_POINTER for null arguments; the failure of creating the DOM or reading the part; E_FAIL
// when the part is not well-formed XML (no DOM is handed out then).
HRESULT LoadXmlDomFromPart(IPartBase* part, IXMLDOMDocument2** dom);
// The same from a text held in memory.
HRESULT LoadXmlDomFromText(const char16_t* text, IXMLDOMDocument2** dom);

}  // namespace xpsfw
