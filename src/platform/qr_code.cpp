#include "platform/qr_code.h"

#include <qrencode.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

namespace platform {
namespace {

constexpr int kQuietModules = 4;
constexpr int kMaxSide = 4096;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_alphanumeric(char c) {
  static constexpr std::string_view kOthers = " $%*+-./:";
  return is_digit(c) || (c >= 'A' && c <= 'Z') || kOthers.find(c) != std::string_view::npos;
}

QrMode best_mode(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), is_digit)) return QrMode::kNumeric;
  if (std::all_of(text.begin(), text.end(), is_alphanumeric)) return QrMode::kAlphanumeric;
  return QrMode::kByte;
}

QRencodeMode library_mode(QrMode mode) {
  switch (mode) {
    case QrMode::kNumeric:
      return QR_MODE_NUM;
    case QrMode::kAlphanumeric:
      return QR_MODE_AN;
    case QrMode::kByte:
      break;
  }
  return QR_MODE_8;
}

QRecLevel library_level(QrLevel level) {
  switch (level) {
    case QrLevel::kL:
      return QR_ECLEVEL_L;
    case QrLevel::kM:
      return QR_ECLEVEL_M;
    case QrLevel::kQ:
      return QR_ECLEVEL_Q;
    case QrLevel::kH:
      break;
  }
  return QR_ECLEVEL_H;
}

struct FreeInput {
  void operator()(QRinput* input) const { QRinput_free(input); }
};
struct FreeCode {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

QrEncoding failed(QrFailure failure) { return QrEncoding{.failure = failure, .code = {}}; }

}  // namespace

QrFailure qr_failure_from_errno(int error) {
  switch (error) {
    case ERANGE:
      return QrFailure::kTooLong;
    case ENOMEM:
      return QrFailure::kOutOfMemory;
    default:
      return QrFailure::kOther;
  }
}

QrEncoding encode_qr(std::string_view text, QrLevel level) {
  if (text.empty()) return failed(QrFailure::kEmpty);
  // Version 0: the library picks the smallest version that holds the text.
  std::unique_ptr<QRinput, FreeInput> input(QRinput_new2(0, library_level(level)));
  if (!input) return failed(qr_failure_from_errno(errno));
  QrMode mode = best_mode(text);
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return failed(QrFailure::kTooLong);
  }
  if (QRinput_append(input.get(), library_mode(mode), static_cast<int>(text.size()),
                     reinterpret_cast<const unsigned char*>(text.data())) != 0) {
    return failed(qr_failure_from_errno(errno));
  }
  errno = 0;
  std::unique_ptr<QRcode, FreeCode> encoded(QRcode_encodeInput(input.get()));
  if (!encoded) return failed(qr_failure_from_errno(errno));
  QrCode code{.version = encoded->version, .mode = mode, .size = encoded->width, .dark = {}};
  const std::size_t modules = static_cast<std::size_t>(code.size) * code.size;
  code.dark.resize(modules);
  // Bit 0 of each of the library's bytes is the module's colour.
  for (std::size_t i = 0; i < modules; ++i) code.dark[i] = encoded->data[i] & 1;
  return QrEncoding{.failure = QrFailure::kNone, .code = std::move(code)};
}

std::string qr_png(const QrCode& code, int module_pixels) {
  const int modules = code.size + 2 * kQuietModules;
  const int scale = std::clamp(module_pixels, 1, std::max(1, kMaxSide / std::max(modules, 1)));
  const int side = modules * scale;
  QImage image(side, side, QImage::Format_Grayscale8);
  image.fill(255);
  for (int y = 0; y < code.size; ++y) {
    for (int x = 0; x < code.size; ++x) {
      if (!code.is_dark(x, y)) continue;
      for (int row = 0; row < scale; ++row) {
        uchar* line = image.scanLine((y + kQuietModules) * scale + row);
        std::fill_n(line + (x + kQuietModules) * scale, scale, uchar{0});
      }
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

}  // namespace platform
