// The printers of the layout dumps: each writes one static_assert, in terms of the mingw-w64
// declarations, that a record's size, a field's offset and width, or a constant's value is ours.
#pragma once

#include <cstdio>

#define SIZE(type) std::printf("static_assert(sizeof(%s) == %u, \"sizeof %s\");\n", #type, \
                               static_cast<unsigned>(sizeof(type)), #type)
#define AT(type, field)                                                                    \
  std::printf("static_assert(offsetof(%s, %s) == %u && sizeof(((%s*)0)->%s) == %u, \"%s.%s\");\n", \
              #type, #field, static_cast<unsigned>(offsetof(type, field)), #type, #field,  \
              static_cast<unsigned>(sizeof(((type*)nullptr)->field)), #type, #field)
#define VALUE(name) std::printf("static_assert((long long)(%s) == %lld, \"%s\");\n", #name, \
                                static_cast<long long>(name), #name)
