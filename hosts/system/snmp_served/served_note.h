// The note the system folder's SNMP manager libraries leave of each call they serve: one line
// "LIBRARY ENTRY" appended to the file of the setting SNMP_SERVED_LOG, when it is set. Tests read
// it to see which implementation answered.
#pragma once

void NoteServed(const char* library, const char* entry);
