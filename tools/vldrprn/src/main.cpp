// vldrprn: print queues, their jobs and printer data and registry values of this machine, for a person
// setting up or looking into the print system. The state lives under the layer's root folder
// (VLDR_ROOT, else the user's state folder).
#include "commands.h"
#include "messages.h"

#include <win/text.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

using vldrprn::CommandLine;

struct Command {
  const char* group;
  const char* verb;
  int (*run)(const CommandLine&);
  std::vector<std::string> options;
  const char* usage;
};

const Command kCommands[] = {
    {"queue", "add", vldrprn::QueueAdd, {"driver", "port", "comment", "location"},
     "queue add QUEUE --driver DRIVER --port PORT [--comment TEXT] [--location TEXT]"},
    {"queue", "list", vldrprn::QueueList, {}, "queue list"},
    {"queue", "show", vldrprn::QueueShow, {}, "queue show QUEUE"},
    {"queue", "remove", vldrprn::QueueRemove, {}, "queue remove QUEUE"},
    {"queue", "jobs", vldrprn::QueueJobs, {}, "queue jobs QUEUE"},
    {"queue", "job-delete", vldrprn::JobDelete, {}, "queue job-delete QUEUE ID"},
    {"data", "set", vldrprn::DataSet, {"file"}, "data set QUEUE VALUE TYPE DATA | --file PATH"},
    {"data", "get", vldrprn::DataGet, {}, "data get QUEUE VALUE"},
    {"data", "delete", vldrprn::DataDelete, {}, "data delete QUEUE VALUE"},
    {"reg", "query", vldrprn::RegQuery, {}, "reg query KEY [VALUE]"},
    {"reg", "set", vldrprn::RegSet, {"file"}, "reg set KEY VALUE TYPE DATA | --file PATH"},
    {"reg", "delete", vldrprn::RegDelete, {}, "reg delete KEY [VALUE]"},
    {"queue", "set", vldrprn::QueueSet, {"port", "bidi", "work-offline"},
     "queue set QUEUE [--port PORT] [--bidi on|off] [--work-offline on|off]"},
    {"queue", "status", vldrprn::QueueStatus, {}, "queue status QUEUE ready|paused|resumed|offline"},
    {"port", "add", vldrprn::PortAdd, {"monitor", "type", "description"},
     "port add PORT --monitor MONITOR [--type net|usb|local|BITS] [--description TEXT]"},
    {"port", "answer", vldrprn::PortAnswer, {}, "port answer PORT DATANAME TEXT"},
    {"port", "list", vldrprn::PortList, {}, "port list"},
    {"port", "remove", vldrprn::PortRemove, {}, "port remove PORT"},
    {"usb", "add", vldrprn::UsbAdd, {"model"}, "usb add PORT [--model MODEL]"},
};

int Help() {
  std::cout << "usage: vldrprn COMMAND\n\n";
  for (const Command& c : kCommands) std::cout << "  vldrprn " << c.usage << "\n";
  std::cout << "\nTYPE is REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ (items separated by \\0), REG_DWORD or REG_QWORD\n"
               "(decimal or 0x-hexadecimal), REG_BINARY (hexadecimal bytes). KEY begins with HKLM, HKCU or\n"
               "HKU. A queue is a local name or \\\\server\\queue.\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return vldrprn::Usage("no command given");
  if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") return Help();
  if (args.size() < 2) return vldrprn::Usage("\"" + args[0] + "\" needs a command after it");
  for (const Command& c : kCommands) {
    if (!win::StrEqualNoCase(args[0].c_str(), c.group) || !win::StrEqualNoCase(args[1].c_str(), c.verb)) continue;
    CommandLine line;
    std::string why;
    if (!vldrprn::SplitCommandLine(std::vector<std::string>(args.begin() + 2, args.end()), c.options, &line, &why))
      return vldrprn::Usage(why + " (vldrprn " + c.usage + ")");
    return c.run(line);
  }
  return vldrprn::Usage("unknown command \"" + args[0] + " " + args[1] + "\"");
}
