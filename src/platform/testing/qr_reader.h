// Test support: reads the QR code in a PNG picture back with zbarimg (Debian's
// zbar-tools), an independent decoder standing in for a phone's camera. The
// tool is found on PATH; a missing tool is a failure the caller reports, not
// a reason to skip. User-interface thread only.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct QrReading {
  std::optional<std::string> text;  // the code's text, without zbarimg's final line end
  std::string error;                // why there is no text
};

// `zbarimg --raw -q` on the picture `png`: the text of the one code it finds.
// zbarimg turns a byte-mode text into UTF-8 when it takes it for another
// character set, and prints UTF-8 text as it is.
QrReading read_qr_png(const std::string& png);

}  // namespace platform
