// In-process SNMP benchmarks against the private agent of tools/bench-snmp.sh (its port in
// VLDR_LOOPBACK_SNMP_PORT): the 13-feature option request and one GetRequest, each on the
// built-in SNMPv1 client (argument 0) and on the system folder's manager libraries over
// net-snmp (argument 1, folder in VLDR_BENCH_SYSTEM_DIR). Not a test: nothing is asserted.
#include "snmp/mib_exports.h"
#include "snmp/mib_requests.h"
#include "snmp/snmp_binding.h"

#include <plat/settings.h>
#include <plat/testing.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

char kAgent[] = "127.0.0.1";
char kCommunity[] = "public";

// Binds the slots to one road for the benchmark's run.
class Road {
 public:
  explicit Road(int64_t system) {
    if (system) {
      dir_ = std::make_unique<plat::testing::ScopedSetting>("SYSTEM_DIR", plat::SettingOr("BENCH_SYSTEM_DIR", ""));
    } else {
      plat::testing::ClearSetting("SYSTEM_DIR");
    }
    Snmp_BindApi();
  }
  ~Road() { Snmp_UnbindApi(); }

 private:
  std::unique_ptr<plat::testing::ScopedSetting> dir_;
};

void BM_OptionRequest(benchmark::State& state) {
  Road road(state.range(0));
  const OptionRequestTable* table = MIB_OptionReqInfo();
  std::vector<OptionRequestItem> items(table->count);
  for (DWORD i = 0; i < table->count; ++i) std::snprintf(items[i].feature, 32, "%s", table->features[i].name);
  for (auto _ : state) {
    if (!MIB_OptionRequest(kAgent, table->count, items.data(), kCommunity)) state.SkipWithError("request failed");
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_OptionRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GetRequest(benchmark::State& state) {
  Road road(state.range(0));
  MibSession session(kAgent, kCommunity);
  if (!session) {
    state.SkipWithError("no session");
    return;
  }
  for (auto _ : state) {
    LONG number = 0;
    if (!Mib_GetNumber(session.get(), ".1.3.6.1.2.1.25.2.3.1.5", ".1", &number)) state.SkipWithError("request failed");
    benchmark::DoNotOptimize(number);
  }
}
BENCHMARK(BM_GetRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
