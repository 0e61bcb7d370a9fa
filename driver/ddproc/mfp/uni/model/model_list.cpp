// ModelList: overflow-checked list allocation and release.
#include "model_list.h"

#include "vpd_file.h"

#include <win/memory.h>

bool Mdl_AllocList(ModelList& list, DWORD count, DWORD itemSize) {
  uint32_t bytes = 0;
  if (count == 0xFFFFFFFFu || !win::CheckedMul(count + 1, itemSize, &bytes)) return false;
  BYTE* items = static_cast<BYTE*>(GlobalAlloc(GPTR, bytes));
  if (!items) return false;
  list = ModelList{items, count, itemSize};
  return true;
}

void Mdl_FreeList(ModelList& list) {
  if (list.items) GlobalFree(list.items);
  list = ModelList{};
}

BYTE* Mdl_ListItem(const ModelList& list, DWORD index) {
  if (!list.items || index > list.count) return nullptr;
  return list.items + static_cast<size_t>(index) * list.itemSize;
}

OptionList Mdl_ListView(const ModelList& list) {
  if (!list.items) return OptionList{};
  return OptionList{list.items, list.itemSize, (list.count + 1) * list.itemSize};
}

bool Mdl_CountFitsIndex(VpdFile* file, const VpdSectionHeader& header) {
  return header.count == 0 || Vpd_BoundCount(file, header.indexOffset, 4, header.count) == header.count;
}
