// Small XPS packages for the pipeline's tests, written item by item with libzip, so that a
// test states exactly what the package holds (pieces, tickets, resources, broken parts).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace xpspipe::testing {

using Items = std::vector<std::pair<std::string, std::string>>;  // zip item name, bytes

// A two-page package: page 1 carries a ticket and needs a font and an image; page 2 has
// neither; the sequence has a job ticket.
Items TwoPagePackage();
// The same package with page 1's markup stored as three interleaved pieces.
Items TwoPagePackageInPieces();
// Writes the items as a zip archive; returns the path.
std::string WritePackage(const std::string& name, const Items& items);
// The bytes of one item of a zip archive ("" when missing).
std::string ReadItem(const std::string& path, const std::string& item);
// The item names of a zip archive, in archive order (none when it cannot be read).
std::vector<std::string> ItemNames(const std::string& path);
// A scratch folder for the test's files.
std::string ScratchFolder();

extern const char kPage1[];
extern const char kPage2[];

}  // namespace xpspipe::testing
