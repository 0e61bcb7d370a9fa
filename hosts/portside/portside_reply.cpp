// portside_reply: writes the reply the port side gives to a status job for a printer scenario,
// as it stands (raw text, padding and cut applied), for a person to look at and for the seeds
// of the reply fuzz target.
//
//   portside_reply SCENARIO OUTPUT
#include "status_reply.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: portside_reply SCENARIO OUTPUT\n");
    return 2;
  }
  std::string error;
  auto plan = portside::PlanReply(argv[1], &error);
  if (!plan) {
    std::fprintf(stderr, "portside_reply: %s\n", error.c_str());
    return 1;
  }
  const std::string text = portside::WrittenText(*plan);
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  return out ? 0 : 1;
}
