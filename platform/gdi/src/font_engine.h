// Inside the font engine: the catalogue of installed faces and the rasteriser's lock, shared by
// the engine's files (catalogue, metrics, enumeration).
#pragma once

#include <plat/gdi_fonts.h>

#include <mutex>

namespace plat::gdi::engine {

// What the catalogue knows of an installed face without reading its file again.
struct FaceInfo {
  std::string path;
  int index = 0;
  std::u16string family, styleName, fullName;
  FaceMetrics metrics;
  bool bold() const { return (metrics.fsSelection & 0x20) != 0; }
  bool italic() const { return (metrics.fsSelection & 0x01) != 0; }
};

// The installed TrueType faces of the configuration in force, in family-name order (families
// by A-Z-folded name, faces of one family regular, bold, italic, bold italic).
std::shared_ptr<const std::vector<FaceInfo>> Catalogue();

// Every call into the rasteriser holds this lock (its library object is not thread-safe).
std::mutex& RasteriserLock();

// The loaded face of a catalogue entry (file read through the file cache); null and a last
// error when the file cannot be read any more.
std::shared_ptr<const FontFace> LoadFace(const FaceInfo& info);

// A-Z-folded comparison of family names.
bool SameFamily(const std::u16string& a, const std::u16string& b);

}  // namespace plat::gdi::engine
