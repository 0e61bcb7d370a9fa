// The composer base: transforms, visible area, canvas pieces and the sheet ticket.
#include "sheet_composer.h"

#include "core/com_boundary.h"
#include "core/number_text.h"
#include "core/part_name_generator.h"
#include "core/xd_exception.h"
#include "filter/xps_filter_base.h"
#include "page_content_handlers.h"
#include "parts/copy_page_resources.h"
#include "parts/load_xml_dom.h"
#include "parts/part_factory.h"
#include "parts/sequential_stream_adapter.h"

#include <win/comptr.h>
#include <win/error.h>
#include <win/msxml_sax.h>

#include <new>

namespace xpslayout {
namespace {

using xpsfw::CatchXD;
using xpsfw::Matrix2D;
using xpsfw::NumberText;
using xpsfw::WideStringBuffer;

constexpr char16_t kXpsNamespace[] = u"http://schemas.microsoft.com/xps/2005/06";
constexpr char16_t kXmlDeclaration[] = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// A null text becomes an empty string, so a null from SysAllocString can only mean that memory ran
// out. The caller owns the string and frees it with SysFreeString.
HRESULT ToBstr(const char16_t* text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocString(text ? text : u"");
  return *out ? S_OK : E_OUTOFMEMORY;
}

void AppendNumber(WideStringBuffer* text, double value) {
  NumberText number(value);
  text->Append(number.Text());
}

// Maps the four corners through the matrix (with translation).
void MapCorners(PointD* corners, Matrix2D* m) {
  // TransformPoints works in place on a flat array of x, y pairs, so the corners are copied in and
  // back out.
  double points[8];
  for (int i = 0; i < 4; ++i) points[2 * i] = corners[i].x, points[2 * i + 1] = corners[i].y;
  m->TransformPoints(points, 4, 1);
  for (int i = 0; i < 4; ++i) corners[i] = {points[2 * i], points[2 * i + 1]};
}


}  // namespace

HRESULT PageResourceCopier::CopyPageResources(IFixedPage* source, IFixedPage* sheet) {
  return xpsfw::CopyPageResources(source, sheet);
}

HRESULT NewSheetPart(IXpsDocumentConsumer* consumer, double width, double height, IFixedPage** sheet) {
  if (!consumer || !sheet) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    xpsfw::ComBstr name;
    xpsfw::PartNameGenerator names(u"Layout");
    HRESULT hr = names.MakeName(xpsfw::kPartFixedPage, name.Put());
    if (FAILED(hr)) return hr;
    xpsfw::PartFactory factory(consumer);
    return factory.CreateFixedPage(width, height, name.Text(), sheet);
  });
}

void AppendSheetHeader(WideStringBuffer* text, double width, double height) {
  text->Append(kXmlDeclaration);
  text->Append(u"<FixedPage Width=\"");
  AppendNumber(text, width);
  text->Append(u"\" Height=\"");
  AppendNumber(text, height);
  text->Append(u"\" xmlns=\"");
  text->Append(kXpsNamespace);
  text->Append(u"\" xml:lang=\"und\"");
}

SheetComposer::SheetComposer() = default;

// A null size or rectangle leaves the zero defaults, and a null page leaves the composer empty.
// The call to SetVisibleCorners is virtual, but inside a constructor it reaches this class's
// version, not an override.
SheetComposer::SheetComposer(const double* sheetSize, const Rect* contentRect, IFixedPage* page) {
  if (sheetSize) sheetWidth_ = sheetSize[0], sheetHeight_ = sheetSize[1];
  if (contentRect) contentRect_ = *contentRect;
  page_ = page;
  if (page_) page_->AddRef();
  SetVisibleCorners(&contentRect_);
}

SheetComposer::~SheetComposer() {
  if (page_) page_->Release();
}

HRESULT SheetComposer::GetTransform(Matrix2D* out) {
  if (!out) return E_POINTER;
  *out = transform_;
  return S_OK;
}

