// Wiping of secrets: key bytes, key schedules, derived key texts and plaintext credentials are
// cleared before their storage is given back, with a wipe that the compiler may not drop as a
// dead store. SecretArray and SecretBuffer are the holders every cipher routine keeps such
// material in, so that no return path leaves a copy behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace device {

// Overwrites n bytes with zeros; never optimised away.
void SecureWipe(void* p, size_t n);

// A fixed-size secret on the stack or inside a record, wiped when it goes out of scope.
template <size_t N>
struct SecretArray {
  uint8_t bytes[N] = {};
  SecretArray() = default;
  SecretArray(const SecretArray&) = delete;
  SecretArray& operator=(const SecretArray&) = delete;
  ~SecretArray() { SecureWipe(bytes, N); }
  uint8_t* data() { return bytes; }
  const uint8_t* data() const { return bytes; }
  static constexpr size_t size() { return N; }
};

// A heap block for secret data of a size known only at run time, zero-filled at birth and
// wiped before it is freed. An allocation failure leaves it empty (data() is null).
class SecretBuffer {
 public:
  explicit SecretBuffer(size_t n) : bytes_(new (std::nothrow) uint8_t[n ? n : 1]()), size_(n) {
    if (!bytes_) size_ = 0;
  }
  SecretBuffer(const SecretBuffer&) = delete;
  SecretBuffer& operator=(const SecretBuffer&) = delete;
  ~SecretBuffer() {
    if (bytes_) SecureWipe(bytes_.get(), size_);
  }
  uint8_t* data() { return bytes_.get(); }
  size_t size() const { return size_; }
  bool ok() const { return bytes_ != nullptr; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_;
};

}  // namespace device
