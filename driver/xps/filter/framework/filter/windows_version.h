// Which Windows the filter runs on, for the error policy of the part loop: a failed job is
// deleted through the spooler on version 6 or later without a service pack, and otherwise the
// pipeline is asked to shut it down.
#pragma once

namespace xpsfw {

// True when GetVersionExW succeeds, the major version is 6 or more and the service-pack text is
// empty.
bool IsNt6OrLaterWithoutServicePack();

}  // namespace xpsfw
