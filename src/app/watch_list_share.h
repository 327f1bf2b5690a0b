// Sharing the watch list as a QR code a phone can scan: the codes of the
// fund list, top row first, joined by commas after "fundwatch:" (the text an
// import reads back, app/watch_list_reader.h), shown in a small dialog that
// can save the code as a PNG picture. A list too long for one code at level
// M is cut to its longest first part that fits, and the dialog says so.
// User-interface thread only.
#pragma once

#include <optional>
#include <vector>

#include "app/event_table.h"
#include "platform/qr_code.h"
#include "text/text.h"

struct SharedList {
  Text text;              // "fundwatch:" and the codes it holds
  std::size_t codes = 0;  // how many of the list's first codes it holds
  platform::QrCode code;  // the text's QR code at level M
};

// "fundwatch:" and the first `count` of `codes`, joined by commas.
Text shared_list_text(const std::vector<Text>& codes, std::size_t count);

// The longest first part of `codes` whose text one QR code at level M holds;
// nothing when the encoder fails for another reason than length.
std::optional<SharedList> fit_shared_list(const std::vector<Text>& codes);

// Handler.
void share_watch_list(const EventContext& context);  // 按钮5
