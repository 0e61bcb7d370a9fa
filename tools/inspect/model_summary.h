// The inspector's summary of a model: the capability block and the media-type lists built from a
// model-data file with the library's own loaders, printed for a person to read.
#pragma once

#include <string>

// Prints the switches that are on, the ranges, every list with its keys and texts, the papers and
// the trays of the model in `path`; then releases all of it.
void PrintModelSummary(const std::u16string& path);
