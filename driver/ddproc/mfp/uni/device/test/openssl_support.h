// OpenSSL's libcrypto as the outside party of the cipher tests: one cipher run over whole data,
// and the key, IV and padding of the AES forms computed with it.
#pragma once

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace device::testing {

using Bytes = std::vector<uint8_t>;

// One run of an OpenSSL cipher over whole data, padding as asked.
inline Bytes OpenSsl(const EVP_CIPHER* cipher, bool encrypt, const uint8_t* key, const uint8_t* iv, const Bytes& in,
                     bool padding) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  Bytes out(in.size() + 32);
  int n = 0, tail = 0;
  bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, key, iv, encrypt ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0) == 1 &&
            EVP_CipherUpdate(ctx, out.data(), &n, in.data(), int(in.size())) == 1 &&
            EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
  EVP_CIPHER_CTX_free(ctx);
  EXPECT_TRUE(ok) << "OpenSSL refused the run";
  out.resize(ok ? size_t(n + tail) : 0);
  return out;
}

// Key and IV as the cipher derives them from 20 bytes of key material, computed with OpenSSL's
// SHA-256.
struct OpenSslKey {
  uint8_t key[32], iv[32];
  explicit OpenSslKey(const Bytes& material) {
    SHA256(material.data(), 10, key);
    SHA256(material.data() + 10, 10, iv);
  }
};

// The cipher's padding: 1 to 16 bytes, each holding the count less one.
inline Bytes OurPadding(Bytes data) {
  const size_t n = 16 - data.size() % 16;
  data.insert(data.end(), n, uint8_t(n - 1));
  return data;
}

// A text enciphered by OpenSSL in the cipher's AES text form with the key text's derivation.
inline Bytes OpenSslAesText(const char* keyText, const std::string& text) {
  const OpenSslKey k(Bytes(keyText, keyText + 20));
  return OpenSsl(EVP_aes_256_cbc(), true, k.key, k.iv, OurPadding(Bytes(text.begin(), text.end())), false);
}

}  // namespace device::testing
