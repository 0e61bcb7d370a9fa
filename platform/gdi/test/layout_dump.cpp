// Prints, for the records and constants of win/devmode.h and win/halftone.h, a C++ file of
// static_asserts in terms of the independent mingw-w64 declarations. The layout test compiles
// that file with the mingw-w64 i686 compiler, so a field in the wrong place, of the wrong width
// or in the wrong order fails the build of the check, not a printer months later.
#include <win/devcaps.h>
#include <win/devmode.h>
#include <win/halftone.h>

#include <cstdio>

// The name goes out as text while the number is computed here, from our headers, and the mingw-w64
// compiler then compares the two. For DEVMODEW the line reads static_assert(sizeof(DEVMODEW) ==
// 220, "sizeof DEVMODEW").
#define SIZE(type) std::printf("static_assert(sizeof(%s) == %u, \"sizeof %s\");\n", #type, \
                               static_cast<unsigned>(sizeof(type)), #type)
// The width is checked beside the offset because a field that is too narrow can be hidden by
// padding after it. dmSpecVersion follows 32 two-byte characters, so its line demands offset 64
// and size 2. The null pointer is never followed, since sizeof does not evaluate its operand.
#define AT(type, field)                                                                    \
  std::printf("static_assert(offsetof(%s, %s) == %u && sizeof(((%s*)0)->%s) == %u, \"%s.%s\");\n", \
              #type, #field, static_cast<unsigned>(offsetof(type, field)), #type, #field,  \
              static_cast<unsigned>(sizeof(((type*)nullptr)->field)), #type, #field)
// #name keeps the constant's name unexpanded, so the other compiler looks up its own value:
// VALUE(DM_COLOR) prints a comparison of DM_COLOR with 2048. Calling this through another macro
// would expand the name first and compare a number with itself.
#define VALUE(name) std::printf("static_assert((%s) == %lld, \"%s\");\n", #name, \
                                static_cast<long long>(name), #name)

// Nothing is compared here and the result is 0 in any case; a mismatch shows only when the output
// is compiled.
int main() {
  // windows.h must come first because winddi.h uses its types. winddi.h declares the halftone
  // records, and cstddef provides offsetof.
  std::printf("#include <windows.h>\n#include <winddi.h>\n#include <cstddef>\n");

  // The total size catches what the field checks cannot: an extra field or padding at the end.
  SIZE(DEVMODEW);
  AT(DEVMODEW, dmDeviceName); AT(DEVMODEW, dmSpecVersion); AT(DEVMODEW, dmDriverVersion);
  AT(DEVMODEW, dmSize); AT(DEVMODEW, dmDriverExtra); AT(DEVMODEW, dmFields);
  AT(DEVMODEW, dmOrientation); AT(DEVMODEW, dmPaperSize); AT(DEVMODEW, dmPaperLength);
  AT(DEVMODEW, dmPaperWidth); AT(DEVMODEW, dmScale); AT(DEVMODEW, dmCopies);
  AT(DEVMODEW, dmDefaultSource); AT(DEVMODEW, dmPrintQuality); AT(DEVMODEW, dmColor);
  AT(DEVMODEW, dmDuplex); AT(DEVMODEW, dmYResolution); AT(DEVMODEW, dmTTOption);
  AT(DEVMODEW, dmCollate); AT(DEVMODEW, dmFormName); AT(DEVMODEW, dmLogPixels);
  AT(DEVMODEW, dmBitsPerPel); AT(DEVMODEW, dmPelsWidth); AT(DEVMODEW, dmPelsHeight);
  AT(DEVMODEW, dmNup); AT(DEVMODEW, dmDisplayFrequency); AT(DEVMODEW, dmICMMethod);
  AT(DEVMODEW, dmICMIntent); AT(DEVMODEW, dmMediaType); AT(DEVMODEW, dmDitherType);
  AT(DEVMODEW, dmReserved1); AT(DEVMODEW, dmReserved2); AT(DEVMODEW, dmPanningWidth);
  AT(DEVMODEW, dmPanningHeight);

  // COLORINFO is built from this record, so a wrong size here would also move the fields behind
  // its first colour.
  SIZE(CIECHROMA); AT(CIECHROMA, x); AT(CIECHROMA, y); AT(CIECHROMA, Y);
  SIZE(COLORINFO);
  AT(COLORINFO, Red); AT(COLORINFO, Green); AT(COLORINFO, Blue); AT(COLORINFO, Cyan);
  AT(COLORINFO, Magenta); AT(COLORINFO, Yellow); AT(COLORINFO, AlignmentWhite);
  AT(COLORINFO, RedGamma); AT(COLORINFO, GreenGamma); AT(COLORINFO, BlueGamma);
  AT(COLORINFO, MagentaInCyanDye); AT(COLORINFO, YellowInCyanDye);
  AT(COLORINFO, CyanInMagentaDye); AT(COLORINFO, YellowInMagentaDye);
  AT(COLORINFO, CyanInYellowDye); AT(COLORINFO, MagentaInYellowDye);
  // ColorInfo embeds the whole COLORINFO, so its width check repeats that record's size.
  SIZE(DEVHTINFO);
  AT(DEVHTINFO, HTFlags); AT(DEVHTINFO, HTPatternSize); AT(DEVHTINFO, DevPelsDPI);
  AT(DEVHTINFO, ColorInfo);

  // The first two are array lengths inside DEVMODEW; a wrong one would shift the fields that
  // follow the array.
  VALUE(CCHDEVICENAME); VALUE(CCHFORMNAME); VALUE(DM_SPECVERSION);
  VALUE(DM_ORIENTATION); VALUE(DM_PAPERSIZE); VALUE(DM_PAPERLENGTH); VALUE(DM_PAPERWIDTH);
  VALUE(DM_SCALE); VALUE(DM_POSITION); VALUE(DM_NUP); VALUE(DM_DISPLAYORIENTATION);
  VALUE(DM_COPIES); VALUE(DM_DEFAULTSOURCE); VALUE(DM_PRINTQUALITY); VALUE(DM_COLOR);
  VALUE(DM_DUPLEX); VALUE(DM_YRESOLUTION); VALUE(DM_TTOPTION); VALUE(DM_COLLATE);
  VALUE(DM_FORMNAME); VALUE(DM_LOGPIXELS); VALUE(DM_BITSPERPEL); VALUE(DM_PELSWIDTH);
  VALUE(DM_PELSHEIGHT); VALUE(DM_DISPLAYFLAGS); VALUE(DM_DISPLAYFREQUENCY);
  VALUE(DM_ICMMETHOD); VALUE(DM_ICMINTENT); VALUE(DM_MEDIATYPE); VALUE(DM_DITHERTYPE);
  VALUE(DM_PANNINGWIDTH); VALUE(DM_PANNINGHEIGHT);
  VALUE(DMORIENT_PORTRAIT); VALUE(DMORIENT_LANDSCAPE); VALUE(DMCOLOR_MONOCHROME);
  VALUE(DMCOLOR_COLOR); VALUE(DMDUP_SIMPLEX); VALUE(DMDUP_VERTICAL); VALUE(DMDUP_HORIZONTAL);
  VALUE(DMCOLLATE_FALSE); VALUE(DMCOLLATE_TRUE); VALUE(DMPAPER_LETTER); VALUE(DMPAPER_LEGAL);
  VALUE(DMPAPER_A3); VALUE(DMPAPER_A4); VALUE(DMPAPER_A5); VALUE(DMPAPER_B4);
  VALUE(DMPAPER_B5); VALUE(DMPAPER_USER); VALUE(DMBIN_AUTO); VALUE(DMBIN_MANUAL);
  VALUE(DMBIN_USER);
  // These select what DeviceCapabilities is asked for. Two swapped values would still compile but
  // answer the wrong question, so each is compared by name.
  VALUE(DC_FIELDS); VALUE(DC_PAPERS); VALUE(DC_PAPERSIZE); VALUE(DC_MINEXTENT);
  VALUE(DC_MAXEXTENT); VALUE(DC_BINS); VALUE(DC_DUPLEX); VALUE(DC_SIZE);
  VALUE(DC_EXTRA); VALUE(DC_VERSION); VALUE(DC_DRIVER); VALUE(DC_BINNAMES);
  VALUE(DC_ENUMRESOLUTIONS); VALUE(DC_FILEDEPENDENCIES); VALUE(DC_TRUETYPE); VALUE(DC_PAPERNAMES);
  VALUE(DC_ORIENTATION); VALUE(DC_COPIES); VALUE(DC_BINADJUST); VALUE(DC_EMF_COMPLIANT);
  VALUE(DC_DATATYPE_PRODUCED); VALUE(DC_COLLATE); VALUE(DC_MANUFACTURER); VALUE(DC_MODEL);
  VALUE(DC_PERSONALITY); VALUE(DC_PRINTRATE); VALUE(DC_PRINTRATEUNIT); VALUE(DC_PRINTERMEM);
  VALUE(DC_MEDIAREADY); VALUE(DC_STAPLE); VALUE(DC_PRINTRATEPPM); VALUE(DC_COLORDEVICE);
  VALUE(DC_NUP); VALUE(DC_MEDIATYPENAMES); VALUE(DC_MEDIATYPES); VALUE(DCTT_BITMAP);
  VALUE(DCTT_DOWNLOAD); VALUE(DCTT_SUBDEV); VALUE(DCTT_DOWNLOAD_OUTLINE); VALUE(PRINTRATEUNIT_PPM);
  VALUE(PRINTRATEUNIT_CPS); VALUE(PRINTRATEUNIT_LPM); VALUE(PRINTRATEUNIT_IPM); VALUE(DMTT_BITMAP);
  // The DCTT_ values are bits and the DMTT_ values plain numbers, so the two sets part at SUBDEV:
  // 4 there, 3 here.
  VALUE(DMTT_DOWNLOAD); VALUE(DMTT_SUBDEV); VALUE(DMTT_DOWNLOAD_OUTLINE);
  VALUE(HT_FLAG_SQUARE_DEVICE_PEL); VALUE(HT_FLAG_HAS_BLACK_DYE); VALUE(HT_FLAG_ADDITIVE_PRIMS);
  VALUE(HT_FLAG_OUTPUT_CMY); VALUE(HT_PATSIZE_2x2); VALUE(HT_PATSIZE_4x4); VALUE(HT_PATSIZE_6x6);
  VALUE(HT_PATSIZE_8x8); VALUE(HT_PATSIZE_8x8_M);
  return 0;
}
