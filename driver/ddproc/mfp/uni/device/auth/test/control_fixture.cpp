/*
 * Builds job-control records in memory for tests that store them and read them back.
 * FillSampleRecord sets the head, has SetEntry fill the common fields of ten entries, and then
 * fills the payload of each type that has one. Type t sits at index t - 1, and the payload lines
 * depend on that pairing. Bytes that no line sets keep their value, so the record has to arrive
 * zeroed.
 */
#include "control_fixture.h"

#include <cstring>

namespace authtest {

// A text as long as the field or longer fills it without a terminator. A shorter one is followed
// by zeros, so whole records can be compared by bytes.
void SetText(char* field, size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(text.size(), width));
}

void SetEntry(ControlInfoEntry* e, BYTE type, const std::string& key) {
  // Type 8 gives 0x48, which the round-trip test looks for in the stored image.
  e->header = static_cast<BYTE>(0x40 + type);
  SetText(e->firstText, sizeof e->firstText, "Label " + key);
  SetText(e->secondText, sizeof e->secondText, "Help text of " + key);
  SetText(e->key, sizeof e->key, key);
  e->option1 = type;
  e->option2 = static_cast<BYTE>(type * 2);
  SetText(e->shortText, sizeof e->shortText, "s" + key);
  e->type = type;
}

namespace {
void FillOptions(ControlOptionList* list, int count) {
  list->count = static_cast<BYTE>(count);
  for (int i = 0; i < count; ++i) {
    SetText(list->items[i].name, sizeof list->items[i].name, "opt" + std::to_string(i));
    SetText(list->items[i].text, sizeof list->items[i].text, "Option number " + std::to_string(i));
  }
}
}  // namespace

void FillSampleRecord(ControlInfoRecord* r, const std::string& trailing) {
  SetText(r->name, sizeof r->name, "JobControl");
  r->count = 10;
  for (int t = 1; t <= 10; ++t) SetEntry(&r->entries[t - 1], static_cast<BYTE>(t), "k" + std::to_string(t));
  ControlInfoEntry* e = r->entries;
  SetText(e[0].t1.text, sizeof e[0].t1.text, "Cost centre 4711");
  std::memcpy(e[0].t1.extra, "\x01\x02\x03\x04", 4);
  // Above the signed 32-bit limit, so a signed conversion on the way would show.
  e[1].t2.number = 3000000000u;
  e[1].t2.byte1 = 7;
  e[1].t2.byte2 = 8;
  e[1].t2.value1 = 0x11223344;
  e[1].t2.value2 = 0x55667788;
  e[2].t3.flag = 1;
  SetText(e[2].t3.text1, sizeof e[2].t3.text1, "Yes");
  SetText(e[2].t3.text2, sizeof e[2].t3.text2, "No");
  e[3].t4.year = 2026;
  SetText(e[3].t4.month, 8, "12");
  SetText(e[3].t4.day, 8, "31");
  SetText(e[3].t4.hour, 8, "9");
  SetText(e[3].t4.minute, 8, "30");
  SetText(e[3].t4.zoneHours, 8, "+9");
  SetText(e[3].t4.zoneMinutes, 8, "0");
  e[3].t4.kind = 4;
  SetText(e[4].t5.text, sizeof e[4].t5.text, "Project Andromeda");
  // Differs from the option name "opt1" in case only.
  SetText(e[5].t6.current, sizeof e[5].t6.current, "OPT1");
  e[5].t6.flag = 1;
  FillOptions(&e[5].t6.options, 3);
  e[6].t7.byte0 = 5;
  for (int i = 0; i < 20; ++i) SetText(e[6].t7.texts[i], 32, "row" + std::to_string(i));
  e[6].t7.byte1 = 6;
  FillOptions(&e[6].t7.options, 20);
  // Type 8 has no payload.
  for (ControlTextChoice* c : {&e[8].t9, &e[9].t10}) {
    SetText(c->text, sizeof c->text, "Department of Records");
    c->flag = 1;
    SetText(c->text32, sizeof c->text32, "thirty-two");
    SetText(c->text16, sizeof c->text16, "sixteen");
    std::memcpy(c->extra, "xyz", 3);
  }
  SetText(r->trailing, sizeof r->trailing, trailing);
}

}  // namespace authtest
