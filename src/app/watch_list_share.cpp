#include "app/watch_list_share.h"

#include <algorithm>
#include <string>

#include "app/fund_rows.h"
#include "app/watch_list_reader.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/picture_dialog.h"
#include "platform/save_file_dialog.h"
#include "text/gbk_literal.h"

namespace {

constexpr platform::QrLevel kLevel = platform::QrLevel::kM;
// The picture's side the module size aims at: a version-40 code is drawn
// with three pixels a module, a small one with up to eight.
constexpr int kPictureSide = 560;

platform::QrEncoding encode(const std::vector<Text>& codes, std::size_t count) {
  return platform::encode_qr(shared_list_text(codes, count), kLevel);
}

Text told(std::size_t number) { return std::to_string(number); }

// What the dialog says above the code.
Text dialog_text(const SharedList& shared, std::size_t listed) {
  if (shared.codes < listed) {
    return gbk("关注列表共 ") + told(listed) + gbk(" 只基金，一个二维码放不下：这个二维码只含前 ") +
           told(shared.codes) + gbk(" 只。");
  }
  return gbk("共 ") + told(listed) +
         gbk(" 只基金。用手机扫描，把得到的一行文字存为另一台电脑上的 gzlist.txt，"
             "再按“导入关注列表”即可导入。");
}

// Asks where to save the picture and writes it there.
void save_picture(const std::string& png) {
  std::optional<std::string> path = platform::ask_save_path({.title = gbk("保存二维码图片"),
                                                             .file_name = "fundwatch-list.png",
                                                             .filter = gbk("PNG 图片 (*.png)"),
                                                             .suffix = "png"});
  if (path && !platform::file_system().replace_file(*path, png)) {
    platform::message_box(gbk("保存图片失败！"), gbk("提示信息"));
  }
}

}  // namespace

Text shared_list_text(const std::vector<Text>& codes, std::size_t count) {
  Text text(kSharedListPrefix);
  for (std::size_t i = 0; i < count && i < codes.size(); ++i) {
    if (i > 0) text += ',';
    text += codes[i];
  }
  return text;
}

std::optional<SharedList> fit_shared_list(const std::vector<Text>& codes) {
  platform::QrEncoding whole = encode(codes, codes.size());
  if (whole.failure == platform::QrFailure::kNone) {
    return SharedList{shared_list_text(codes, codes.size()), codes.size(), std::move(whole.code)};
  }
  if (whole.failure != platform::QrFailure::kTooLong) return std::nullopt;
  // The longest first part that fits: `fits` codes do, `too_many` do not.
  std::size_t fits = 0, too_many = codes.size();
  while (too_many - fits > 1) {
    std::size_t middle = fits + (too_many - fits) / 2;
    platform::QrFailure failure = encode(codes, middle).failure;
    if (failure != platform::QrFailure::kNone && failure != platform::QrFailure::kTooLong) {
      return std::nullopt;
    }
    (failure == platform::QrFailure::kNone ? fits : too_many) = middle;
  }
  platform::QrEncoding part = encode(codes, fits);
  if (part.failure != platform::QrFailure::kNone) return std::nullopt;
  return SharedList{shared_list_text(codes, fits), fits, std::move(part.code)};
}

void share_watch_list(const EventContext& context) {
  const std::vector<Text> codes = listed_codes(context.window);
  if (codes.empty()) {
    platform::message_box(gbk("关注列表是空的，先添加基金吧！"), gbk("提示信息"));
    return;
  }
  std::optional<SharedList> shared = fit_shared_list(codes);
  if (!shared) {
    platform::message_box(gbk("生成二维码失败！"), gbk("提示信息"));
    return;
  }
  const int module_pixels = std::clamp(kPictureSide / (shared->code.size + 8), 3, 8);
  const std::string png = platform::qr_png(shared->code, module_pixels);
  platform::show_picture_dialog({.title = gbk("分享关注列表"),
                                 .text = dialog_text(*shared, codes.size()),
                                 .png = png,
                                 .save_caption = gbk("保存为图片…"),
                                 .close_caption = gbk("关闭"),
                                 .on_save = [&png] { save_picture(png); }});
}
