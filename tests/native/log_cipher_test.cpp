// Digests come from sha1sum/openssl, RC4 streams from openssl and Python's
// pycryptodome, and the key check from the system provider measured under
// Wine; none was computed with the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "logs/log_cipher.h"
#include "logs/log_settings.h"
#include "logs/rc4.h"
#include "logs/sha1.h"

using namespace core;

namespace {

std::string Hex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

template <typename C>
std::string Hex(const C& c) {
  return Hex(reinterpret_cast<const uint8_t*>(c.data()), c.size());
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(Sha1, MatchesIndependentDigests) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // Lengths 55, 56, 63, 64 and 65 cross the padding boundaries: the
  // length field fits the last block, or needs one more.
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
      {std::string(55, 'x'), "cef734ba81a024479e09eb5a75b6ddae62e6abf1"},
      {std::string(56, 'x'), "901305367c259952f4e7af8323f480d59f81335b"},
      {std::string(63, 'x'), "0ddc4e0cccd9a12850deb5abb0853a4425559fec"},
      {std::string(64, 'x'), "bb2fa3ee7afb9f54c6dfb5d021f14b1ffe40c163"},
      {std::string(65, 'x'), "78c741ddc482e4cdf8c474a0876347a0905b6233"},
      {std::string("a\0b\0", 4), "5b4085401e259f3918fb1701d3d9399c2c8cce73"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.size());
    const std::vector<uint8_t> m = Bytes(c.message);
    EXPECT_EQ(c.digest, Hex(Sha1Of(m.data(), m.size())));
  }
}

TEST(Sha1, IncrementalUpdatesMatchOneShotAndResetAfterFinal) {
  // One million 'a' fed in uneven pieces, so partial blocks are carried
  // across calls.
  Sha1 h;
  const std::vector<uint8_t> chunk(997, 'a');
  size_t left = 1000000;
  size_t step = 1;
  while (left > 0) {
    const size_t n = std::min({left, step, chunk.size()});
    h.Update(chunk.data(), n);
    left -= n;
    step = step * 3 % 1000 + 1;
  }
  EXPECT_EQ("34aa973cd4c4daa4f61eeb2bdbad27316534016f", Hex(h.Final()));

  h.Update(reinterpret_cast<const uint8_t*>("abc"), 3);
  EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", Hex(h.Final()));
}

