// The copies of gzlist.txt that saves keep when they would drop codes: the
// replaced lists of the last ten such saves, newest first, as gzlist.txt.bak,
// gzlist.txt.bak.1 ... gzlist.txt.bak.9. They live beside the list, or in the
// user's data folder under fundwatch/ when the list's folder takes no new
// file. Files go through platform::file_system(). User-interface thread only.
#pragma once

#include "text/text.h"

// Keeps `old_content`, the content of the list at `list_path` that a save is
// about to replace, as the newest backup; the older ones move one place
// down and the tenth is dropped (a gap left by a missing one is filled
// instead). The new backup is written under a name of its own before
// anything moves, so a failure at any step loses no copy but the one being
// dropped. False when no folder takes the backup or a move fails: the save
// must not go ahead then.
bool keep_watch_list_backup(const Text& list_path, const Text& old_content);