HRESULT SheetComposer::AppendTransform(const Matrix2D* m) {
  if (!m) return E_FAIL;
  // The product is built in a copy, so a failed multiplication leaves the transform as it was.
  Matrix2D product = transform_;
  if (product.Multiply(m, Matrix2D::kAppend) != Matrix2D::kOk) return E_FAIL;
  transform_ = product;
  return S_OK;
}

// Adding to the last two elements equals appending a translation matrix: the move is in sheet
// units whatever scale came before. With elements 2, 0, 0, 2, -50, -50 and dx -700 the horizontal
// offset becomes -750, not -1450.
HRESULT SheetComposer::Translate(const double* dx, const double* dy) {
  if (!dx || !dy) return E_POINTER;
  double elements[6];
  if (transform_.GetElements(elements) != Matrix2D::kOk) return E_FAIL;
  transform_.Set(elements[0], elements[1], elements[2], elements[3], elements[4] + *dx, elements[5] + *dy);
  return S_OK;
}

HRESULT SheetComposer::Scale(const double* factor, const PointD* point) { return ScaleAbout(factor, point); }

// Goes through the virtual Scale, so an override of Scale takes effect here;
// ScaleAboutContentOrigin calls ScaleAbout and passes it by.
HRESULT SheetComposer::ScaleAtContentOrigin(const double* factor, const PointD*) {
  const PointD origin{contentRect_.x, contentRect_.y};
  return Scale(factor, &origin);
}

HRESULT SheetComposer::ScaleAbout(const double* factor, const PointD* point) {
  if (!factor || !point) return E_POINTER;
  const double s = *factor;
  // The offset keeps the given point fixed. With s 2 and x 50 it is -50, and 50 maps to 2 * 50 -
  // 50 = 50.
  const Matrix2D m(s, 0, 0, s, (1 - s) * point->x, (1 - s) * point->y);
  return AppendTransform(&m);
}

HRESULT SheetComposer::ScaleAboutContentOrigin(const double* factor) {
  const PointD origin{contentRect_.x, contentRect_.y};
  return ScaleAbout(factor, &origin);
}

HRESULT SheetComposer::SetVisibleArea(const Rect* r, int inPageCoordinates) {
  if (!r) return E_POINTER;
  if (inPageCoordinates == 0) {
    // The inverse is computed before the corners are touched, so a transform that cannot be
    // inverted leaves the old visible area in place.
    Matrix2D inverse = transform_;
    if (inverse.Invert() != Matrix2D::kOk) return E_FAIL;
    SetVisibleCorners(r);
    MapCorners(corners_, &inverse);
    return S_OK;
  }
  return SetVisibleCorners(r);
}

// Only the opposite corners 0 and 2 are read, which gives the true bounds while the corners form a
// rectangle parallel to the axes, as after moves, scaling and quarter turns. A turn can swap the
// two: corners at x 100 and x 40 give width -60, which is turned into x 40, width 60.
HRESULT SheetComposer::GetVisibleBounds(Rect* out) {
  if (!out) return E_FAIL;
  Rect r{corners_[0].x, corners_[0].y, corners_[2].x - corners_[0].x, corners_[2].y - corners_[0].y};
  if (r.width < 0) r.x += r.width, r.width = -r.width;
  if (r.height < 0) r.y += r.height, r.height = -r.height;
  *out = r;
  return S_OK;
}

HRESULT SheetComposer::SetContentRect(const Rect* r) {
  if (!r) return E_POINTER;
  contentRect_ = *r;
  return S_OK;
}

HRESULT SheetComposer::GetContentRect(Rect* out) {
  if (!out) return E_FAIL;
  *out = contentRect_;
  return S_OK;
}

HRESULT SheetComposer::GetSheetSize(double* width, double* height) {
  if (!width || !height) return E_FAIL;
  *width = sheetWidth_;
  *height = sheetHeight_;
  return S_OK;
}

HRESULT SheetComposer::SetSheetSize(const double* width, const double* height) {
  if (!width || !height) return E_POINTER;
  sheetWidth_ = *width;
  sheetHeight_ = *height;
  return S_OK;
}

HRESULT SheetComposer::Rotate180() {
  const double degrees = 180;
  return Rotate(&degrees);
}

