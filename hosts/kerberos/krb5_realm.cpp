// The tests' throw-away Kerberos realm, over tools/krb5-realm.sh (krb5_realm.h).
#include "krb5_realm.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace kerberos::testing {

Realm::~Realm() { Stop(); }

// Calling it again while the realm runs does nothing. The folder is made once and kept, so a start
// after Stop or after a failed try uses the same one.
bool Realm::Start() {
  if (running_) return true;
  if (folder_.empty()) {
    char pattern[] = "/tmp/vldr-krb5-XXXXXX";
    if (!mkdtemp(pattern)) {
      ADD_FAILURE() << "no temporary folder for the realm";
      return false;
    }
    folder_ = pattern;
  }
  int status = 0;
  // Expands to "svc/host svc/big:aes256-cts-hmac-sha384-192": two arguments for the script, the
  // second with its enctype after the colon.
  const std::string services = std::string(kService) + "/" + kHost + " " + kService + "/" + kLargeHost +
                               ":aes256-cts-hmac-sha384-192";
  // The KDC ends with the test program, even one that is killed, and at the latest after a few
  // minutes.
  const std::string owner = "KRB5_REALM_OWNER=" + std::to_string(getpid()) + " KRB5_REALM_LIFETIME=600 ";
  // Standard error is merged in so that the failure message below can show what the script said.
  const std::string out = RunCommand(owner + "bash " VLDR_KRB5_REALM_SCRIPT " start " + folder_ + " " + kUser + " " +
                                  services + " 2>&1",
                              &status);
  if (status != 0) {
    ADD_FAILURE() << "the test realm did not start: " << out;
    return false;
  }
  env_ = out;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // Splits at the first '=', so a value may itself contain one; lines without any are skipped.
    const size_t eq = line.find('=');
    if (eq != std::string::npos) setenv(line.substr(0, eq).c_str(), line.substr(eq + 1).c_str(), 1);
  }
  running_ = true;
  return true;
}

// folder_ and env_ are kept, so Env still answers and the folder can be removed afterwards.
void Realm::Stop() {
  if (!running_) return;
  int status = 0;
  RunCommand("bash " VLDR_KRB5_REALM_SCRIPT " stop " + folder_, &status);
  running_ = false;
}

std::string Realm::Env(const std::string& name) const {
  std::istringstream in(env_);
  // Matching the name together with its '=' keeps a name from matching a longer one that starts
  // the same way.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
  return {};
}

// The status is ignored: when klist fails, its message is returned as the text.
std::string Realm::Tickets() const {
  int status = 0;
  return RunCommand("klist 2>&1", &status);
}

// Uses the user's keytab from the realm folder, so no password is asked for.
bool Realm::Renew() const {
  int status = 0;
  RunCommand("kinit -k -t " + folder_ + "/user.keytab " + kUser + "@" + kRealm + " 2>&1", &status);
  return status == 0;
}

void Realm::Forget() const {
  int status = 0;
  RunCommand("kdestroy 2>&1", &status);
}

// Constructed on first use, so it doesn't depend on the initialisation order of other globals.
Realm& TestRealm() {
  static Realm realm;
  return realm;
}

void RealmEnvironment::SetUp() { TestRealm().Start(); }

void RealmEnvironment::TearDown() {
  TestRealm().Stop();
  int status = 0;
  // Comes after Stop, which passes this folder to the script. The folder also exists when the
  // start failed after creating it, so the test is on the name and not on running().
  if (!TestRealm().Folder().empty()) RunCommand("rm -rf " + TestRealm().Folder(), &status);
}

// Every test program that links this file has its one realm.
::testing::Environment* const kRealmEnvironment = ::testing::AddGlobalTestEnvironment(new RealmEnvironment);

}  // namespace kerberos::testing
