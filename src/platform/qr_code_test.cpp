// QR codes read back by an independent decoder (zbarimg): texts in the three
// modes at the four levels (byte mode with ASCII, UTF-8 and Latin-1 bytes), the smallest version
// chosen at the edges of versions 1, 10 and 40, a list of 300 fund codes, the too-long refusal, and
// the picture's quiet zone and module size.
#include "platform/qr_code.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/png_decoder.h"
#include "platform/testing/qr_reader.h"

namespace {

using platform::QrFailure;
using platform::QrLevel;
using platform::QrMode;

std::string repeated(std::string_view unit, std::size_t length) {
  std::string text;
  while (text.size() < length) text += unit;
  text.resize(length);
  return text;
}

// "fundwatch:" and `count` six-digit codes joined by commas.
std::string shared_codes(int count) {
  std::string text = "fundwatch:";
  for (int i = 0; i < count; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%06d", (i * 7919 + 1) % 1000000);
    text += (i == 0 ? "" : ",") + std::string(code);
  }
  return text;
}

TEST(QrCode, EncodedTextsReadBackExactly) {
  struct Case {
    const char* what;
    std::string text;
    QrLevel level;
    QrMode mode;
    int version;            // 0: any
    std::string read = {};  // what zbarimg prints, when not the text itself
  };
  const std::string kUtf8 = "基金 fundwatch 关注列表";
  const Case cases[] = {
      {"digits, level L", "0123456789", QrLevel::kL, QrMode::kNumeric, 1},
      {"digits, level H", "00000116172500", QrLevel::kH, QrMode::kNumeric, 1},
      {"capitals and signs", "FUND WATCH $%*+-./:09", QrLevel::kQ, QrMode::kAlphanumeric, 2},
      {"ASCII bytes", "fundwatch:000001,161725", QrLevel::kM, QrMode::kByte, 2},
      {"UTF-8 bytes", kUtf8, QrLevel::kM, QrMode::kByte, 3},
      // Bytes that are not UTF-8 are encoded as they are; zbarimg guesses
      // their character set and prints them as UTF-8.
      {"Latin-1 bytes", "caf\xE9", QrLevel::kM, QrMode::kByte, 1, "caf\xC3\xA9"},
      // The edges of a version: its last text, and one character more.
      {"34 digits fill version 1 at M", repeated("0123456789", 34), QrLevel::kM, QrMode::kNumeric,
       1},
      {"35 digits need version 2 at M", repeated("0123456789", 35), QrLevel::kM, QrMode::kNumeric,
       2},
      {"213 bytes fill version 10 at M", repeated("fund,", 213), QrLevel::kM, QrMode::kByte, 10},
      {"214 bytes need version 11 at M", repeated("fund,", 214), QrLevel::kM, QrMode::kByte, 11},
      {"119 bytes fill version 10 at H", repeated("fund,", 119), QrLevel::kH, QrMode::kByte, 10},
      {"2331 bytes fill version 40 at M", repeated("fund,", 2331), QrLevel::kM, QrMode::kByte, 40},
      {"2953 bytes fill version 40 at L", repeated("fund,", 2953), QrLevel::kL, QrMode::kByte, 40},
      {"7089 digits fill version 40 at L", repeated("0123456789", 7089), QrLevel::kL,
       QrMode::kNumeric, 40},
      {"300 fund codes at M", shared_codes(300), QrLevel::kM, QrMode::kByte, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::QrEncoding encoded = platform::encode_qr(c.text, c.level);
    ASSERT_EQ(encoded.failure, QrFailure::kNone);
    EXPECT_EQ(encoded.code.mode, c.mode);
    if (c.version != 0) {
      EXPECT_EQ(encoded.code.version, c.version);
    }
    EXPECT_EQ(encoded.code.size, 17 + 4 * encoded.code.version);
    EXPECT_EQ(encoded.code.dark.size(),
              static_cast<std::size_t>(encoded.code.size) * encoded.code.size);
    platform::QrReading read = platform::read_qr_png(platform::qr_png(encoded.code, 3));
    ASSERT_TRUE(read.text) << read.error;
    EXPECT_EQ(*read.text, c.read.empty() ? c.text : c.read);
  }
}

TEST(QrCode, RefusalsSayWhy) {
  struct Case {
    const char* what;
    std::string text;
    QrLevel level;
    QrFailure failure;
  };
  const Case cases[] = {
      {"no text", "", QrLevel::kM, QrFailure::kEmpty},
      {"2332 bytes at M", repeated("fund,", 2332), QrLevel::kM, QrFailure::kTooLong},
      {"2954 bytes at L", repeated("fund,", 2954), QrLevel::kL, QrFailure::kTooLong},
      {"1274 bytes at H", repeated("fund,", 1274), QrLevel::kH, QrFailure::kTooLong},
      {"7090 digits at L", repeated("0123456789", 7090), QrLevel::kL, QrFailure::kTooLong},
      {"a megabyte", repeated("fund,", 1 << 20), QrLevel::kL, QrFailure::kTooLong},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::encode_qr(c.text, c.level).failure, c.failure) << c.what;
  }
  struct Error {
    int error;
    QrFailure failure;
  };
  for (const Error& e : {Error{ERANGE, QrFailure::kTooLong}, Error{ENOMEM, QrFailure::kOutOfMemory},
                         Error{EINVAL, QrFailure::kOther}, Error{0, QrFailure::kOther}}) {
    EXPECT_EQ(platform::qr_failure_from_errno(e.error), e.failure) << e.error;
  }
}

TEST(QrCode, PictureHasItsModulesInsideAQuietZone) {
  platform::QrEncoding encoded = platform::encode_qr("161725", QrLevel::kM);
  ASSERT_EQ(encoded.failure, QrFailure::kNone);
  const platform::QrCode& code = encoded.code;
  constexpr int kModule = 5;
  std::optional<platform::RgbaImage> image = platform::decode_png(platform::qr_png(code, kModule));
  ASSERT_TRUE(image);
  const int side = (code.size + 8) * kModule;
  ASSERT_EQ(image->width, side);
  ASSERT_EQ(image->height, side);
  auto dark = [&](int x, int y) {
    return image->pixels[static_cast<std::size_t>((y * side + x) * 4)] < 128;
  };
  int mismatches = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      int mx = x / kModule - 4, my = y / kModule - 4;
      bool inside = mx >= 0 && my >= 0 && mx < code.size && my < code.size;
      mismatches += dark(x, y) != (inside && code.is_dark(mx, my)) ? 1 : 0;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(code.is_dark(0, 0) && code.is_dark(6, 6) && !code.is_dark(7, 7));  // a finder
  // The picture stays within 4096 pixels a side: the width in its header.
  std::string large = platform::qr_png(code, 1000);
  ASSERT_GE(large.size(), 24u);
  unsigned width = 0;
  for (int i = 16; i < 20; ++i) width = width << 8 | static_cast<unsigned char>(large[i]);
  EXPECT_LE(width, 4096u);
  EXPECT_EQ(width % (code.size + 8), 0u);
}

}  // namespace
