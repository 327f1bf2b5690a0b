#include "app/holding_dialog.h"

#include <array>
#include <optional>
#include <vector>

#include "app/fund_rows.h"
#include "app/portfolio.h"
#include "listview/report_list.h"
#include "platform/form_dialog.h"
#include "platform/message_box.h"
#include "platform/popup_menu.h"
#include "text/decimal.h"
#include "text/gbk_literal.h"

namespace {

struct FieldRule {
  const char* label;  // UTF-8
  int scale;
  std::optional<std::int64_t> PortfolioEntry::*amount;
};

const std::array<FieldRule, 4> kFields = {{
    {"持有份额", kShareScale, &PortfolioEntry::shares},
    {"成本价", kCostScale, &PortfolioEntry::cost},
    {"上涨提醒(%)", kPercentScale, &PortfolioEntry::alert_up},
    {"下跌提醒(%)", kPercentScale, &PortfolioEntry::alert_down},
}};

// The field's text with full-width digits, point, minus and spaces (the way
// a Chinese input method may type them) in ASCII, without blanks around it.
Text plain_number_text(const Text& text) {
  Text out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80 || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    auto trail = static_cast<unsigned char>(text[++i]);
    if (lead == 0xA3 && trail >= 0xB0 && trail <= 0xB9) {
      out += static_cast<char>('0' + (trail - 0xB0));
    } else if (lead == 0xA3 && trail == 0xAE) {
      out += '.';
    } else if (lead == 0xA3 && trail == 0xAD) {
      out += '-';
    } else if (lead == 0xA1 && trail == 0xA1) {
      out += ' ';
    } else {
      out += static_cast<char>(lead);
      out += static_cast<char>(trail);
    }
  }
  std::size_t first = out.find_first_not_of(" \t");
  if (first == Text::npos) return {};
  return out.substr(first, out.find_last_not_of(" \t") - first + 1);
}

Text decimals_word(int scale) { return gbk(scale == kCostScale ? "四" : "两"); }

// The dialog's four fields for `entry` (nullptr: all empty): shares, cost per
// share, the rise and the fall (percent) to be reminded of.
std::vector<Text> holding_field_texts(const PortfolioEntry* entry) {
  std::vector<Text> texts;
  for (const FieldRule& field : kFields) {
    const std::optional<std::int64_t>* amount =
        entry == nullptr ? nullptr : &(entry->*field.amount);
    texts.push_back(amount != nullptr && *amount ? units_text(**amount, field.scale) : Text());
  }
  return texts;
}

// Reads the four fields into `entry`. Blanks around a number and full-width
// digits, point and minus are allowed. An empty field sets nothing; an empty
// shares field removes the holding (its cost too), the thresholds stay. The
// refusal, GBK, for the first field that is not a number, is negative or has
// more decimals than it keeps ("持有份额不能是负数！"); empty when all are good.
Text read_holding_fields(const std::vector<Text>& texts, PortfolioEntry& entry) {
  PortfolioEntry read;
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const FieldRule& field = kFields[i];
    Text text = plain_number_text(i < texts.size() ? texts[i] : Text());
    if (text.empty()) continue;
    std::optional<std::int64_t> amount = decimal_units(text, field.scale);
    if (!amount) return gbk(field.label) + gbk("不是有效的数字！");
    if (*amount < 0 || text.starts_with('-')) return gbk(field.label) + gbk("不能是负数！");
    if (decimal_places(text) > field.scale) {
      return gbk(field.label) + gbk("最多") + decimals_word(field.scale) + gbk("位小数！");
    }
    read.*field.amount = amount;
  }
  if (!read.shares) read.cost.reset();
  entry = read;
  return {};
}

}  // namespace

void edit_selected_holding(const EventContext& context) {
  ReportList& list = context.window.超级列表框1;
  std::vector<int> selected = list_selected_rows(list);
  if (selected.empty()) return;
  const Text code = list_get_cell(list, selected.front(), fund_column::kCode);
  const Text name = list_get_cell(list, selected.front(), fund_column::kName);
  std::vector<Text> texts = holding_field_texts(context.portfolio.portfolio().find(code));
  platform::FormDialogOptions options{
      .title = gbk("持有份额与提醒"),
      .text =
          code + " " + name + "\n" + gbk("份额留空即删除持有；提醒按当日估算涨幅，留空不提醒。"),
      .fields = {},
      .ok_caption = gbk("保存"),
      .cancel_caption = gbk("取消")};
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    options.fields.push_back({.label = gbk(kFields[i].label), .text = texts[i]});
  }
  PortfolioEntry entry;
  options.accept = [&entry](const std::vector<Text>& typed) {
    Text refusal = read_holding_fields(typed, entry);
    if (refusal.empty()) return true;
    platform::message_box(refusal, gbk("提示信息"));
    return false;
  };
  if (!platform::ask_form(options)) return;
  // Kept by code: the row may have moved or gone while the dialog was open.
  context.portfolio.set_entry(code, entry);
}

void show_fund_menu(const EventContext& context) {
  std::optional<int> chosen = platform::ask_popup_menu(
      context.window.超级列表框1, {gbk("设置持有份额和提醒…"), gbk("删除这只基金")});
  if (chosen == 0) edit_selected_holding(context);
  if (chosen == 1) remove_selected_fund(context);
}