TEST(Rc4, MatchesKnownStreams) {
  struct Case {
    std::vector<uint8_t> key;
    std::vector<uint8_t> plain;
    const char* cipher;
  };
  std::vector<uint8_t> key256(256);
  for (int i = 0; i < 256; ++i) key256[i] = static_cast<uint8_t>(i);
  const Case cases[] = {
      {Bytes("Key"), Bytes("Plaintext"), "bbf316e8d940af0ad3"},
      {Bytes("Secret"), Bytes("Attack at dawn"), "45a01f645fc35b383552544b9bf5"},
      {{1, 2, 3, 4, 5}, std::vector<uint8_t>(16, 0), "b2396305f03dc027ccc3524a0a1118a8"},
      {key256, std::vector<uint8_t>(8, 0), "5e2eb7b20d86864f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cipher);
    Rc4 rc4;
    ASSERT_TRUE(rc4.SetKey(c.key.data(), c.key.size()));
    std::vector<uint8_t> data = c.plain;
    // Two calls continue one stream.
    rc4.Apply(data.data(), 3);
    rc4.Apply(data.data() + 3, data.size() - 3);
    EXPECT_EQ(c.cipher, Hex(data));
  }
}

TEST(Rc4, RefusesKeysOutsideOneTo256Bytes) {
  std::vector<uint8_t> key(257, 1);
  Rc4 rc4;
  EXPECT_FALSE(rc4.SetKey(key.data(), 0));
  EXPECT_FALSE(rc4.SetKey(key.data(), 257));
  EXPECT_FALSE(rc4.SetKey(nullptr, 5));
  uint8_t data[4] = {1, 2, 3, 4};
  rc4.Apply(data, sizeof data);
  EXPECT_EQ("01020304", Hex(data, sizeof data));
}

TEST(LogKey, HashesTheFirstNBytesOfTheUtf16Text) {
  struct Case {
    std::wstring password;
    const char* material;
  };
  const Case cases[] = {
      {L"abcd", "61006200"},
      {L"abcdefgh", "6100620063006400"},  // eight letters: only four reach the hash
      {L"abc", "610062"},                 // odd N: the low byte of the second letter
      {L"\u00e9\u4e2d", "e900"},
      {L"\U0001F600x", "3dd800"},  // a surrogate pair counts as two units
      {L"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.material, Hex(LogKeyMaterial(c.password)));
  }
}

TEST(LogKey, DerivesTheKeyTheSystemProviderMakes) {
  // "abcd" hashes 61 00 62 00; under Wine the provider's RC4 key from
  // that hash enciphers "Hello, World" to these bytes.
  CRc4LogCipher cipher;
  ASSERT_TRUE(cipher.Init(L"abcd"));
  std::vector<uint8_t> text = Bytes("Hello, World");
  ASSERT_TRUE(cipher.EncryptBlock(text.data(), text.size()));
  EXPECT_EQ("b2bdec36dc324c2c3dcb093f", Hex(text));

  LogKey key;
  ASSERT_TRUE(DeriveLogKey(L"abcdefgh", &key));
  EXPECT_EQ("2bb3b6e7519db3278a839e077a8490e5", Hex(key));
  LogKey same;
  ASSERT_TRUE(DeriveLogKey(L"abcdwxyz", &same));
  EXPECT_EQ(key, same);

  // Existing files were written under the default; its key must not move.
  ASSERT_TRUE(DeriveLogKey(kDefaultLogPassword, &key));
  EXPECT_EQ("f1e08fc27507b574b2b1ca7ddbc67728", Hex(key));
}

TEST(LogCipher, EveryBlockRestartsTheKeyStream) {
  CRc4LogCipher cipher;
  ASSERT_TRUE(cipher.Init(kDefaultLogPassword));
  // The first 100 bytes of the default key's stream (pycryptodome).
  const std::string stream =
      "ec73ee6dbccbd2e6872e6bf8fd37d2e3e7fedb2e3e537b557942faea38a0d1cfd7a7aebce2f0f0d9"
      "92489b652d42d1ef61fa9d8ef207b3156ef5e40579ef42104548c127a8e6235079772972b3a06fe5"
      "c2f99fed8678f4f11a7a348a5bc90323d8b06eb3";
  std::vector<uint8_t> header(12, 0), record1(44, 0), record2(44, 0), big(100, 0);
  ASSERT_TRUE(cipher.EncryptBlock(header.data(), header.size()));
  ASSERT_TRUE(cipher.EncryptBlock(record1.data(), record1.size()));
  ASSERT_TRUE(cipher.EncryptBlock(record2.data(), record2.size()));
  ASSERT_TRUE(cipher.EncryptBlock(big.data(), big.size()));  // longer than the cached stream
  EXPECT_EQ(stream.substr(0, 24), Hex(header));
  EXPECT_EQ(stream.substr(0, 88), Hex(record1));
  EXPECT_EQ(Hex(record1), Hex(record2));
  EXPECT_EQ(stream, Hex(big));

  ASSERT_TRUE(cipher.DecryptBlock(record1.data(), record1.size()));
  EXPECT_EQ(std::vector<uint8_t>(44, 0), record1);
}

TEST(LogCipher, WithoutKeyEveryBlockFails) {
  CRc4LogCipher never;
  CRc4LogCipher empty;
  EXPECT_FALSE(empty.Init(L""));
  uint8_t block[12] = {};
  EXPECT_FALSE(never.EncryptBlock(block, sizeof block));
  EXPECT_FALSE(empty.EncryptBlock(block, sizeof block));
  EXPECT_FALSE(empty.DecryptBlock(block, sizeof block));

  // A failed re-init drops the previous key too.
  CRc4LogCipher cipher;
  ASSERT_TRUE(cipher.Init(L"abcd"));
  EXPECT_FALSE(cipher.Init(L""));
  EXPECT_FALSE(cipher.EncryptBlock(block, sizeof block));
}

}  // namespace
