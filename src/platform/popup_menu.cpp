#include "platform/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "platform/dialog_hooks.h"
#include "platform/event_hold.h"
#include "platform/native_widget.h"

namespace platform {
namespace {

internal::PopupMenuHook& hook() {
  static auto* installed = new internal::PopupMenuHook();
  return *installed;
}

}  // namespace

namespace internal {

PopupMenuHook set_popup_menu_hook(PopupMenuHook replacement) {
  return std::exchange(hook(), std::move(replacement));
}

}  // namespace internal

std::optional<int> ask_popup_menu(const ReportListView& list,
                                  const std::vector<std::string>& items) {
  if (internal::closing()) return std::nullopt;
  if (hook()) return hook()(items);
  auto* view = static_cast<QTableView*>(list.native().widget.data());
  QMenu menu(view);
  for (std::size_t i = 0; i < items.size(); ++i) {
    menu.addAction(internal::from_gbk(items[i]))->setData(static_cast<int>(i));
  }
  QPoint at;  // the viewport's top-left corner
  std::vector<int> selected = list.selected_rows();
  if (!selected.empty()) {
    at = view->visualRect(view->model()->index(selected.front(), 0)).bottomLeft();
  }
  QAction* chosen = menu.exec(view->viewport()->mapToGlobal(at));
  if (chosen == nullptr) return std::nullopt;
  return chosen->data().toInt();
}

}  // namespace platform
