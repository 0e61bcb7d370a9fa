// Orientation, binding-edge and duplex rules: the derived values (N-up count, sheet orientation,
// automatic binding edge), the normalisations after a merge, the duplex requests of a public
// DEVMODE and the public duplex value.
#include "orientation_rules.h"

#include "model_info.h"
#include "paper_records.h"
#include "private_devmode.h"

#include <cstring>

using namespace pdm;

namespace {

constexpr BYTE kPortrait = 1;
constexpr BYTE kLandscape = 2;
// Both 356 and kOutPaperSameAsDocument mean the document's own paper; 358 makes
// Lay_OutputPaperCode search for a partner paper.
constexpr WORD kOutPaperSameSize = 356;
constexpr WORD kOutPaperBookletSheet = 358;

bool DriverBooklet(const ModelInfo& m) { return m.BookletPrint == 1; }
bool FourBind(const ModelInfo& m) { return m.BindingEdge == 1; }
bool IsPoster(BYTE op) { return op >= 7 && op <= 9; }
// Bit 0x1000 or the range 512 to 521 marks a code without a paper record of its own; the rules
// below use record 256 or the sizes in the DEVMODE for it.
bool IsUserCode(LONG code) { return (code & 0x1000) || (code >= 512 && code <= 521); }
BYTE Swapped(BYTE o) { return o == kPortrait ? kLandscape : kPortrait; }
bool OutIsDocument(WORD out) { return out == kOutPaperSameSize || out == kOutPaperSameAsDocument; }

// How the N-up choice bears on the sheet: 0 none (off, or 1-up-like choices 2, 4, 5), 1 when
// 2-up or 6-up turn the sheet, -1 when the rules leave the record as it is.
int NupTurn(const BYTE* dm) {
  const BYTE nup = Pdm_Get(dm, kNup), op = Pdm_Get(dm, kNupOp);
  if (nup == 0) return 0;
  if (nup != 1) return -1;
  // The field holds a choice code, not a page count: code 1 is 2-up and turns the sheet, while
  // code 2 does not.
  if (op == 2 || op == 4 || op == 5) return 0;
  if (op == 1 || op == 3) return 1;
  return -1;
}

}  // namespace

int Lay_NupCount(const BYTE* dm) {
  if (Pdm_Get(dm, kNup) != 1) return 0;
  const BYTE op = Pdm_Get(dm, kNupOp);
  // Codes 6 and above 9 pass through unchanged, so callers test for n > 5 or fall to their default
  // case.
  return IsPoster(op) ? 0 : op;
}

bool Lay_IsBooklet(const BYTE* dm) {
  const BYTE sides = Pdm_Get(dm, kDoubleSides);
  return sides == 3 || sides == 4;
}

bool Lay_IsBound(const ModelInfo& model, const BYTE* dm) {
  return (Lay_IsBooklet(dm) && !DriverBooklet(model)) || (Pdm_Get(dm, kAdhesiveBinding) && model.AdhesiveBind == 1);
}

BYTE Lay_EffectiveOrientation(const ModelInfo& model, const BYTE* dm, BYTE orientation) {
  const int n = Lay_NupCount(dm);
  const bool rotated = Pdm_Get(dm, kRotate180) != 0;
  // A booklet made by the driver swaps the orientation at once; N-up and rotation are not
  // consulted.
  if (Lay_IsBooklet(dm) && DriverBooklet(model)) return Swapped(orientation);
  if (n > 5) return orientation;
  // A turning N-up choice and the rotation cancel each other: portrait with code 1 gives
  // landscape, and with kRotate180 also set it gives portrait again.
  if (n == 1 || n == 3) return rotated ? orientation : Swapped(orientation);
  // Posters count as 0 in `n`, so the raw choice is tested here; otherwise the rotation below
  // would swap them.
  if (Pdm_Get(dm, kNup) == 1 && IsPoster(Pdm_Get(dm, kNupOp))) return orientation;
  return rotated ? Swapped(orientation) : orientation;
}

