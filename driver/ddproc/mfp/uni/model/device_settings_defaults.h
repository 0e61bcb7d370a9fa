// Device-settings defaults: the model's defaults in the default DeviceSettings image.
//
// At attach, after the model capability block is built, the loader calls Dev_ApplyModelDefaults
// once: it writes the model data's defaults for the per-tray paper, the security and spooling
// choices and the custom media types into the process-wide image that every device DEVMODE reset
// copies.
#pragma once

#include <win/types.h>

struct ModelInfo;
struct VpdFile;

// Writes the defaults into `image` (6676 bytes). With a paper key, the paper default is the
// "PaperSize" record of that key, else (or when none matches) the section's default record.
void Dev_ApplyModelDefaultsTo(VpdFile* file, const ModelInfo* model, const char* paperKey, BYTE* image);
// The same into the process-wide default image.
void Dev_ApplyModelDefaults(VpdFile* file, const ModelInfo* model, const char* paperKey);
