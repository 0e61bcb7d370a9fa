// WatermarkParameters: one page's watermark settings together with its paper, orientation and
// the job's resolution, and every value the watermark element draws with, already converted:
// opacity, colour and stroke texts, the origin and page size in 1/96 inch, and the cache key
// under which pages with equal watermarks share one resource dictionary. Built once per page,
// read-only afterwards.
#pragma once

#include "core/com_bstr.h"
#include "ticket/paper_info.h"
#include "watermark_settings.h"

#include <win/hresult.h>
#include <win/types.h>

namespace xpswmk {

struct PointD {
  double x;
  double y;
};

struct SizeD {
  double width;
  double height;
};

// Longest page side drawn on, in 1/96 inch (200 inches). A paper beyond it gets no watermark.
inline constexpr double kMaxPageSide = 19200.0;

class WatermarkParameters {
 public:
  // Copies the settings, the paper pair and the orientation (0 landscape, 1 portrait); keeps the
  // pointer to the job's resolution index (0: 600, 1: 1200 dots per inch).
  WatermarkParameters(const WatermarkSettings& settings, const xpsfw::PaperInfoPair& paper, LONG orientation,
                      const LONG* resolution);
  virtual ~WatermarkParameters() = default;
  WatermarkParameters(const WatermarkParameters&) = default;
  WatermarkParameters& operator=(const WatermarkParameters&) = default;

  // Every accessor answers E_POINTER for a null out-pointer. Those marked "enabled only" answer
  // HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED) when the watermark is not enabled.
  HRESULT GetEnabled(LONG* value) const;
  HRESULT GetFirstPageOnly(LONG* value) const;
  HRESULT GetRepeat(LONG* value) const;
  HRESULT GetFrame(LONG* value) const;
  HRESULT GetColourFromDensity(LONG* value) const;
  // The text-run style code of the font style (bit 0 bold, bit 1 italic).
  HRESULT GetStyleCode(LONG* value) const;
  HRESULT GetAngle(double* value) const;
  HRESULT GetFontSize(LONG* value) const;               // enabled only
  HRESULT GetText(xpsfw::ComBstr* value) const;         // enabled only
  HRESULT GetFontName(xpsfw::ComBstr* value) const;     // enabled only
  HRESULT GetOpacity(double* value) const;
  HRESULT GetOpacityText(xpsfw::ComBstr* value) const;
  HRESULT GetGreyLevel(LONG* value) const;
  HRESULT GetColourText(xpsfw::ComBstr* value) const;   // enabled only
  // The frame's stroke for a font size: 0.16 of it with a frame, 0 without.
  HRESULT GetStrokeThickness(LONG fontSize, double* value) const;           // enabled only
  HRESULT GetStrokeThicknessText(LONG fontSize, xpsfw::ComBstr* value) const;  // enabled only
  // (positionX / 100, -positionY / 100).
  HRESULT GetPositionFactors(PointD* value) const;
  // Where the watermark is centred, and the centre of the printable area; E_FAIL for a job
  // resolution index that is not known.
  HRESULT GetOrigin(PointD* value) const;
  HRESULT GetCentre(PointD* value) const;
  // E_FAIL when a side is not greater than 0 or greater than kMaxPageSide, or for an unknown
  // resolution index.
  HRESULT GetPageSize(SizeD* value) const;
  HRESULT GetTileMode(xpsfw::ComBstr* value) const;
  HRESULT GetCacheKey(xpsfw::ComBstr* value) const;

 private:
  HRESULT GetDpi(double* dpi) const;
  HRESULT GetPoint(double positionX, double positionY, PointD* value) const;

  WatermarkSettings settings_;
  xpsfw::PaperInfoPair paper_;
  LONG orientation_;
  const LONG* resolution_;
};

}  // namespace xpswmk