// Looks at orientation and N-up alone, not at booklet or rotation as Lay_EffectiveOrientation
// does. The result is -1 for choices such as 6, and callers then leave their field as it is.
int Lay_SheetIsLandscape(const BYTE* dm) {
  const int n = Lay_NupCount(dm);
  const bool landscape = Pdm_Get(dm, kOrientation) != kPortrait;
  if (n == 0 || n == 2 || n == 4 || n == 5) return landscape ? 1 : 0;
  if (n == 1 || n == 3) return landscape ? 0 : 1;
  return -1;
}

// The class picks the range of layout styles that Lay_NormaliseNupStyle accepts: 0 for 0 and 1, 1
// for 2 and 3, 2 for 4 to 7. It is -1 when N-up is off.
int Lay_NupOrderClass(const BYTE* dm) {
  const int n = Lay_NupCount(dm);
  if (n == 1) return Pdm_Get(dm, kOrientation) == kPortrait ? 0 : 1;
  if (n >= 2 && n <= 5) return 2;
  return -1;
}

LONG Lay_OutputPaperCode(const ModelInfo& model, const BYTE* dm) {
  const LONG document = Pdm_Get(dm, kPaperCode);
  const WORD out = Pdm_Get(dm, kOutPaperSize);
  if (OutIsDocument(out)) return document;
  // Any other value is itself the code of the output paper.
  if (out != kOutPaperBookletSheet) return out;
  if (IsUserCode(document) || document == 256) return document;
  const PaperRecord* paper = Mdl_FindPaperByValue(model, document);
  if (!paper) return document;
  const OptionList list = Mdl_ListView(model.PaperSizeList);
  for (BYTE* item = Opt_FirstItem(list); item; item = Opt_NextItem(list, item)) {
    const auto* r = reinterpret_cast<const PaperRecord*>(item);
    // The partner is the first record whose secondKey names the document's paper. This comparison
    // minds case, unlike Opt_FindByKey, and records with an empty secondKey are skipped.
    if (r->secondKey[0] && std::strncmp(r->secondKey, paper->head.key, sizeof r->secondKey) == 0) return r->head.value;
  }
  return document;
}

BYTE Lay_AutoBindingEdge(const ModelInfo& model, const BYTE* dm, LONG code, BYTE e) {
  // User codes borrow the record of code 256 for the word440 test below.
  if (IsUserCode(code)) code = 256;
  if (Lay_IsBooklet(dm) && !DriverBooklet(model)) return e == kPortrait ? kBindingLeft : kBindingTop;
  const PaperRecord* paper = Mdl_FindPaperByValue(model, code);
  if (!paper) return kBindingLeft;
  // A nonzero word440 reverses the usual choice: portrait binds at the top and landscape at the
  // left.
  if (paper->word440) return e == kPortrait ? kBindingTop : kBindingLeft;
  return e == kPortrait ? kBindingLeft : kBindingTop;
}

BYTE Lay_EffectiveBindingEdge(const ModelInfo& model, const BYTE* dm) {
  const BYTE edge = Pdm_Get(dm, kBindingEdge);
  // An explicit edge is returned as stored; the automatic one becomes kBindingLeft or kBindingTop,
  // so callers do not see kBindingAuto.
  if (edge != kBindingAuto) return edge;
  return Lay_AutoBindingEdge(model, dm, Lay_OutputPaperCode(model, dm),
                             Lay_EffectiveOrientation(model, dm, Pdm_Get(dm, kOrientation)));
}

