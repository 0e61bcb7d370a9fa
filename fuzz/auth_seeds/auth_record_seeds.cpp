// Writes the seed corpora of the enciphered-record fuzz targets with the writers the tests use:
// job-control images and interim forms of the tests' sample record in each cipher mode, sealed
// device values of each kind, and user settings of every value the reader knows.
#include "../cipher_modes.h"
#include "../current_renewal.h"

#include "auth/control_info.h"
#include "auth/interim_form.h"
#include "cache/device_value_cache.h"
#include "control_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool Write(const std::string& path, const std::vector<BYTE>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<BYTE> Prefixed(std::vector<BYTE> prefix, const BYTE* data, size_t n) {
  prefix.insert(prefix.end(), data, data + n);
  return prefix;
}

void Value(std::vector<BYTE>& out, BYTE sub, BYTE name, DWORD type, const std::string& bytes) {
  out.push_back(sub);
  out.push_back(name);
  out.insert(out.end(), reinterpret_cast<const BYTE*>(&type), reinterpret_cast<const BYTE*>(&type) + 4);
  const uint16_t n = static_cast<uint16_t>(bytes.size());
  out.insert(out.end(), reinterpret_cast<const BYTE*>(&n), reinterpret_cast<const BYTE*>(&n) + 2);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

std::string Wide(const std::string& s) {
  std::string w;
  for (char c : s) w += std::string{c, '\0'};
  return w + std::string(2, '\0');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string controlDir = argv[1], formDir = argv[2], valueDir = argv[3], userDir = argv[4];
  bool ok = true;
  authtest::Record sample = authtest::NewRecord(), twelve = authtest::NewRecord(), longTrailing = authtest::NewRecord();
  authtest::FillSampleRecord(sample.get());
  authtest::FillSampleRecord(twelve.get());
  twelve->count = 12;
  authtest::FillSampleRecord(longTrailing.get(), std::string(48, 'T'));
  const std::vector<RenewalRecord> renewal = fuzzrenewal::CurrentList();
  const DeviceValueKind* kinds[] = {&kEncryptionInfoValue, &kHeaderFooterValue, &kOverlayValue};
  for (BYTE mode = 0; mode < 4; ++mode) {
    fuzzmodes::UseMode(mode);
    const std::string m = std::to_string(mode);
    std::vector<BYTE> image(ctlimage::kBytes);
    const struct {
      const char* name;
      const ControlInfoRecord* record;
    } records[] = {{"sample", sample.get()}, {"twelve", twelve.get()}, {"long_trailing", longTrailing.get()}};
    for (const auto& r : records) {
      ok = ok && Ctl_BuildImage(nullptr, 7, *r.record, image.data()) &&
           Write(controlDir + "/" + r.name + "_mode" + m, Prefixed({mode}, image.data(), image.size()));
    }
    std::vector<BYTE> form(kInterimFormBytes);
    ControlEntryNode* list = nullptr;
    ok = ok && Usr_ListControlEntries(sample.get(), &list) &&
         Usr_BuildInterimForm(nullptr, sample.get(), form.data(), list) &&
         Write(formDir + "/sample_mode" + m, Prefixed({mode}, form.data(), form.size()));
    Usr_FreeControlEntries(list);
    for (BYTE k = 0; k < 3; ++k) {
      std::vector<BYTE> item(kinds[k]->itemBytes, static_cast<BYTE>(0x20 + k)), sealed;
      ok = ok && DevValue_Seal(nullptr, *kinds[k], item.data(), {renewal.data(), kRenewalCategoryCount}, &sealed) &&
           Write(valueDir + "/kind" + std::to_string(k) + "_mode" + m, Prefixed({mode, k}, sealed.data(), sealed.size()));
    }
  }
  // Values in the reader's order of names (fuzz_user_settings.cpp), subkeys by UserSubKey.
  std::vector<BYTE> user{0x0B};
  Value(user, 0, 0, 4, std::string("\x02\0\0\0", 4));
  Value(user, 0, 1, 1, Wide("alice"));
  Value(user, 0, 2, 3, std::string(72, '\x5A'));
  Value(user, 0, 3, 4, std::string("\x01\0\0\0", 4));
  Value(user, 0, 4, 4, std::string("\x01\0\0\0", 4));
  Value(user, 0, 5, 4, std::string("\x34\x12\0\0", 4));
  Value(user, 0, 6, 3, std::string(37, 'M'));
  Value(user, 0, 7, 3, std::string(256, 'h'));
  Value(user, 1, 8, 1, Wide("Sales"));
  Value(user, 1, 9, 3, std::string(16, 'D'));
  Value(user, 2, 10, 1, Wide("4711"));
  Value(user, 2, 11, 3, std::string(32, 'S'));
  Value(user, 3, 12, 3, "\x02");
  Value(user, 4, 13, 1, Wide(std::string(31, 'B')));
  Value(user, 5, 14, 1, Wide("12"));
  Value(user, 6, 11, 3, std::string(48, 'P'));
  Value(user, 7, 0, 11, std::string(8, '\x05'));
  ok = ok && Write(userDir + "/all_values", user);
  if (!ok) std::fprintf(stderr, "auth_record_seeds: a seed could not be written\n");
  return ok ? 0 : 1;
}
