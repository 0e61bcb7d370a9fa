// The inspector's DEVMODE summary: runs the attach-time load on a model-data file, prints the
// default private DEVMODE's main fields and the device options, and releases what was loaded.
#pragma once

#include <string>

void PrintDevmodeSummary(const std::u16string& path);