bool Lay_IsLongEdgeBinding(const ModelInfo& model, const BYTE* dm) {
  const BYTE edge = Lay_EffectiveBindingEdge(model, dm);
  const bool portrait = Lay_EffectiveOrientation(model, dm, Pdm_Get(dm, kOrientation)) == kPortrait;
  // These values mean the long edge in either orientation. Left, right and top depend on the
  // effective orientation: top is the long edge on a landscape sheet, left on a portrait one. The
  // remaining values count as short.
  if (edge <= 3 || edge == 10 || edge == 12) return true;
  if (edge == kBindingLeft || edge == kBindingRight) return portrait;
  if (edge == kBindingTop) return !portrait;
  return false;
}

bool Lay_IsShortEdgeDuplex(const ModelInfo& model, const BYTE* dm) {
  // A booklet has kDoubleSides 3 or 4, so it is neither short-edge nor long-edge duplex here.
  return Pdm_Get(dm, kDoubleSides) == 2 && !Lay_IsLongEdgeBinding(model, dm);
}

bool Lay_IsLongEdgeDuplex(const ModelInfo& model, const BYTE* dm) {
  return Pdm_Get(dm, kDoubleSides) == 2 && Lay_IsLongEdgeBinding(model, dm);
}

BOOL Lay_BookletPageSize(const ModelInfo& model, const BYTE* dm, PaperGeometry* out) {
  const bool applies = (Lay_IsBooklet(dm) && !DriverBooklet(model)) || Pdm_Get(dm, kRotate180) ||
                       Pdm_Get(dm, kAdhesiveBinding);
  // `out` stays untouched on this return, but is already zeroed if a later test returns 0.
  if (!applies || !out) return 0;
  *out = {};
  const LONG code = Lay_OutputPaperCode(model, dm);
  if (!IsUserCode(code) && code != 256) {
    const PaperRecord* paper = Mdl_FindPaperByValue(model, code);
    // A paper with a fixed code needs a second size in its record; without one there is no booklet
    // page.
    if (!paper || !paper->secondSizeFlag) return 0;
    out->width = static_cast<LONG>(paper->secondSizeWords[1]);
    out->length = static_cast<LONG>(paper->secondSizeWords[2]);
    for (int i = 0; i < 4; ++i) out->edges[i] = static_cast<LONG>(paper->blockC[i]);
    return 1;
  }
  const bool document = OutIsDocument(Pdm_Get(dm, kOutPaperSize));
  const LONG sheetWidth = document ? Pdm_Get(dm, kPaperWidth) : Pdm_Get(dm, kOutPaperWidth);
  const LONG sheetLength = document ? Pdm_Get(dm, kPaperLength) : Pdm_Get(dm, kOutPaperLength);
  // The page is half of the sheet, split across its length: a sheet 2970 wide and 4200 long gives
  // a page 2100 wide and 2970 long.
  out->width = sheetLength / 2;
  out->length = sheetWidth;
  if (const PaperRecord* custom = Mdl_FindPaperByValue(model, 256))
    for (int i = 0; i < 4; ++i) out->edges[i] = static_cast<LONG>(custom->blockC[i]);
  return 1;
}

BOOL Lay_NormaliseBindingEdge(const ModelInfo& model, BYTE* dm) {
  const BYTE edge = Pdm_Get(dm, kBindingEdge);
  BYTE next = edge;
  // The two kinds of model use separate value sets: 0 to 7 here, 14 to 17 in the else branch. A
  // value from the other set is replaced by a default.
  if (FourBind(model)) {
    switch (Lay_SheetIsLandscape(dm)) {
      case 0: {
        // The low bit is kept while the pair changes: 2 and 3 become 0 and 1, 4 and 5 become 6 and
        // 7. A value of 8 or more, such as kBindingAuto, becomes 0.
        static constexpr BYTE kMap[8] = {0, 1, 0, 1, 6, 7, 6, 7};
        next = edge < 8 ? kMap[edge] : 0;
        break;
      }
      case 1: {
        // The landscape counterpart: 0 and 1 become 2 and 3, 6 and 7 become 4 and 5, so turning
        // the sheet and back restores the edge.
        static constexpr BYTE kMap[8] = {2, 3, 2, 3, 4, 5, 4, 5};
        next = edge < 8 ? kMap[edge] : 2;
        break;
      }
      default: break;
    }
  } else if (edge < kBindingAuto || edge > kBindingTop) {
    next = kBindingAuto;
  }
  Pdm_Set(dm, kBindingEdge, next);
  return next != edge;
}

