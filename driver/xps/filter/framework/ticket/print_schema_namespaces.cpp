// The private namespace URIs from the layer's PRINTSCHEMA_HOST setting.
#include "ticket/print_schema_namespaces.h"

#include <plat/settings.h>
#include <win/text.h>

namespace xpsfw {
namespace {
std::u16string Host() { return win::Utf8ToUtf16(plat::SettingOr("PRINTSCHEMA_HOST", kDefaultPrivateHost)); }
}  // namespace

std::u16string PrivateNamespaceUri() { return Host() + kPrivatePath; }
std::u16string MakerNamespaceUri() { return Host() + kMakerPath; }

}  // namespace xpsfw
