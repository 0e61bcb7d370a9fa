// PrintWithBlackFilter: the filter of VLDRXBLK. When the job's ticket asks for print with black
// (and the device does not do it itself), every page is handed to the job's PageRecolorer before
// it is sent on, which turns the text, or the text and graphics, black. The settings are read
// once, when the FixedDocumentSequence arrives; every other part passes through the framework's
// defaults. With target All the pages pass unchanged.
#pragma once

#include "page_recolorer.h"
#include "print_with_black_settings.h"

#include "filter/xps_filter_base.h"

#include <memory>

namespace xpsblack {

class PrintWithBlackFilter : public xpsfw::XpsFilterBase {
 public:
  PrintWithBlackFilter() = default;
  ~PrintWithBlackFilter() override;

  HRESULT ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) override;
  HRESULT ProcessFixedPage(IFixedPage* page) override;

  const PrintWithBlackSettings& Settings() const { return settings_; }

 private:
  HRESULT ReadSettings();

  PrintWithBlackSettings settings_;
  std::unique_ptr<PageRecolorer> recolorer_;
};

}  // namespace xpsblack
