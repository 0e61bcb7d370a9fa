// Test controls of the identity service: make the calling thread impersonate a user for a scope.
#pragma once

#include <plat/identity.h>

namespace plat::testing {

class ScopedImpersonation {
 public:
  // The calling thread runs as the user of this uid (with the given name, when not empty) until
  // the object goes out of scope; the previous impersonation state then returns.
  PLATAPI explicit ScopedImpersonation(uint32_t uid, std::u16string name = {});
  PLATAPI ~ScopedImpersonation();
  ScopedImpersonation(const ScopedImpersonation&) = delete;
  ScopedImpersonation& operator=(const ScopedImpersonation&) = delete;

 private:
  bool had_ = false;
  UserIdentity previous_;
};

}  // namespace plat::testing