HRESULT SheetComposer::Rotate90(int direction) {
  const double degrees = direction == 0 ? 90 : 270;
  const double w = sheetWidth_, h = sheetHeight_;
  // Rotate uses the centre of the current sheet size, so it must run before width and height are
  // exchanged.
  HRESULT hr = Rotate(&degrees);
  if (FAILED(hr)) return hr;
  // A quarter turn about the centre leaves the sheet off the origin. An 800 x 1000 sheet then
  // covers x -100 to 900 and y 100 to 900; dx 100 and dy -100 bring it to 0 to 1000 and 0 to 800.
  // The shift is the same for both directions. The visible corners need no change because they are
  // in page coordinates.
  const double dx = (h - w) / 2, dy = (w - h) / 2;
  if (SUCCEEDED(Translate(&dx, &dy))) {
    sheetWidth_ = h;
    sheetHeight_ = w;
    contentRect_ = {contentRect_.y, contentRect_.x, contentRect_.height, contentRect_.width};
  }
  return hr;
}

HRESULT SheetComposer::Rotate(const double* degrees) {
  if (!degrees) return E_POINTER;
  const double cx = sheetWidth_ / 2, cy = sheetHeight_ / 2;
  // The three steps work on a copy that is stored only when all of them succeed, so a failure
  // cannot leave the page half rotated.
  Matrix2D m = transform_;
  if (m.Translate(-cx, -cy, Matrix2D::kAppend) != Matrix2D::kOk ||
      m.Rotate(*degrees, Matrix2D::kAppend) != Matrix2D::kOk || m.Translate(cx, cy, Matrix2D::kAppend) != Matrix2D::kOk)
    return E_FAIL;
  transform_ = m;
  return S_OK;
}

HRESULT SheetComposer::FormatHeight(BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return CatchXD([&] { return NumberText(sheetHeight_).CopyTo(out); });
}

HRESULT SheetComposer::FormatWidth(BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return CatchXD([&] { return NumberText(sheetWidth_).CopyTo(out); });
}

HRESULT SheetComposer::FormatContentBox(BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return xpsfw::AtComBoundary([&] {
    // The order is x, y, width, height, as the ContentBox attribute of a FixedPage expects. The
    // numbers are named locals so that their texts outlive the Format call.
    NumberText x(contentRect_.x), y(contentRect_.y), w(contentRect_.width), h(contentRect_.height);
    WideStringBuffer text;
    text.Format(u"%ws,%ws,%ws,%ws", x.Text(), y.Text(), w.Text(), h.Text());
    return ToBstr(text.Text(), out);
  });
}

HRESULT SheetComposer::GetTrailingMarkup(BSTR* out) {
  if (!out) return E_POINTER;
  return ToBstr(trailingMarkup_.Text(), out);
}

HRESULT SheetComposer::BeginPageCanvas(BSTR* out, int clipToContent) {
  if (!out) return E_POINTER;
  *out = nullptr;
  double e[6];
  if (transform_.GetElements(e) != Matrix2D::kOk) return E_FAIL;
  return xpsfw::AtComBoundary([&] {
    WideStringBuffer text(u"><Canvas");
    if (!transform_.IsIdentity()) {
      text.Append(u" RenderTransform=\"");
      for (int i = 0; i < 6; ++i) {
        if (i) text.Append(u",");
        AppendNumber(&text, e[i]);
      }
      text.Append(u"\"");
    }
    // The narrowing is stored in the corners, so it stays in force for later calls and for
    // GetVisibleBounds. It must come before the loop that writes them.
    if (clipToContent) ClipToContent();
    // The corners are written untransformed because XPS applies a Canvas's RenderTransform to its
    // Clip as well.
    text.Append(u" Clip=\"M ");
    for (int i = 0; i < 4; ++i) {
      if (i) text.Append(u" L ");
      AppendNumber(&text, corners_[i].x);
      text.Append(u",");
      AppendNumber(&text, corners_[i].y);
    }
    text.Append(u" z\"");
    return ToBstr(text.Text(), out);
  });
}

