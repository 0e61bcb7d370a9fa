// The accepting side of a Kerberos exchange on GSSAPI directly: what a device does with the first
// token of a client, the reply token for the client's mutual authentication, a message sealed for
// the client, and the check of the client's signature over it.
#pragma once

#include <cstdint>
#include <string>

namespace kerberos {

class Acceptor {
 public:
  Acceptor();
  ~Acceptor();
  Acceptor(const Acceptor&) = delete;
  Acceptor& operator=(const Acceptor&) = delete;

  // Accepts the client's token with the service keys of `keytab` (empty: krb5's default, the
  // environment's KRB5_KTNAME). True when the context is established; *reply is the token the
  // client completes its side with. A second call starts a new context. `enctype` (a krb5
  // enctype number, 0 for any) is the only one the acceptor allows for its subkey, as a device
  // that insists on one does; the signatures of the context are then of that enctype.
  bool Accept(const std::string& token, std::string* reply, const std::string& keytab = {}, int32_t enctype = 0);
  // The message sealed (confidential) for the client.
  bool Seal(const std::string& message, std::string* sealed);
  // Whether `mic` is the client's signature over `message`. `mic` may carry zero bytes of room
  // after the signature token (as a fixed-size field holds it): the lengths of the Kerberos
  // signature tokens that fit are tried, the rest must be zeros.
  bool VerifyMic(const std::string& message, const std::string& mic);
  // The client's principal ("user@REALM") and the service principal that was asked for.
  const std::string& client() const { return client_; }
  const std::string& service() const { return service_; }
  bool established() const { return context_ != nullptr; }
  // The library's text for the last failure.
  const std::string& error() const { return error_; }
  void Reset();

 private:
  void* context_ = nullptr;  // gss_ctx_id_t
  std::string client_, service_, error_;
};

// RFC 4648 Base64 without line breaks, by OpenSSL's codec.
std::string Base64Encode(const std::string& data);
// Decodes text with or without CR LF line breaks; false for anything else.
bool Base64Decode(const std::string& text, std::string* data);

}  // namespace kerberos
