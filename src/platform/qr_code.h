// QR codes: a text encoded as a square matrix of modules, at one of the four
// error-correction levels, in the smallest version (1 to 40) that holds it,
// and that matrix drawn as a PNG picture. The encoding is libqrencode's; no
// type of it leaves this layer. Stateless; the picture needs the program's
// application object; user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How much of a damaged code can be restored: about 7, 15, 25 and 30 %.
enum class QrLevel { kL, kM, kQ, kH };

// How the text's characters are packed: digits alone in numeric mode; digits,
// capitals, space and $%*+-./: in alphanumeric mode; anything else as bytes.
enum class QrMode { kNumeric, kAlphanumeric, kByte };

enum class QrFailure {
  kNone,
  kEmpty,        // there is no text to encode
  kTooLong,      // the text does not fit in a version-40 code at the level
  kOutOfMemory,  // the library could not allocate its tables
  kOther,        // any other refusal of the library
};

struct QrCode {
  int version = 0;                 // 1 to 40
  QrMode mode = QrMode::kByte;     // the one mode the whole text is packed in
  int size = 0;                    // modules on a side: 17 + 4 * version
  std::vector<std::uint8_t> dark;  // size * size, row by row from the top; 1: dark

  bool is_dark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)] != 0; }
};

struct QrEncoding {
  QrFailure failure = QrFailure::kNone;
  QrCode code = {};  // when failure is kNone
};

// Encodes the bytes of `text` as they are, in the mode that packs them best
// of the three above, in the smallest version that holds them at `level`.
QrEncoding encode_qr(std::string_view text, QrLevel level);

// Our failure for the errno value the library left on a refusal.
QrFailure qr_failure_from_errno(int error);

// The code as a PNG picture: black modules on white, each `module_pixels`
// pixels square (clamped so the picture stays within 4096 pixels a side),
// inside a white quiet zone four modules wide.
std::string qr_png(const QrCode& code, int module_pixels);

}  // namespace platform
