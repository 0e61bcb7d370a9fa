// Orientation, binding-edge and duplex rules of the private DEVMODE.
//
// Orientation, N-up, booklet, binding edge and duplex direction depend on one another: a 2-up
// page on portrait paper is printed on a landscape sheet, a booklet folds the sheet, and the
// binding edge decides whether the back side turns over the long or the short edge. These rules
// keep the related fields of a private DEVMODE consistent after a merge and give the public
// duplex value. They read the model's "BookletPrint", "BindingEdge" and "AdhesiveBind" settings.
#pragma once

#include <win/types.h>

struct ModelInfo;

// Binding-edge values of the private DEVMODE.
inline constexpr BYTE kBindingAuto = 14;
inline constexpr BYTE kBindingLeft = 15;
inline constexpr BYTE kBindingRight = 16;
inline constexpr BYTE kBindingTop = 17;

// N-up count of the record: Nup_op when N-up is on, else 0; the poster values count as 0.
int Lay_NupCount(const BYTE* dm);
bool Lay_IsBooklet(const BYTE* dm);
// A booklet folded by the printer (the model's booklet is not the driver's), or adhesive
// binding on a model that has it.
bool Lay_IsBound(const ModelInfo& model, const BYTE* dm);

BYTE Lay_EffectiveOrientation(const ModelInfo& model, const BYTE* dm, BYTE orientation);
int Lay_SheetIsLandscape(const BYTE* dm);
int Lay_NupOrderClass(const BYTE* dm);
LONG Lay_OutputPaperCode(const ModelInfo& model, const BYTE* dm);
BYTE Lay_AutoBindingEdge(const ModelInfo& model, const BYTE* dm, LONG outputPaperCode, BYTE orientation);
BYTE Lay_EffectiveBindingEdge(const ModelInfo& model, const BYTE* dm);
bool Lay_IsLongEdgeBinding(const ModelInfo& model, const BYTE* dm);
bool Lay_IsShortEdgeDuplex(const ModelInfo& model, const BYTE* dm);
bool Lay_IsLongEdgeDuplex(const ModelInfo& model, const BYTE* dm);

// Size (0.1 mm) and edges of a booklet's page; 1 when the booklet page rule applies.
struct PaperGeometry {
  LONG width;
  LONG length;
  LONG edges[4];  // the paper record's edge block order
};
BOOL Lay_BookletPageSize(const ModelInfo& model, const BYTE* dm, PaperGeometry* out);

// Normalisations after a merge; each returns 1 when it changed the field.
BOOL Lay_NormaliseBindingEdge(const ModelInfo& model, BYTE* dm);
BOOL Lay_NormaliseNupStyle(BYTE* dm);
BOOL Lay_NormaliseBindingSide(BYTE* dm);
BOOL Lay_NormaliseCombination(const ModelInfo& model, BYTE* dm);
// The four in their order.
void Lay_NormaliseAll(const ModelInfo& model, BYTE* dm);

// Duplex requests of a public DEVMODE (dmDuplex 2 or 3 asks for duplex).
void Lay_SetSimplex(BYTE* dm);
void Lay_RequestDuplex4Bind(BYTE* dm, SHORT dmDuplex);
void Lay_RequestDuplexAuto(const ModelInfo& model, BYTE* dm, SHORT dmOrientation, SHORT dmDuplex);
void Lay_KeepBookletBinding(const ModelInfo& model, BYTE* dm, LONG orientationSource);

// The public duplex value (DMDUP_*), or `current` where the rules leave it unchanged.
SHORT Lay_PublicDuplex(const ModelInfo& model, const BYTE* dm, SHORT current);
