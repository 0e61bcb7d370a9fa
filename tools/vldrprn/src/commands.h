// The tool's commands. Each takes the words after "vldrprn <group> <verb>" and returns the exit
// code: 0 done, 1 the operation failed, 2 the command line was wrong.
#pragma once

#include "command_line.h"

namespace vldrprn {

int QueueAdd(const CommandLine& line);
int QueueList(const CommandLine& line);
int QueueShow(const CommandLine& line);
int QueueRemove(const CommandLine& line);
int QueueJobs(const CommandLine& line);
int JobDelete(const CommandLine& line);
int DataSet(const CommandLine& line);
int DataGet(const CommandLine& line);
int DataDelete(const CommandLine& line);
int RegQuery(const CommandLine& line);
int RegSet(const CommandLine& line);
int RegDelete(const CommandLine& line);
int PortAdd(const CommandLine& line);
int PortAnswer(const CommandLine& line);
int PortList(const CommandLine& line);
int PortRemove(const CommandLine& line);
int QueueSet(const CommandLine& line);
int QueueStatus(const CommandLine& line);
int UsbAdd(const CommandLine& line);

}  // namespace vldrprn
