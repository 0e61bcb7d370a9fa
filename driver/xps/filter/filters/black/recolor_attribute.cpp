// Colour kinds, colour objects and the recolouring of one attribute.
#include "recolor_attribute.h"

#include "color_text.h"
#include "context_color.h"
#include "scrgb_color.h"
#include "srgb_color.h"

namespace xpsblack {
namespace {

constexpr const char16_t* kColorAttributes[] = {u"Fill", u"Stroke", u"Color"};

bool IsColorAttribute(const std::u16string& name) {
  for (const char16_t* candidate : kColorAttributes)
    if (name == candidate) return true;
  return false;
}

}  // namespace

HRESULT GetColorKind(const std::u16string& value, ColorKind* kind) {
  if (!kind) return E_POINTER;
  // With at least four characters, the prefix tests below can read the first three without a
  // further length check.
  if (value.size() <= 3) return E_INVALIDARG;
  if (value[0] == u'#') return *kind = ColorKind::Srgb, S_OK;
  // The keywords match in any letter case. The copy serves the tests alone, and the caller's value
  // is left as it is.
  std::u16string lower = LowerAscii(value);
  if (lower.compare(0, 3, u"sc#") == 0) return *kind = ColorKind::ScRgb, S_OK;
  if (lower.find(u"contextcolor ") == std::u16string::npos) return *kind = ColorKind::Unsupported, S_OK;
  auto tokens = SplitTokens(value, u" \t\r\n,");
  if (tokens.size() < 2) return E_FAIL;
  // The first two tokens are the keyword and the profile; the rest are alpha and the channels.
  // "ContextColor p.icc 1,0,0,0,1" has seven tokens, so five numbers, and is ContextColor4. Four
  // numbers, or six to nine, give ContextColorN.
  size_t numbers = tokens.size() - 2;
  if (numbers == 5) *kind = ColorKind::ContextColor4;
  else if (numbers == 4 || (numbers >= 6 && numbers <= 9)) *kind = ColorKind::ContextColorN;
  else *kind = ColorKind::Unsupported;
  return S_OK;
}

// An unsupported syntax gives S_OK with no object, so a caller must test the pointer as well as
// the result.
HRESULT MakeColor(const std::u16string& value, std::unique_ptr<ColorValue>* color) {
  if (!color) return E_POINTER;
  color->reset();
  if (value.empty()) return E_INVALIDARG;
  ColorKind kind;
  HRESULT hr = GetColorKind(value, &kind);
  if (FAILED(hr)) return hr;
  switch (kind) {
    case ColorKind::Srgb: *color = std::make_unique<SrgbColor>(); break;
    case ColorKind::ScRgb: *color = std::make_unique<ScRgbColor>(); break;
    case ColorKind::ContextColor4: *color = std::make_unique<ContextColor4>(); break;
    case ColorKind::ContextColorN: *color = std::make_unique<ContextColorN>(); break;
    case ColorKind::Unsupported: break;
  }
  return hr;
}

HRESULT RecolorAttribute(const std::u16string& name, const std::u16string& value, ProfileSpaceLookup* profiles,
                         std::u16string* newValue, int* changed) {
  if (!newValue || !changed) return E_POINTER;
  *changed = 0;
  newValue->clear();
  if (name.empty()) return E_INVALIDARG;
  // Tested before the empty value, so an empty attribute of another name passes with S_OK while an
  // empty Fill is E_INVALIDARG.
  if (!IsColorAttribute(name)) return S_OK;
  if (value.empty()) return E_INVALIDARG;
  std::unique_ptr<ColorValue> color;
  // A value the syntaxes do not recognise stays as written.
  if (FAILED(MakeColor(value, &color)) || !color) return S_OK;
  if (FAILED(color->Parse(value))) return S_OK;
  std::u16string profile = color->ProfileUri();
  // The space has to be set before CanRecolor and IsWhite are asked, since what counts as white or
  // black in a ContextColor depends on its profile.
  if (!profile.empty()) color->SetProfileSpace(profiles ? profiles->SpaceOf(profile) : ProfileColorSpace{});
  if (!color->CanRecolor() || color->IsWhite()) return S_OK;
  color->SetBlack();
  HRESULT hr = color->Format(newValue);
  // Set after Format has succeeded, so a caller never swaps in a text that was not completed.
  if (SUCCEEDED(hr)) *changed = 1;
  return hr;
}

}  // namespace xpsblack
