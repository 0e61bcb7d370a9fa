// The test model of the colour-setting dialogs: every colour list with display texts (an RGB
// profile whose name is longer than a profile slot holds), the destination lists, the
// profile-kind list "Prof_Location" and the dialogs' display strings, compiled by the model
// compiler and loaded by the library's own loader, as VLDRPROC.VPD of a folder.
#pragma once

#include "model_data_loader.h"
#include "model_fixture.h"

#include <filesystem>
#include <string>

namespace dialogtest {

// The raw string needs its `model` delimiter because texts such as "NTSC (1953)" contain a bracket
// followed by a quote, which would end a plain raw string. The tests count on the list lengths and
// order: 16 RGB profiles in the text, image and graphics lists, 7 simulations and 1 destination,
// so downloaded profiles start at items 16, 7 and 1. The Adobe RGB text has 49 units: a profile
// slot takes 40 of them, and the painted option text ends after 47. Changing a list means changing
// those numbers in the tests.
inline const char* const kColorModel = R"model(
section Property_0
  strings
  string OK "OK"
  string Cancel "Cancel"
  string Default "Defaults"
  string Help "Help"
end
section Dlg_ColorSetting
  strings
  string Dlg_ColorSetting "Colour settings"
  string RGBProf "RGB source:"
  string Text "Text"
  string Text_RGBProf "RGB source:"
  string Text_RGBColorMatch "Colour matching:"
  string Text_RGBGray "Gray:"
  string Text_Halftone "Halftone:"
  string Text_Destination "Output profile:"
  string Image "Photos"
  string Img_RGBProf "RGB source:"
  string Img_RGBColorMatch "Colour matching:"
  string Img_RGBGray "Gray:"
  string Img_Halftone "Halftone:"
  string Img_Destination "Output profile:"
  string Graphics "Graphics"
  string Graph_MatchText "As text"
  string Graph_MatchImage "As photos"
  string Graph_RGBProf "RGB source:"
  string Graph_RGBColorMatch "Colour matching:"
  string Graph_RGBGray "Gray:"
  string Graph_Halftone "Halftone:"
  string Graph_Destination "Output profile:"
  string PSProfile "Print simulation"
  string SimulationProf "Simulation:"
  string MatchPaperColor "Match paper colour"
  string Simu_CMYKGray "CMYK gray:"
  string PSProfile2 "Output profile"
  string DestinationProf "Profile:"
  string Profile_Download "Download..."
  string ManageProfile "Manage..."
  string Text_Edge "Sharpen text edges"
  string Img_Edge "Sharpen photo edges"
  string Graph_Edge "Sharpen graphics edges"
end
section RGBProf
  strings
  string DeviceRGB "Device RGB"
  string sRGB "sRGB"
end
section Text_RGBProf
  strings
  string Text_DeviceRGB "Device RGB"
  string Text_sRGB "sRGB"
  string Text_AdobeRGB1998 "Adobe RGB (1998) wide-gamut working space profile"
  string Text_AppleRGB "Apple RGB"
  string Text_CIERGB "CIE RGB"
  string Text_ColorMatchRGB "ColorMatch RGB"
  string Text_NTSC1953 "NTSC (1953)"
  string Text_PAL "PAL/SECAM"
  string Text_SMPTE_C "SMPTE-C"
  string Text_sRGB_MS "sRGB (system)"
  string Text_WideGamutRGB "Wide Gamut RGB"
  string Text_SMPTE_240M "SMPTE-240M"
  string Text_EFIRGB "EFI RGB"
  string Text_sRGB_Standard "sRGB standard"
  string Text_ProPhotoRGB "ProPhoto RGB"
  string Text_BlueAdjust "Blue adjusted"
end
section Text_RGBColorMatch
  strings
  string Text_Vivid "Vivid"
  string Text_Photographic "Photographic"
  string Text_Proof "Proof"
  string Text_Match "Colour match"
end
section Text_RGBGray
  strings
  string Text_4Color "Four colours"
  string Text_BandG "Black and gray"
  string Text_BlackOnly "Black only"
end
section Text_Halftone
  strings
  string Text_UltraDetail "Ultra fine"
  string Text_Detail "Fine"
  string Text_Smooth "Smooth"
end
section Img_RGBProf
  strings
  string Img_DeviceRGB "Device RGB"
  string Img_sRGB "sRGB"
  string Img_AdobeRGB1998 "Adobe RGB (1998) wide-gamut working space profile"
  string Img_AppleRGB "Apple RGB"
  string Img_CIERGB "CIE RGB"
  string Img_ColorMatchRGB "ColorMatch RGB"
  string Img_NTSC1953 "NTSC (1953)"
  string Img_PAL "PAL/SECAM"
  string Img_SMPTE_C "SMPTE-C"
  string Img_sRGB_MS "sRGB (system)"
  string Img_WideGamutRGB "Wide Gamut RGB"
  string Img_SMPTE_240M "SMPTE-240M"
  string Img_EFIRGB "EFI RGB"
  string Img_sRGB_Standard "sRGB standard"
  string Img_ProPhotoRGB "ProPhoto RGB"
  string Img_BlueAdjust "Blue adjusted"
end
section Img_RGBColorMatch
  strings
  string Img_Vivid "Vivid"
  string Img_Photographic "Photographic"
  string Img_Proof "Proof"
  string Img_Match "Colour match"
end
section Img_RGBGray
  strings
  string Img_4Color "Four colours"
  string Img_BandG "Black and gray"
  string Img_BlackOnly "Black only"
end
section Img_Halftone
  strings
  string Img_UltraDetail "Ultra fine"
  string Img_Detail "Fine"
  string Img_Smooth "Smooth"
end
section Graph_RGBProf
  strings
  string Graph_DeviceRGB "Device RGB"
  string Graph_sRGB "sRGB"
  string Graph_AdobeRGB1998 "Adobe RGB (1998) wide-gamut working space profile"
  string Graph_AppleRGB "Apple RGB"
  string Graph_CIERGB "CIE RGB"
  string Graph_ColorMatchRGB "ColorMatch RGB"
  string Graph_NTSC1953 "NTSC (1953)"
  string Graph_PAL "PAL/SECAM"
  string Graph_SMPTE_C "SMPTE-C"
  string Graph_sRGB_MS "sRGB (system)"
  string Graph_WideGamutRGB "Wide Gamut RGB"
  string Graph_SMPTE_240M "SMPTE-240M"
  string Graph_EFIRGB "EFI RGB"
  string Graph_sRGB_Standard "sRGB standard"
  string Graph_ProPhotoRGB "ProPhoto RGB"
  string Graph_BlueAdjust "Blue adjusted"
end
section Graph_RGBColorMatch
  strings
  string Graph_Vivid "Vivid"
  string Graph_Photographic "Photographic"
  string Graph_Proof "Proof"
  string Graph_Match "Colour match"
end
section Graph_RGBGray
  strings
  string Graph_4Color "Four colours"
  string Graph_BandG "Black and gray"
  string Graph_BlackOnly "Black only"
end
section Graph_Halftone
  strings
  string Graph_HalftoneText "As for text"
  string Graph_HalftoneImage "As for photos"
  string Graph_UltraDetail "Ultra fine"
  string Graph_Detail "Fine"
  string Graph_Smooth "Smooth"
end
section SimulationProf
  strings
  string Simu_None "None"
  string Simu_SWOP "SWOP"
  string Simu_Euroscale "Euroscale"
  string Simu_CommercialPress "Commercial press"
  string Simu_TOYO "TOYO"
  string Simu_DIC "DIC"
  string Simu_JapanColor "Japan Color"
end
section DestinationProf
  strings
  string Dest_Auto "Automatic"
end
section Simu_CMYKGray
  strings
  string Simu_4Color "Four colours"
  string Simu_BandG "Black and gray"
  string Simu_BlackOnly "Black only"
end
section Text_Destination
  strings
  string Text_DestAuto "Automatic"
end
section Img_Destination
  strings
  string Img_DestAuto "Automatic"
end
section Graph_Destination
  strings
  string Graph_DestAuto "Automatic"
end
section Prof_Location
  records standard
  row key=ProfLocalPC text="This computer" value=0
  row key=ProfDevice text="Printer" value=1
end
)model";

// Compiles the model into `folder` as VLDRPROC.VPD and loads it; the path.
inline std::filesystem::path LoadColorModel(const vpdtest::TempFolder& folder) {
  // The schemas go in front of the sections, so the compiler reads one text made of both. Wrapping
  // kSchemas in a std::string makes the + join the texts. The compiled file lands in `folder`,
  // which has to live as long as somebody still copies or loads the file from there: ColorHost
  // keeps its folder for the whole suite, since the SetUp of each test copies VLDRPROC.VPD out of
  // it.
  const std::filesystem::path model = vpdtest::CompileModel(folder, std::string(modeltest::kSchemas) + kColorModel);
  // Loading changes the state of the library and not only of this helper: afterwards lookups such
  // as Opt_FeatureOptions("Img_RGBProf") answer from this model. The model stays loaded until
  // Mdl_ReleaseModelData, which this helper leaves to its caller; ColorHost calls it once, after
  // the last test of the suite. The wide path is a temporary that lives until the call returns.
  Mdl_LoadModelDataFrom(vpdtest::Wide(model).c_str());
  // The path is handed back for callers that need the file itself. It is returned whatever the
  // loader did, so it is no sign that the model was loaded.
  return model;
}

}  // namespace dialogtest