BOOL Lay_NormaliseNupStyle(BYTE* dm) {
  const BYTE style = Pdm_Get(dm, kNupStyle);
  BYTE next = style;
  switch (Lay_NupOrderClass(dm)) {
    // Styles of the landscape class map to their portrait partners, 2 to 0 and 3 to 1; case 1 does
    // the reverse. Any other style falls to the first of its class.
    case 0: next = (style == 0 || style == 1) ? style : style == 3 ? 1 : 0; break;
    case 1: next = (style == 2 || style == 3) ? style : style == 1 ? 3 : 2; break;
    case 2: next = (style >= 4 && style <= 7) ? style : 4; break;
    default: break;
  }
  Pdm_Set(dm, kNupStyle, next);
  return next != style;
}

BOOL Lay_NormaliseBindingSide(BYTE* dm) {
  const BYTE side = Pdm_Get(dm, kBindingSide);
  const bool portrait = Pdm_Get(dm, kOrientation) == kPortrait;
  BYTE next;
  // Sides 1 and 2 belong to portrait, 3 and 4 to landscape. A side of the other orientation moves
  // to its partner, so 4 becomes 2; an unknown side becomes the first of the pair.
  if (portrait) next = (side == 1 || side == 2) ? side : side == 3 ? 1 : side == 4 ? 2 : 1;
  else next = (side == 3 || side == 4) ? side : side == 1 ? 3 : side == 2 ? 4 : 3;
  Pdm_Set(dm, kBindingSide, next);
  return next != side;
}

BOOL Lay_NormaliseCombination(const ModelInfo& model, BYTE* dm) {
  const BYTE combination = Pdm_Get(dm, kCombination);
  BYTE next = combination;
  // The effective orientation decides, so N-up, rotation or a driver booklet can swap 2 with 4 and
  // 3 with 5. Other values stay.
  if (Lay_EffectiveOrientation(model, dm, Pdm_Get(dm, kOrientation)) == kPortrait) {
    if (combination == 2) next = 4;
    if (combination == 3) next = 5;
  } else {
    if (combination == 4) next = 2;
    if (combination == 5) next = 3;
  }
  Pdm_Set(dm, kCombination, next);
  return next != combination;
}

// Each step writes its own field and reads none that the other three write.
void Lay_NormaliseAll(const ModelInfo& model, BYTE* dm) {
  Lay_NormaliseBindingEdge(model, dm);
  Lay_NormaliseNupStyle(dm);
  Lay_NormaliseBindingSide(dm);
  Lay_NormaliseCombination(model, dm);
}

void Lay_SetSimplex(BYTE* dm) { Pdm_Set(dm, kDoubleSides, 1); }

void Lay_RequestDuplex4Bind(BYTE* dm, SHORT dmDuplex) {
  const int n = Lay_NupCount(dm);
  if (n > 5) return;
  bool landscape = Pdm_Get(dm, kOrientation) != kPortrait;
  // The edge pairs belong to the sheet, which the N-up choices 1 and 3 turn.
  if (n == 1 || n == 3) landscape = !landscape;
  const BYTE edge = Pdm_Get(dm, kBindingEdge);
  if (dmDuplex == 2) {
    // Value 2 asks for the long edge, pairs 0/1 and 2/3; value 3 asks for the short edge, pairs
    // 4/5 and 6/7. An edge already in the right pair is kept, else its first value is set:
    // landscape with dmDuplex 3 and edge 7 gives 4.
    if (!landscape && edge != 0 && edge != 1) Pdm_Set(dm, kBindingEdge, 0);
    if (landscape && edge != 2 && edge != 3) Pdm_Set(dm, kBindingEdge, 2);
  } else if (dmDuplex == 3) {
    if (landscape && edge != 4 && edge != 5) Pdm_Set(dm, kBindingEdge, 4);
    if (!landscape && edge != 6 && edge != 7) Pdm_Set(dm, kBindingEdge, 6);
  }
}

