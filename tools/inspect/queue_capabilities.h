// The inspector's queue report: what the driver's other modules see of a print queue through
// VLDRPROC's exports. A fresh device DEVMODE and document DEVMODE for the queue, every
// capability index answered (papers, bins, media types, resolutions, copies, duplex, staple),
// the default private DEVMODE's main fields, and the result of merging a public DEVMODE built
// from the command line (paper, orientation, duplex), as text or as one JSON object.
#pragma once

#include <win/types.h>

#include <string>

struct QueueRequest {
  std::u16string queue;
  std::string paper;        // a paper name or code; empty: not requested
  std::string orientation;  // "portrait" or "landscape"
  std::string duplex;       // "none", "long" or "short"
  bool json = false;
};

// 0 when the queue was opened and every export was found; 1 otherwise (reported), 2 for a bad
// request value.
int PrintQueueCapabilities(HMODULE vldrproc, const QueueRequest& request);
