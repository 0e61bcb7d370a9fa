// Escaping of Glyphs texts and RenderTransform attributes (see glyphs_text.h).
#include "glyphs_text.h"

#include "core/number_text.h"
#include "core/wide_string_buffer.h"

namespace xpswmk {
namespace {

// Prepares two texts for the Glyphs markup. A glyph text is copied into a buffer, prefixed if it
// begins with a brace, and run through the replacement table in order; a matrix becomes a whole
// RenderTransform attribute. The caller's string is assigned only once the result is complete.
struct Entity {
  const char16_t* character;
  const char16_t* entity;
};
// The ampersand comes first: later replacements insert ampersands that must stay as they are.
constexpr Entity kEntities[] = {
    {u"&", u"&amp;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}, {u"\"", u"&quot;"}, {u"'", u"&apos;"},
};

}  // namespace

HRESULT EscapeGlyphsText(xpsfw::ComBstr* text) {
  if (!text) return E_POINTER;
  if (text->Length() == 0) return S_OK;
  return xpsfw::CatchXD([&] {
    xpsfw::WideStringBuffer copy;
    // The prefix can go in before the replacements because the table has no braces: {A} becomes
    // {}{A} and stays so.
    if (text->Text()[0] == u'{') copy.Assign(u"{}");
    else copy.Assign(u"");
    copy.Append(text->Text());
    for (const Entity& e : kEntities) copy.ReplaceAll(e.character, e.entity);
    return text->Assign(copy.Text());
  });
}

HRESULT RenderTransformText(const xpsfw::Matrix2D& matrix, xpsfw::ComBstr* text) {
  if (!text) return E_POINTER;
  xpsfw::Matrix2D m = matrix;
  double e[6];
  if (m.GetElements(e) != xpsfw::Matrix2D::kOk) return E_FAIL;
  // An identity leaves out the attribute, name included, so the caller can put the result into a
  // tag as it is.
  if (m.IsIdentity()) return text->Assign(u"");
  return xpsfw::CatchXD([&] {
    xpsfw::NumberText n[6];
    for (int i = 0; i < 6; ++i) n[i].SetNumber(e[i]);
    xpsfw::WideStringBuffer attribute;
    attribute.Format(u"RenderTransform=\"%ws,%ws,%ws,%ws,%ws,%ws\"", n[0].Text(), n[1].Text(), n[2].Text(),
                     n[3].Text(), n[4].Text(), n[5].Text());
    return text->Assign(attribute.Text());
  });
}

}  // namespace xpswmk
