// Prints static_asserts of the shaping records' sizes and offsets and the layer's constants in
// terms of the independent mingw-w64 declarations (usp10.h), for the layout check to compile
// with the mingw-w64 i686 compiler.
#include <win/usp10.h>

#include <cstdio>

#define SIZE(type) std::printf("static_assert(sizeof(%s) == %u, \"sizeof %s\");\n", #type, \
                               static_cast<unsigned>(sizeof(type)), #type)
#define AT(type, field)                                                                      \
  std::printf("static_assert(offsetof(%s, %s) == %u, \"%s.%s\");\n", #type, #field,         \
              static_cast<unsigned>(offsetof(type, field)), #type, #field)
#define VALUE(name) std::printf("static_assert((%s) == %lld, \"%s\");\n", #name, \
                                static_cast<long long>(name), #name)

int main() {
  std::printf("#include <windows.h>\n#include <usp10.h>\n#include <cstddef>\n");
  SIZE(SCRIPT_CONTROL); SIZE(SCRIPT_STATE); SIZE(SCRIPT_ANALYSIS); SIZE(SCRIPT_ITEM);
  AT(SCRIPT_ITEM, iCharPos); AT(SCRIPT_ITEM, a); AT(SCRIPT_ANALYSIS, s);
  SIZE(SCRIPT_VISATTR); SIZE(GOFFSET); SIZE(SCRIPT_PROPERTIES); SIZE(SCRIPT_FONTPROPERTIES);
  AT(SCRIPT_FONTPROPERTIES, wgBlank); AT(SCRIPT_FONTPROPERTIES, wgDefault); AT(SCRIPT_FONTPROPERTIES, wgKashida);
  AT(SCRIPT_FONTPROPERTIES, iKashidaWidth);
  SIZE(SCRIPT_CACHE); SIZE(OPENTYPE_TAG);
  VALUE(USP_E_SCRIPT_NOT_IN_FONT); VALUE(SCRIPT_UNDEFINED);
  return 0;
}
