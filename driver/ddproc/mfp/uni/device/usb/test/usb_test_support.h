// Status lists for the USB tests, made the way the driver makes them: an INI reply written to a
// file in the user's temporary folder and read by the reply reader.
#pragma once

#include "usb/usb_status_list.h"

#include <win/file.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace usb_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline std::string ReplyText(const Pairs& pairs) {
  std::string text = "[PrinterStatus]\r\n";
  for (const auto& [k, v] : pairs) text += k + "=" + v + "\r\n";
  return text;
}

// Reads a reply of these keys and values into a list (freed with Usb_FreeStatusList).
inline UsbStatusList* ListOf(const Pairs& pairs) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + "reply.ini";
  std::ofstream(path, std::ios::binary) << ReplyText(pairs);
  UsbStatusList* list = Usb_ReadStatusReply(path.c_str());
  DeleteFileA(path.c_str());
  return list;
}

}  // namespace usb_test
