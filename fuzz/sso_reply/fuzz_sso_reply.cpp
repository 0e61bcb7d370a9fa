// Feeds arbitrary device replies to the single sign-on work block and the Base64 decoder: the
// texts stay within their fields, a decoded token never exceeds its room, a failed decode leaves
// its output alone, and what decodes is canonical (it encodes back to the same text).
//
// Input: a whole reply record (48004 bytes or more) as it stands, or in short form: the u32
// security-context id, the reply token's text, a NUL, the sealed message's text.
#include "sso/sso_kerberos.h"

#include <plat/testing.h>
#include <win/memory.h>
#include <win/module.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kReplyBytes = 4 + 2 * kSsoTextBytes;

SsoContext* Context() {
  static SsoContext* context = [] {
    plat::testing::SetSetting("SYSTEM_DIR", VLDR_SYSTEM_DIR);
    // The decoder loads and frees Crypt32.dll for every call; the fuzzer's coverage counters
    // of a module must not go away under it, so one reference is held here.
    if (!LoadLibraryW(u"" VLDR_SYSTEM_DIR "/Crypt32.dll")) std::abort();
    return static_cast<SsoContext*>(GlobalAlloc(GPTR, sizeof(SsoContext)));
  }();
  return context;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

void Decode(const char* field) {
  Check(std::memchr(field, 0, kSsoTextBytes) != nullptr);
  std::vector<BYTE> out(kSsoDecodedBytes, 0xA5);
  DWORD size = kSsoDecodedBytes;
  const DWORD ok = Sso_Base64Decode(field, kSsoTextBytes, out.data(), &size);
  if (!ok) {
    Check(size == kSsoDecodedBytes);
    for (BYTE b : out) Check(b == 0xA5);
    return;
  }
  Check(size <= kSsoDecodedBytes);
  if (size == 0 || std::strpbrk(field, "\r\n")) return;
  std::vector<char> text(kSsoTextBytes, '\0');
  DWORD room = kSsoTextBytes;
  Check(Sso_Base64Encode(out.data(), size, text.data(), &room) == 1);
  Check(std::strcmp(text.data(), field) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BYTE> reply(kReplyBytes, 0);
  if (size >= kReplyBytes) {
    std::memcpy(reply.data(), data, kReplyBytes);
  } else if (size >= 4) {
    std::memcpy(reply.data(), data, 4);
    const uint8_t* rest = data + 4;
    const size_t restSize = size - 4;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(rest, 0, restSize));
    const size_t first = nul ? static_cast<size_t>(nul - rest) : restSize;
    std::memcpy(reply.data() + 4, rest, first < kSsoTextBytes ? first : kSsoTextBytes);
    if (nul) {
      const size_t second = restSize - first - 1;
      std::memcpy(reply.data() + 4 + kSsoTextBytes, nul + 1, second < kSsoTextBytes ? second : kSsoTextBytes);
    }
  } else {
    return 0;
  }
  SsoContext* c = Context();
  std::memset(c, 0, sizeof *c);
  if (!Sso_CopyDeviceReply(c, reply.data(), kReplyBytes)) {
    Check(c->contextId == 0 && c->replyToken[0] == 0 && c->sealedMessage[0] == 0);
    return 0;
  }
  Decode(c->replyToken);
  Decode(c->sealedMessage);
  return 0;
}
