// The watch-list file gzlist.txt beside the program: one fund code per line,
// each line ending in CR LF, in GBK. Import adds every listed fund through
// the adding steps of the fund rows (with the valuation service after one
// fetch of all the file's codes), one import at a time, reading the file in
// pieces as other editors may have written it (app/watch_list_reader.h), at
// most kMostImportedEntries entries; save writes the codes of all rows, first
// keeping the old file among its backups (app/watch_list_backups.h) when the
// save would drop codes it holds. Files go through platform::file_system().
// User-interface thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "app/event_table.h"
#include "text/text.h"

// Where gzlist.txt lives (see app/watch_list_location.h).
Text watch_list_path();

// Removes one CR LF from the start of `text`, if there, then one from its end.
void trim_outer_crlf(Text& text);

// 0 for an empty text; else the number of LF bytes, plus one when the text
// does not end in LF.
int count_lines(const Text& text);

// The n-th line (1-based) of `text`, CR LF delimited, with its CR LF when it
// has one; the last line without CR LF is the rest of the text. Empty when
// n < 1 or there are fewer lines; a text ending in CR LF has no empty line
// after it.
Text text_line(const Text& text, int n);

// text_line of the whole file at `path`, read as text (up to its first zero
// byte); a missing file reads as empty.
Text read_file_line(const Text& path, int n);

// The most entries (codes, and empty ones for blank lines among them) one
// import takes; a file that holds more imports its first ones and says so.
inline constexpr std::size_t kMostImportedEntries = 1000;

// The entries of a whole watch-list file content in file order, as an import
// reads them (app/watch_list_reader.h), without a limit.
std::vector<Text> watch_list_codes(const Text& content);

// True when some code of the file content `old_content` is not among
// `codes`: replacing the file by `codes` would lose it.
bool drops_listed_codes(const Text& old_content, const std::vector<Text>& codes);

// Handlers.
void import_watch_list(const EventContext& context);  // 按钮1
void save_watch_list(const EventContext& context);    // 按钮3
