// The module's instance handle and its count of live filter objects.
#include "filter/module_state.h"

#include <atomic>

namespace xpsfw {
namespace {

std::atomic<HINSTANCE> g_instance{nullptr};
std::atomic<LONG> g_objectCount{0};

}  // namespace

void SetModuleInstance(HINSTANCE instance) { g_instance.store(instance); }
HINSTANCE ModuleInstance() { return g_instance.load(); }

void ModuleObjectCreated() { g_objectCount.fetch_add(1); }
void ModuleObjectDestroyed() { g_objectCount.fetch_sub(1); }
LONG ModuleObjectCount() { return g_objectCount.load(); }

}  // namespace xpsfw