// Unlike the start piece this is a complete end tag, so nothing after it has to close a bracket.
HRESULT SheetComposer::EndPageCanvas(BSTR* out) { return ToBstr(kInPlaceCanvasEnd, out); }

HRESULT SheetComposer::SetPage(IFixedPage* page) {
  // The new page gets its reference before the old one is released, so setting the page already
  // held cannot destroy it. Null empties the composer.
  if (page) page->AddRef();
  if (page_) page_->Release();
  page_ = page;
  return S_OK;
}

HRESULT SheetComposer::GetPage(IFixedPage** out) {
  if (!out) return E_POINTER;
  *out = page_;
  return S_OK;
}

HRESULT SheetComposer::GetTicketFlags(uint32_t* out) {
  if (!out) return E_POINTER;
  *out = ticketFlags_;
  return S_OK;
}

// Bits only accumulate and none is cleared here. A setting is taken back with its own removal bit,
// which ApplySheetTicketFlags handles after the writing bit.
HRESULT SheetComposer::AddTicketFlags(uint32_t bits) {
  ticketFlags_ |= bits;
  return S_OK;
}

int SheetComposer::IsFull() { return page_ ? 1 : 0; }

HRESULT SheetComposer::ClipToContent() { return ClipTo(&contentRect_); }

HRESULT SheetComposer::ClipTo(const Rect* r) {
  if (!r) return S_OK;
  Matrix2D inverse = transform_;
  // Without an inverse the clipped area could not be brought back into page coordinates.
  if (inverse.Invert() != Matrix2D::kOk) return S_OK;
  // The corners go to sheet coordinates, are cut there and come back through the inverse. With a
  // scale of 2 about 0 and a visible area and r both from 0 to 700, the area becomes 0 to 1400, is
  // cut to 0 to 700 and returns as 0 to 350 of the page.
  MapCorners(corners_, &transform_);
  Rect bounds, clipped;
  GetVisibleBounds(&bounds);
  xpsfw::IntersectRect(&clipped, bounds, *r);
  // Rectangles that do not meet can give negative extents. Without the zero, GetVisibleBounds
  // would flip them into an area with a positive size.
  if (clipped.width < 0) clipped.width = 0;
  if (clipped.height < 0) clipped.height = 0;
  SetVisibleCorners(&clipped);
  MapCorners(corners_, &inverse);
  return S_OK;
}

HRESULT SheetComposer::WritePageContent(IPrintWriteStream* out, IFixedPage* sheet, ResourceCopier* copier, int) {
  if (!out || !page_) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    win::ComPtr<IPrintReadStream> input;
    HRESULT hr = page_->GetStream(input.Put());
    if (FAILED(hr)) return hr;
    win::ComPtr<ISAXContentHandler> handler;
    handler.Attach(xpsfw::NewComObject<PageEmbedHandler>(out, this));
    if (FAILED(hr = xpsfw::ParseMarkup(input.Get(), handler.Get()))) return hr;
    // The page's markup is already in the stream at this point; a null copier makes the result
    // E_PENDING, which callers see as a failure.
    if (!copier) return E_PENDING;
    return copier->CopyPageResources(page_, sheet);
  });
}

HRESULT SheetComposer::AppendTrailingMarkup(BSTR text) {
  if (!text) return E_POINTER;
  return xpsfw::AtComBoundary([&] {
    // Texts are joined in the order of the calls, with nothing put between them.
    trailingMarkup_.EnsureAllocated();
    trailingMarkup_.Append(text);
    return S_OK;
  });
}

// The page is both ticket source and target, for a page that is its own sheet.
HRESULT SheetComposer::WriteOwnSheetTicket(IFixedPage* page, IXpsDocumentConsumer* consumer) {
  return WriteSheetTicket(page, page, consumer);
}

