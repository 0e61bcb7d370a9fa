// The face file that draws a logical font: the font engine's choice for it (the installed
// TrueType face of the font configuration in force, or its substitute), as the text drawing
// part of the layer opens it. Drawing and measuring therefore always agree on the face.
#include <plat/gdi_fonts.h>
#include <plat/gdi_object.h>

namespace plat::gdi {

FaceFile FaceFileOf(const FontObject& font) {
  FaceFile answer;
  if (std::shared_ptr<const FontFace> face = ResolveFont(font)) {
    answer.path = face->path;
    answer.index = face->index;
  }
  return answer;
}

}  // namespace plat::gdi
