// The tests' throw-away Kerberos realm (tools/krb5-realm.sh): MIT's KDC on 127.0.0.1 at a free
// port, its folder a temporary one, with the user "user" and the services "svc/host" and
// "svc/big" (whose keys and sessions are aes256-cts-hmac-sha384-192, so its signatures are
// larger). One realm serves a whole test program (RealmEnvironment, registered for every program
// that links the fixture); its environment (KRB5_CONFIG, KRB5CCNAME, KRB5_KTNAME, ...) is set in
// the process, so the Kerberos library of the layer and of the acceptor use it.
#pragma once

#include <plat/testing.h>

#include <gtest/gtest.h>

#include <string>

namespace kerberos::testing {

using plat::testing::RunCommand;

constexpr char kRealm[] = "VLDR.TEST";
constexpr char kUser[] = "user";
constexpr char kService[] = "svc";
constexpr char kHost[] = "host";
// The service whose signature tokens exceed 37 bytes.
constexpr char kLargeHost[] = "big";

class Realm {
 public:
  ~Realm();
  // Starts the KDC; false (with the script's message added as a failure) when it did not come
  // up, or when a tool is missing (the message names its package).
  bool Start();
  void Stop();
  bool running() const { return running_; }
  const std::string& Folder() const { return folder_; }
  // The value the script printed for an environment name ("" when none).
  std::string Env(const std::string& name) const;
  // The service principals the user's credential cache holds tickets for (klist).
  std::string Tickets() const;
  // Takes a fresh ticket-granting ticket into the cache, forgetting every service ticket.
  bool Renew() const;
  // Empties the credential cache (kdestroy), so that the user has no ticket at all.
  void Forget() const;

 private:
  std::string folder_;
  std::string env_;
  bool running_ = false;
};

// The realm of the whole test program (started before the first test).
Realm& TestRealm();

class RealmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};


}  // namespace kerberos::testing