void Lay_RequestDuplexAuto(const ModelInfo& model, BYTE* dm, SHORT dmOrientation, SHORT dmDuplex) {
  Pdm_Set(dm, kDoubleSides, 2);
  // An edge chosen explicitly wins over the public request; duplex has been switched on by then.
  if (Pdm_Get(dm, kBindingEdge) != kBindingAuto) return;
  const BYTE automatic = Lay_AutoBindingEdge(model, dm, Lay_OutputPaperCode(model, dm),
                                             Lay_EffectiveOrientation(model, dm, Pdm_Get(dm, kOrientation)));
  if ((dmDuplex != 2 && dmDuplex != 3) || (dmOrientation != 1 && dmOrientation != 2)) return;
  const int b = NupTurn(dm);
  if (b < 0) return;
  const int s = dmDuplex == 3, l = dmOrientation == 2, r = Pdm_Get(dm, kRotate180) != 0;
  // Short-edge duplex, landscape, a turning N-up and rotation each flip the edge between left and
  // top, so their parity decides. Portrait with dmDuplex 3 alone gives 1, the top; adding 2-up
  // gives 0, the left.
  const bool top = (s ^ l ^ b ^ r) != 0;
  // The edge is written only where the automatic choice would differ from the request; otherwise
  // the field stays kBindingAuto.
  if (top && automatic == kBindingLeft) Pdm_Set(dm, kBindingEdge, kBindingTop);
  if (!top && automatic == kBindingTop) Pdm_Set(dm, kBindingEdge, kBindingLeft);
}

void Lay_KeepBookletBinding(const ModelInfo&, BYTE* dm, LONG orientationSource) {
  if (!Lay_IsBooklet(dm) && !Pdm_Get(dm, kAdhesiveBinding)) return;
  const BYTE edge = Pdm_Get(dm, kBindingEdge);
  if (edge == kBindingAuto) return;
  const int turn = NupTurn(dm);
  if (turn < 0) return;
  bool portrait = orientationSource == kPortrait;
  // The edge has to suit the turned sheet: a portrait source with 2-up is treated as landscape, so
  // left or right becomes top.
  if (turn == 1) portrait = !portrait;
  if (portrait && edge == kBindingTop) Pdm_Set(dm, kBindingEdge, kBindingLeft);
  if (!portrait && (edge == kBindingLeft || edge == kBindingRight)) Pdm_Set(dm, kBindingEdge, kBindingTop);
}

SHORT Lay_PublicDuplex(const ModelInfo& model, const BYTE* dm, SHORT current) {
  const bool booklet = Lay_IsBooklet(dm);
  if (!FourBind(model)) {
    // One-sided output is settled first, so adhesive binding with kDoubleSides 1 still reports 1.
    if (Pdm_Get(dm, kDoubleSides) == 1) return 1;
    if (booklet || Pdm_Get(dm, kAdhesiveBinding)) return 2;
    if (Lay_IsLongEdgeDuplex(model, dm)) return 2;
    if (Lay_IsShortEdgeDuplex(model, dm)) return 3;
    // Reached when kDoubleSides is outside 1 to 4 and adhesive binding is off, as value 2 is
    // either long-edge or short-edge.
    return current;
  }
  // Models with the 0 to 7 edges do not use `current`: whatever is neither a booklet nor duplex
  // reports 1.
  if (Lay_IsLongEdgeDuplex(model, dm) || booklet) return 2;
  if (Lay_IsShortEdgeDuplex(model, dm)) return 3;
  return 1;
}