HRESULT SheetComposer::WriteSheetTicket(IFixedPage* ticketSource, IFixedPage* sheet, IXpsDocumentConsumer* consumer) {
  if (!ticketSource) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    win::ComPtr<IPartPrintTicket> source;
    HRESULT hr = ticketSource->GetPrintTicket(source.Put());
    // A page can report a missing ticket in two ways: with ERROR_NOT_FOUND, or with success and a
    // null pointer. Any other failure is a real one and is returned.
    const bool noTicket = hr == HRESULT_FROM_WIN32(ERROR_NOT_FOUND) || (SUCCEEDED(hr) && !source);
    if (FAILED(hr) && !noTicket) return hr;
    // With no ticket and no flags there is nothing to write, and the sheet stays without a ticket
    // part. A source ticket is written to a new part even when no flag is set.
    if (noTicket && ticketFlags_ == 0) return S_OK;
    if (!sheet) return E_POINTER;
    xpsfw::ComBstr name;
    xpsfw::PartNameGenerator names(u"Layout");
    if (FAILED(hr = names.MakeNameWithExtension(xpsfw::kPartPrintTicket, u"xml", name.Put()))) return hr;
    // A page without a ticket gets the empty ticket built in memory, so that the sheet ends up
    // with one ticket part only.
    win::ComPtr<IXMLDOMDocument2> dom;
    if (noTicket) {
      WideStringBuffer empty;
      xpsfw::PartFactory::EmptyPrintTicketMarkup(&empty);
      hr = xpsfw::LoadXmlDomFromText(empty.Text(), dom.Put());
    } else {
      hr = xpsfw::LoadXmlDomFromPart(source.Get(), dom.Put());
    }
    if (FAILED(hr)) return hr;
    // The edits are made on the loaded DOM, so the source page's own ticket part keeps its
    // content. A failure here returns before a part is requested from the consumer.
    if (FAILED(hr = ApplySheetTicketFlags(dom.Get(), ticketFlags_, ticketValues_))) return hr;
    return AttachTicket(dom.Get(), name.Get(), sheet, consumer);
  });
}

HRESULT SheetComposer::SetTicketValues(const SheetTicketValues* values) {
  if (!values) return E_POINTER;
  return xpsfw::AtComBoundary([&] {
    ticketValues_ = *values;
    return S_OK;
  });
}

HRESULT SheetComposer::GetTicketValues(SheetTicketValues* out) {
  if (!out) return E_POINTER;
  return xpsfw::AtComBoundary([&] {
    *out = ticketValues_;
    return S_OK;
  });
}

HRESULT SheetComposer::WriteTicketDom(IXMLDOMDocument2* dom, IPrintWriteStream* out) {
  if (!dom) return E_POINTER;
  return xpsfw::WriteTicketText(dom, out);
}

HRESULT SheetComposer::AttachTicket(IXMLDOMDocument2* dom, BSTR partName, IFixedPage* page,
                                    IXpsDocumentConsumer* consumer) {
  if (!dom || !page || !consumer) return E_POINTER;
  // A null BSTR counts as an empty string, so both are refused in the same way.
  if (!partName || !*partName) return E_INVALIDARG;
  win::ComPtr<IPartPrintTicket> part;
  win::ComPtr<IPrintWriteStream> stream;
  HRESULT hr = consumer->GetNewEmptyPart(partName, IID_IPartPrintTicket, part.PutVoid(), stream.Put());
  if (FAILED(hr)) return hr;
  if (!part || !stream) return E_FAIL;
  hr = WriteTicketDom(dom, stream.Get());
  // The stream is closed whether or not the write succeeded. The page is given the ticket last, so
  // it never refers to one whose write failed.
  stream->Close();
  if (FAILED(hr)) return hr;
  return page->SetPrintTicket(part.Get());
}

// The corners run top left, top right, bottom right, bottom left. GetVisibleBounds needs 0 and 2
// to be opposite, and BeginPageCanvas draws the clip outline in this order.
HRESULT SheetComposer::SetVisibleCorners(const Rect* r) {
  if (!r) return E_POINTER;
  corners_[0] = {r->x, r->y};
  corners_[1] = {r->x + r->width, r->y};
  corners_[2] = {r->x + r->width, r->y + r->height};
  corners_[3] = {r->x, r->y + r->height};
  return S_OK;
}

}  // namespace xpslayout
