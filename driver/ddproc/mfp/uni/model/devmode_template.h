// The process-wide default private DEVMODE (the template) and its built-in image.
//
// The library keeps one template of 8088 bytes. It starts as the built-in image, receives the
// model's defaults once at attach, and the paper of the user's country whenever a caller's
// default is taken from it; callers get whole copies. Every write and every copy runs under one
// process-wide lock, so no thread ever copies a half-written template.
#pragma once

#include "private_devmode.h"

#include <win/sync.h>
#include <win/types.h>

// Fills `dest` (8088 bytes) with the built-in image.
void Dm_MakeBuiltinTemplate(BYTE* dest);

// Holds the template lock for its scope and gives access to the template's bytes. The lock is
// recursive, so a holder may copy the template (Dm_CopyTemplate) while it holds it.
class DevmodeTemplateAccess {
 public:
  DevmodeTemplateAccess();
  ~DevmodeTemplateAccess();
  DevmodeTemplateAccess(const DevmodeTemplateAccess&) = delete;
  DevmodeTemplateAccess& operator=(const DevmodeTemplateAccess&) = delete;
  BYTE* bytes() const;
};

// Copies the whole template into `dest` (8088 bytes) under the lock.
void Dm_CopyTemplate(BYTE* dest);
// Puts the built-in image back (start of attach, so that every attach starts from it).
void Dm_RestoreBuiltinTemplate();

// The font substitution table: clears the 27 entries, writes the nine built-in pairs and the
// count 9, and, when `withSums`, the sum of the 32 bytes of each TrueType name field.
void Dm_WriteFontSubstitutionTable(BYTE* dm, bool withSums);
