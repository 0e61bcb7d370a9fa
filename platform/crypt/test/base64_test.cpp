// The Base64 codec behind Crypt32.dll: RFC 4648's vectors, the line breaks, the two-call
// pattern, refusals that leave the output alone, and agreement with coreutils' base64.
#include <plat/base64.h>

#include <win/error.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using plat::crypt::Base64Decode;
using plat::crypt::Base64Encode;

// Runs the conversion twice, as a caller would: a null buffer first asks for the size, then a
// buffer of exactly that size takes the text. The EXPECT checks record a failure and carry on, so
// a wrong size shows up here as well as in the calling test.
std::string Encode(const std::string& data, DWORD flags = CRYPT_STRING_BASE64) {
  DWORD size = 0;
  const auto* bytes = reinterpret_cast<const BYTE*>(data.data());
  EXPECT_TRUE(plat::crypt::BinaryToString(bytes, static_cast<DWORD>(data.size()), flags, nullptr, &size));
  // The '#' filler makes the terminator check below meaningful: a NUL at text[room] can only come
  // from the conversion.
  std::string text(size, '#');
  DWORD room = size;
  EXPECT_TRUE(plat::crypt::BinaryToString(bytes, static_cast<DWORD>(data.size()), flags, text.data(), &room));
  EXPECT_EQ(room, size - 1) << "the size call counts the terminator, the conversion does not";
  EXPECT_EQ(text[room], '\0');
  text.resize(room);
  return text;
}

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},          {"f", "Zg=="},        {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},   {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [data, text] : vectors) {
    SCOPED_TRACE(data);
    // A line break follows only text that exists: "f" gives "Zg==" plus CR LF, while empty input
    // gives no characters at all.
    EXPECT_EQ(Encode(data), *text ? std::string(text) + "\r\n" : "");
    EXPECT_EQ(Encode(data, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF), text);
    std::string back;
    ASSERT_TRUE(Base64Decode(text, &back));
    EXPECT_EQ(back, data);
  }
}

TEST(Base64, LinesOfSixtyFourCharacters) {
  // 150 bytes are 200 characters: breaks after 64, 128 and 192, and after the last line.
  const std::string text = Encode(std::string(150, '\xA5'));
  ASSERT_EQ(text.size(), 200u + 4 * 2);
  // Each earlier break pushes the next one two characters on: 64, then 128 + 2 = 130, then 192 + 4
  // = 196.
  for (size_t at : {64u, 130u, 196u}) EXPECT_EQ(text.substr(at, 2), "\r\n") << at;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // 48 bytes are exactly one line.
  const std::string one = Encode(std::string(48, 'x'));
  // 48 / 3 * 4 = 64 characters plus one CR LF; a full last line must not get a second break.
  EXPECT_EQ(one.size(), 66u);
  EXPECT_EQ(one.find('\r'), 64u);
}

TEST(Base64, DecoderTakesLineBreaksAndRefusesEverythingElse) {
  std::string data;
  EXPECT_TRUE(Base64Decode("Zm9v\r\nYmFy\r\n", &data));
  EXPECT_EQ(data, "foobar");
  // A lone LF or CR counts as a break too, even inside a group of four or between the two padding
  // signs.
  EXPECT_TRUE(Base64Decode("Zm9\nvYg=\r=", &data));
  EXPECT_EQ(data, "foob");
  // "Zh==" and "Zm9=" have the right shape but leave non-zero bits beyond the last whole byte,
  // unlike "Zg==" and "Zm8=". The last entry gives its length explicitly so that the NUL stays
  // part of the text.
  const std::string bads[] = {"Zm9v YmFy", "Zm9v\tYmFy", "Zm9", "Zg=", "Z===", "Zg==Zg==", "Zm8=A", "Zh==", "Zm9=",
                              "Zm-v", "Zm9v_", "=Zm9", std::string("Zm9v\0", 5)};
  for (const std::string& bad : bads) {
    SCOPED_TRACE(bad);
    std::string out = "unchanged";
    EXPECT_FALSE(Base64Decode(bad, &out));
    EXPECT_EQ(out, "unchanged");
  }
}

