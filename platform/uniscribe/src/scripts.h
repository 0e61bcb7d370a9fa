// The shaping layer's table of scripts: eScript values, their shaping script and properties.
#pragma once

#include <win/usp10.h>

#include <hb.h>

namespace plat::uniscribe {

struct ScriptEntry {
  hb_script_t script;
  bool complex;
  WORD langid;
};

// Entry 0 is the undefined script; an unknown script gets the generic complex entry.
const ScriptEntry& ScriptAt(unsigned eScript);
unsigned ScriptCount();
unsigned ScriptIndexOf(hb_script_t script);

}  // namespace plat::uniscribe
