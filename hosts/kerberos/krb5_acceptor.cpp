// The accepting side of a Kerberos exchange on GSSAPI directly (krb5_acceptor.h).
#include "krb5_acceptor.h"

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_ext.h>
#include <gssapi/gssapi_krb5.h>
#include <openssl/evp.h>

#include <cstring>

namespace kerberos {
namespace {

// Builds "call: major text: minor text". GSSAPI may hold several messages for one code and hands
// out one per call, with `more` as the cursor between calls; a failing call ends the loop, since
// the cursor can't be relied on then.
std::string Describe(const char* call, OM_uint32 major, OM_uint32 minor) {
  std::string text = call;
  auto append = [&](OM_uint32 code, int type) {
    OM_uint32 more = 0, ignored;
    do {
      gss_buffer_desc part = GSS_C_EMPTY_BUFFER;
      if (GSS_ERROR(gss_display_status(&ignored, code, type, GSS_C_NO_OID, &more, &part))) break;
      text += ": ";
      text.append(static_cast<const char*>(part.value), part.length);
      gss_release_buffer(&ignored, &part);
    } while (more != 0);
  };
  append(major, GSS_C_GSS_CODE);
  // A zero minor code carries no mechanism detail, so it adds no text.
  if (minor) append(minor, GSS_C_MECH_CODE);
  return text;
}

// Gives an empty string when the name can't be displayed; releasing the still empty buffer is
// harmless.
std::string NameText(gss_name_t name) {
  OM_uint32 minor;
  gss_buffer_desc text = GSS_C_EMPTY_BUFFER;
  std::string out;
  if (!GSS_ERROR(gss_display_name(&minor, name, &text, nullptr)))
    out.assign(static_cast<const char*>(text.value), text.length);
  gss_release_buffer(&minor, &text);
  return out;
}

}  // namespace

Acceptor::Acceptor() = default;

Acceptor::~Acceptor() { Reset(); }

// Leaves error_ alone, so the text of the last failure outlives the context. The handle is copied
// to a local because the delete call takes its address.
void Acceptor::Reset() {
  OM_uint32 minor;
  auto ctx = static_cast<gss_ctx_id_t>(context_);
  if (ctx != GSS_C_NO_CONTEXT) gss_delete_sec_context(&minor, &ctx, GSS_C_NO_BUFFER);
  context_ = nullptr;
  client_.clear();
  service_.clear();
}

// Any earlier context is dropped first, so after a failure established() is false and both names
// are empty. *reply is written only on success.
bool Acceptor::Accept(const std::string& token, std::string* reply, const std::string& keytab, int32_t enctype) {
  Reset();
  error_.clear();
  OM_uint32 minor = 0, ignored;
  gss_cred_id_t cred = GSS_C_NO_CREDENTIAL;
  gss_OID_set_desc mechs = {1, const_cast<gss_OID>(gss_mech_krb5)};
  // With neither option the credential stays GSS_C_NO_CREDENTIAL and the library picks its
  // default. An enctype limit needs a real credential to attach to, so it forces the acquisition
  // even without a keytab.
  if (!keytab.empty() || enctype != 0) {
    gss_key_value_element_desc element = {"keytab", keytab.c_str()};
    // An element count of 0 makes the store empty, so the default keytab is still used when only
    // an enctype was given.
    gss_key_value_set_desc store = {keytab.empty() ? 0u : 1u, &element};
    OM_uint32 major = gss_acquire_cred_from(&minor, GSS_C_NO_NAME, GSS_C_INDEFINITE, &mechs, GSS_C_ACCEPT, &store,
                                            &cred, nullptr, nullptr);
    if (GSS_ERROR(major)) {
      error_ = Describe("gss_acquire_cred_from", major, minor);
      return false;
    }
    if (enctype != 0) {
      krb5_enctype only = enctype;
      // Must come before the token is accepted, because the limit acts on the credential that the
      // accept call uses.
      major = gss_krb5_set_allowable_enctypes(&minor, cred, 1, &only);
      if (GSS_ERROR(major)) {
        error_ = Describe("gss_krb5_set_allowable_enctypes", major, minor);
        gss_release_cred(&ignored, &cred);
        return false;
      }
    }
  }
  gss_buffer_desc in = {token.size(), const_cast<char*>(token.data())};
  gss_buffer_desc out = GSS_C_EMPTY_BUFFER;
  gss_ctx_id_t ctx = GSS_C_NO_CONTEXT;
  gss_name_t client = GSS_C_NO_NAME;
  OM_uint32 flags = 0;
  const OM_uint32 major = gss_accept_sec_context(&minor, &ctx, cred, &in, GSS_C_NO_CHANNEL_BINDINGS, &client, nullptr,
                                                 &out, &flags, nullptr, nullptr);
  // The credential is needed only for the accept call, so it is released here once for the success
  // and failure paths alike.
  if (cred != GSS_C_NO_CREDENTIAL) gss_release_cred(&ignored, &cred);
  bool ok = false;
  if (GSS_ERROR(major)) {
    error_ = Describe("gss_accept_sec_context", major, minor);
  } else if (major == GSS_S_CONTINUE_NEEDED) {
    // Kerberos completes in one token from the client.
    error_ = "gss_accept_sec_context: more tokens asked for";
  } else {
    reply->assign(static_cast<const char*>(out.value), out.length);
    client_ = NameText(client);
    gss_name_t target = GSS_C_NO_NAME;
    // Failing to learn the target name doesn't fail the exchange; service_ just stays empty.
    if (!GSS_ERROR(gss_inquire_context(&ignored, ctx, nullptr, &target, nullptr, nullptr, nullptr, nullptr, nullptr))) {
      service_ = NameText(target);
      gss_release_name(&ignored, &target);
    }
    ok = true;
  }
  gss_release_buffer(&ignored, &out);
  gss_release_name(&ignored, &client);
  // Ownership of the context passes to context_ on success, and Reset deletes it later. Otherwise
  // a partly built context, such as one that wants more tokens, is deleted here.
  if (ok) {
    context_ = ctx;
  } else if (ctx != GSS_C_NO_CONTEXT) {
    gss_delete_sec_context(&ignored, &ctx, GSS_C_NO_BUFFER);
  }
  return ok;
}

// Needs a context from a successful Accept. *sealed is left untouched on failure.
bool Acceptor::Seal(const std::string& message, std::string* sealed) {
  if (!context_) {
    error_ = "no context";
    return false;
  }
  OM_uint32 minor = 0, ignored;
  gss_buffer_desc in = {message.size(), const_cast<char*>(message.data())};
  gss_buffer_desc out = GSS_C_EMPTY_BUFFER;
  int confidential = 0;
  const OM_uint32 major =
      gss_wrap(&minor, static_cast<gss_ctx_id_t>(context_), 1, GSS_C_QOP_DEFAULT, &in, &confidential, &out);
  // gss_wrap can succeed without encrypting, so the confidentiality it reports back is checked as
  // well as the status.
  const bool ok = !GSS_ERROR(major) && confidential;
  if (ok) sealed->assign(static_cast<const char*>(out.value), out.length);
  else error_ = Describe("gss_wrap", major, minor);
  gss_release_buffer(&ignored, &out);
  return ok;
}

bool Acceptor::VerifyMic(const std::string& message, const std::string& mic) {
  if (!context_) {
    error_ = "no context";
    return false;
  }
  // A Kerberos signature token is a 16-byte header and the checksum of the enctype (12 bytes
  // for the HMAC-SHA1-96 enctypes, 16 or 24 for the SHA-2 ones).
  for (size_t checksum : {12u, 16u, 24u}) {
    const size_t length = 16 + checksum;
    // Lengths are tried in rising order, so once one exceeds the field the later ones do too.
    if (length > mic.size()) break;
    // Non-zero bytes past this length mean that the token is longer. In a 37-byte field, a 28-byte
    // token must be followed by 9 zeros; a 40-byte token in a 40-byte field normally fails this
    // test at 28 and 32 and is verified at 40.
    if (mic.find_first_not_of('\0', length) != std::string::npos) continue;
    OM_uint32 minor = 0;
    gss_buffer_desc text = {message.size(), const_cast<char*>(message.data())};
    gss_buffer_desc token = {length, const_cast<char*>(mic.data())};
    gss_qop_t qop = 0;
    const OM_uint32 major = gss_verify_mic(&minor, static_cast<gss_ctx_id_t>(context_), &text, &token, &qop);
    if (!GSS_ERROR(major)) return true;
    error_ = Describe("gss_verify_mic", major, minor);
  }
  if (error_.empty()) error_ = "no signature token of a known length";
  return false;
}

std::string Base64Encode(const std::string& data) {
  // The extra byte is for the terminator EVP_EncodeBlock writes: 5 input bytes need 4 * 2 + 1 = 9,
  // and the resize below drops it to leave 8 characters.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

// *data is assigned only on success, so a false result leaves the caller's string as it was.
bool Base64Decode(const std::string& text, std::string* data) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR LF pair is skipped; a lone CR or LF is kept and counts towards the length check
    // below.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    plain.push_back(text[i]);
  }
  if (plain.size() % 4 != 0) return false;
  std::string out(plain.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock keeps the padding's zero bytes.
  size_t size = static_cast<size_t>(n);
  // Each trailing '=' stands for one byte that isn't data: "TWE=" decodes to 3 bytes and keeps 2,
  // "TQ==" keeps 1.
  if (!plain.empty() && plain.back() == '=') --size;
  if (plain.size() >= 2 && plain[plain.size() - 2] == '=') --size;
  out.resize(size);
  *data = out;
  return true;
}

}  // namespace kerberos
