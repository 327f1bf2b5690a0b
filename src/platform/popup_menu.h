// A pop-up menu of text items beside a report list's selected row (at its
// top-left corner when none is selected). The call returns when an item is
// chosen or the menu is dismissed; once the program is closing, none is
// shown. Texts are GBK. Tests answer it through a hook
// (testing/form_recorder.h). User-interface thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/report_list_view.h"

namespace platform {

// The index of the chosen item; nothing when the menu was dismissed.
std::optional<int> ask_popup_menu(const ReportListView& list,
                                  const std::vector<std::string>& items);

}  // namespace platform
