// The colour option lists and destination lists that the model data reloads at attach.
//
// The built-in lists of the colour features (RGB profiles, colour matching, grey, halftone,
// simulation, destination) are rewritten from the model's sections after the default DEVMODE is
// built: each item takes the record's key and display text, and its value from the built-in key
// tables (for the profile lists) or from its position. A list never holds more items than its
// room less the empty item that ends it. Attach restores the built-in lists before it loads.
#pragma once

#include <win/types.h>

struct VpdFile;

// The colour lists, in their fixed order.
void Mdl_LoadColorLists(VpdFile* file);
// Reloads one destination list (1 text, 2 image, 4 graphics): keys the model lists are matched
// with the list's built-in items. 1 when the list was reloaded; 0 for another selector, a missing
// section or no memory.
BOOL Mdl_LoadDestinationList(VpdFile* file, DWORD which);

// The value of a profile-list key in the built-in key tables (for tests and the inspector):
// `table` 0 RGB profiles, 1 colour matching, 2 grey, 3 halftone; `column` 0 text, 1 image,
// 2 graphics. -1 when the key is unknown.
LONG Mdl_ColorKeyValue(int table, int column, const char* key);