TEST(Base64, TwoCallPatternAndShortOutputs) {
  const BYTE data[] = {1, 2, 3, 4, 5};
  char text[8];
  std::memset(text, '#', sizeof text);
  DWORD room = sizeof text;  // needs 8 + CR LF + NUL
  EXPECT_FALSE(plat::crypt::BinaryToString(data, 5, CRYPT_STRING_BASE64, text, &room));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(room, 11u);
  EXPECT_EQ(std::string(text, 8), "########") << "a short buffer is left alone";
  // Unsupported flags are refused even when only the size is asked for.
  EXPECT_FALSE(plat::crypt::BinaryToString(data, 5, 0x2 /* hexadecimal */, nullptr, &room));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  const char* base64 = "AQIDBAU=";
  DWORD bytes = 0;
  // Length 0 stands for a NUL-terminated string, here the same eight characters that are later
  // passed with their length.
  ASSERT_TRUE(plat::crypt::StringToBinary(base64, 0, CRYPT_STRING_BASE64, nullptr, &bytes, nullptr, nullptr));
  EXPECT_EQ(bytes, 5u);
  BYTE out[5] = {9, 9, 9, 9, 9};
  bytes = 4;
  EXPECT_FALSE(plat::crypt::StringToBinary(base64, 0, CRYPT_STRING_BASE64, out, &bytes, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  // The refused call still reports the size needed, and the successful call below relies on this 5
  // as its room.
  EXPECT_EQ(bytes, 5u);
  EXPECT_EQ(out[0], 9);
  // Starting skip at 7 proves that the call itself writes the 0.
  DWORD skip = 7, used = 0;
  ASSERT_TRUE(plat::crypt::StringToBinary(base64, 8, CRYPT_STRING_BASE64, out, &bytes, &skip, &used));
  EXPECT_EQ(std::memcmp(out, data, 5), 0);
  EXPECT_EQ(skip, 0u);
  EXPECT_EQ(used, CRYPT_STRING_BASE64);
  // Enough room again, so the refusal can only come from the '*'.
  bytes = 5;
  EXPECT_FALSE(plat::crypt::StringToBinary("AQID*AU=", 8, CRYPT_STRING_BASE64, out, &bytes, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // The length bounds the text: what lies after it is not read.
  ASSERT_TRUE(plat::crypt::StringToBinary("AQIDBAU=garbage", 8, CRYPT_STRING_BASE64, out, &bytes, nullptr, nullptr));
}

// coreutils' base64 as the outside party: its 64-column lines end in LF where ours end in CR LF.
TEST(Base64, AgreesWithCoreutils) {
  // mkdtemp replaces the X's in place, hence a writable array.
  char folder[] = "/tmp/vldr-base64-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  // A fixed seed gives the same bytes on every run, so a mismatch can be reproduced.
  std::mt19937 random(4648);
  for (size_t size : {1u, 2u, 3u, 47u, 48u, 49u, 1000u, 17999u, 20000u}) {
    SCOPED_TRACE(size);
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(random());
    const std::string path = std::string(folder) + "/data";
    // The temporary stream is flushed and closed at the end of this statement, before the command
    // reads the file.
    std::ofstream(path, std::ios::binary) << data;
    // Error output joins the text read, so the assertion on the exit status can show it.
    FILE* p = popen(("base64 -w 64 " + path + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string theirs;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) theirs.append(buffer, n);
    ASSERT_EQ(pclose(p), 0) << "coreutils' base64 is missing (Debian package coreutils): " << theirs;
    std::string ours = Encode(data);
    std::string lf;
    // Drops a CR only when an LF follows; a stray CR would stay and fail the comparison.
    for (size_t i = 0; i < ours.size(); ++i)
      if (!(ours[i] == '\r' && i + 1 < ours.size() && ours[i + 1] == '\n')) lf.push_back(ours[i]);
    EXPECT_EQ(lf, theirs);
    std::string back;
    ASSERT_TRUE(Base64Decode(theirs, &back));
    EXPECT_EQ(back, data);
  }
  std::string remove = std::string("rm -rf ") + folder;
  EXPECT_EQ(std::system(remove.c_str()), 0);
}

}  // namespace
