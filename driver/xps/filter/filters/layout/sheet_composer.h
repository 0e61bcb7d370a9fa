// SheetComposer: the base of the layout filter's composers, which turn source FixedPages into
// output sheets. It holds the geometry of one page on one sheet (the transform from the page's
// own coordinates to the sheet's, the sheet size, the content rectangle and the visible area as
// four corners in page coordinates), the source page, markup written after the page's canvas,
// and the flags and values of the sheet's own print ticket. Its operations build the markup
// pieces every sheet is made of; lengths are in 1/96 inch, numbers in markup have six decimals.
//
// Every operation appends its matrix after the transform, so it acts in sheet coordinates on
// what the transform already produced. Pieces of sheet markup begin with the ">" that closes
// the start tag written before them.
#pragma once

#include "core/matrix2d.h"
#include "core/wide_string_buffer.h"
#include "sheet_ticket_flags.h"
#include "sheet_ticket_values.h"

#include <win/msxml.h>
#include <win/print_pipeline.h>

#include <cstdint>

namespace xpslayout {

using Rect = xpsfw::RectD;

struct PointD {
  double x;
  double y;
};

// The page flow's object that gives a source page's resource parts to the sheet that shows it.
class ResourceCopier {
 public:
  virtual ~ResourceCopier() = default;
  virtual HRESULT CopyPageResources(IFixedPage* source, IFixedPage* sheet) = 0;
};

// Attaches every resource part of the source page to the sheet (CopyPageResources of the
// framework).
class PageResourceCopier final : public ResourceCopier {
 public:
  HRESULT CopyPageResources(IFixedPage* source, IFixedPage* sheet) override;
};

// A new empty FixedPage part of the size, named by the layout stem, made on the consumer.
HRESULT NewSheetPart(IXpsDocumentConsumer* consumer, double width, double height, IFixedPage** sheet);

// The XML declaration and the unclosed FixedPage start tag of a new sheet of the size.
void AppendSheetHeader(xpsfw::WideStringBuffer* text, double width, double height);
inline constexpr char16_t kSheetEnd[] = u"></FixedPage>";
inline constexpr char16_t kSheetCanvasEnd[] = u"></Canvas";
inline constexpr char16_t kInPlaceCanvasEnd[] = u"</Canvas>\n";

class SheetComposer {
 public:
  SheetComposer();
  // Holds a reference to the page; the visible area is the content rectangle.
  SheetComposer(const double* sheetSize, const Rect* contentRect, IFixedPage* page);
  SheetComposer(const SheetComposer&) = delete;
  SheetComposer& operator=(const SheetComposer&) = delete;

  virtual ~SheetComposer();
  virtual HRESULT GetTransform(xpsfw::Matrix2D* out);
  // transform := transform followed by m; E_FAIL for a null m or a failed product.
  virtual HRESULT AppendTransform(const xpsfw::Matrix2D* m);
  virtual HRESULT Translate(const double* dx, const double* dy);
  virtual HRESULT Scale(const double* factor, const PointD* point);
  // Scale about the content rectangle's origin; the point is not used.
  virtual HRESULT ScaleAtContentOrigin(const double* factor, const PointD* point);
  virtual HRESULT ScaleAbout(const double* factor, const PointD* point);
  virtual HRESULT ScaleAboutContentOrigin(const double* factor);
  // Corners of r; with inPageCoordinates 0, r is in sheet coordinates and is mapped back through
  // the inverse transform (E_FAIL when there is none).
  virtual HRESULT SetVisibleArea(const Rect* r, int inPageCoordinates);
  virtual HRESULT GetVisibleBounds(Rect* out);
  virtual HRESULT SetContentRect(const Rect* r);
  virtual HRESULT GetContentRect(Rect* out);
  virtual HRESULT GetSheetSize(double* width, double* height);
  virtual HRESULT SetSheetSize(const double* width, const double* height);
  virtual HRESULT Rotate180();
  // 90 degrees (direction 0) or 270 degrees (any other direction) about the sheet's centre, then
  // moved back to the origin; the sheet size and the content rectangle's axes are exchanged.
  virtual HRESULT Rotate90(int direction);
  virtual HRESULT Rotate(const double* degrees);
  virtual HRESULT FormatHeight(BSTR* out);
  virtual HRESULT FormatWidth(BSTR* out);
  virtual HRESULT FormatContentBox(BSTR* out);
  virtual HRESULT EmitSheet(IXpsDocumentConsumer* consumer) = 0;
  virtual HRESULT GetTrailingMarkup(BSTR* out);
  // "><Canvas" with the transform (none for identity) and the Clip of the visible corners,
  // clipped to the content rectangle first when clipToContent is non-zero; the start tag is left
  // open.
  virtual HRESULT BeginPageCanvas(BSTR* out, int clipToContent);
  virtual HRESULT EndPageCanvas(BSTR* out);
  virtual HRESULT SetPage(IFixedPage* page);
  // The held page without a new reference.
  virtual HRESULT GetPage(IFixedPage** out);
  virtual HRESULT GetTicketFlags(uint32_t* out);
  virtual HRESULT AddTicketFlags(uint32_t bits);
  // 1 when a page is held.
  virtual int IsFull();
  virtual HRESULT ClipToContent();
  // Narrows the visible area to r (sheet coordinates); an area that does not meet r becomes
  // empty. Always S_OK.
  virtual HRESULT ClipTo(const Rect* r);
  // The held page as a Canvas of the sheet, its resources given to the sheet.
  virtual HRESULT WritePageContent(IPrintWriteStream* out, IFixedPage* sheet, ResourceCopier* copier,
                                   int clipToContent);
  virtual HRESULT AppendTrailingMarkup(BSTR text);
  virtual HRESULT WriteOwnSheetTicket(IFixedPage* page, IXpsDocumentConsumer* consumer);
  // The sheet's ticket: the source's ticket (or the empty ticket when the source has none and
  // flags are set) with the flags' features written, attached to the sheet as one new part.
  virtual HRESULT WriteSheetTicket(IFixedPage* ticketSource, IFixedPage* sheet, IXpsDocumentConsumer* consumer);
  virtual HRESULT SetTicketValues(const SheetTicketValues* values);
  virtual HRESULT GetTicketValues(SheetTicketValues* out);
  virtual HRESULT WriteTicketDom(IXMLDOMDocument2* dom, IPrintWriteStream* out);
  virtual HRESULT AttachTicket(IXMLDOMDocument2* dom, BSTR partName, IFixedPage* page, IXpsDocumentConsumer* consumer);
  virtual HRESULT SetVisibleCorners(const Rect* r);

 protected:
  xpsfw::Matrix2D transform_;
  double sheetWidth_ = 0;
  double sheetHeight_ = 0;
  Rect contentRect_{0, 0, 0, 0};
  PointD corners_[4]{};
  IFixedPage* page_ = nullptr;
  xpsfw::WideStringBuffer trailingMarkup_;
  uint32_t ticketFlags_ = 0;
  SheetTicketValues ticketValues_;
};

}  // namespace xpslayout
