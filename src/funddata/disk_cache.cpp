#include "funddata/disk_cache.h"

#include <charconv>
#include <string>

#include "platform/files.h"

namespace {

constexpr std::string_view kFormat = "fundwatch cache 1 ";

// True for a text that can stand as one field of an entry's line.
bool is_field(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0') return false;
  }
  return true;
}

// The whole decimal number `text` spells; nothing for anything else.
template <typename Number>
std::optional<Number> whole_number(std::string_view text) {
  Number value{};
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Cuts the next line (without its LF) off `content`; nothing when no LF is left.
std::optional<std::string_view> next_line(std::string_view& content) {
  std::size_t end = content.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = content.substr(0, end);
  content.remove_prefix(end + 1);
  return line;
}

}  // namespace

Bytes disk_cache_text(const Text& kind, const CachedReplies& replies) {
  Bytes text = std::string(kFormat) + kind + "\n";
  for (const auto& [url, reply] : replies) {
    text += url + " " + std::to_string(reply.fetched_at) + " " +
            (reply.report_date.empty() ? "-" : reply.report_date) + " " +
            std::to_string(reply.body.size()) + "\n" + reply.body + "\n";
  }
  return text;
}

std::optional<CachedReplies> read_disk_cache(const Text& kind, std::string_view content) {
  std::optional<std::string_view> first = next_line(content);
  if (!first || *first != std::string(kFormat) + kind) return std::nullopt;
  CachedReplies replies;
  while (!content.empty()) {
    std::optional<std::string_view> line = next_line(content);
    if (!line) return std::nullopt;
    std::string_view fields[4];
    for (std::string_view& field : fields) {
      std::size_t blank = line->find(' ');
      field = line->substr(0, blank);
      line->remove_prefix(blank == std::string_view::npos ? line->size() : blank + 1);
      if (!is_field(field)) return std::nullopt;
    }
    std::optional<std::int64_t> fetched_at = whole_number<std::int64_t>(fields[1]);
    std::optional<std::size_t> length = whole_number<std::size_t>(fields[3]);
    if (!line->empty() || !fetched_at || !length || *length >= content.size() ||
        content[*length] != '\n') {
      return std::nullopt;
    }
    replies[Text(fields[0])] = CachedReply{
        .body = Bytes(content.substr(0, *length)),
        .fetched_at = *fetched_at,
        .report_date = fields[2] == "-" ? Text() : Text(fields[2]),
    };
    content.remove_prefix(*length + 1);
  }
  return replies;
}

Text DiskCache::path() const {
  Text folder = platform::file_system().user_cache_directory();
  if (folder.empty()) return {};
  return folder + "/fundwatch/" + kind_ + ".cache";
}

void DiskCache::load() {
  loaded_ = true;
  Text file = path();
  if (file.empty()) return;
  Bytes content;
  bool too_large = false;
  platform::file_system().read_file_in_pieces(file, 1 << 20, [&](std::string_view piece) {
    too_large = content.size() + piece.size() > kLargestFile;
    if (!too_large) content.append(piece);
    return !too_large;
  });
  if (too_large) return;
  if (std::optional<CachedReplies> read = read_disk_cache(kind_, content)) {
    replies_ = std::move(*read);
  }
}

const CachedReply* DiskCache::find(const Text& url) {
  if (!loaded_) load();
  auto found = replies_.find(url);
  return found == replies_.end() ? nullptr : &found->second;
}

void DiskCache::put(const Text& url, CachedReply reply) {
  if (!loaded_) load();
  if (!is_field(url) || (!reply.report_date.empty() && !is_field(reply.report_date)) ||
      reply.report_date == "-") {
    return;
  }
  replies_.insert_or_assign(url, std::move(reply));
  changed_ = true;
}

void DiskCache::save(std::int64_t now) {
  if (!changed_) return;
  changed_ = false;
  std::erase_if(replies_, [&](const auto& entry) {
    return now - entry.second.fetched_at >= kDropAfterSeconds;
  });
  Text file = path();
  if (file.empty()) return;
  platform::FileSystem& files = platform::file_system();
  if (!files.create_directories(file.substr(0, file.rfind('/')))) return;
  files.replace_file(file, disk_cache_text(kind_, replies_));
}
