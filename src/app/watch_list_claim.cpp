#include "app/watch_list_claim.h"

#include "app/watch_list_location.h"
#include "platform/message_box.h"
#include "text/gbk_literal.h"

bool WatchListClaim::take() {
  platform::LockAttempt attempt =
      platform::file_system().lock_file(user_file_path(gbk("gzlist.txt.lock")));
  lock_ = std::move(attempt.lock);
  if (attempt.outcome != platform::LockOutcome::kHeldElsewhere) return true;
  platform::message_box(gbk("这份关注列表已经在另一个基金估值窗口里打开了，请使用那个窗口。"),
                        gbk("提示信息"));
  return false;
}
