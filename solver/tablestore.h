// SPDX-License-Identifier: MIT
// Where the 4x4 tables are found: installed beside the program, in the build tree, or built
// once into the user's cache folder.
#pragma once

#include "largesearch.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace TableStore {

// Where the tables are found (system/datafolders.h).
QStringList defaultFolders();
QString defaultCacheFolder(); // QStandardPaths::CacheLocation

// One line for the player: why the tables built in this run cannot be kept for the next.
using Notice = std::function<void(const QString &line)>;

// Loads every table of the standard partitions from the first folder holding a sound copy; a
// table missing or damaged everywhere is built and saved into `cacheFolder` (none: refused).
// On failure returns null and sets `error` to one line.
//
// The folders are trusted as they are: the installed data folder, or the build's tables. The
// cache folder is another account's to attack (XDG_CACHE_HOME may name any folder), so it is
// used only when it is a folder (no link) that is the user's own (system/ownfolder.h), checked
// on the folder opened; one missing is made so (mode 0700). A table is read from it only when
// it is a regular file (no link) that is the user's own, and is written by one new file made in
// that same folder, the user's alone, and renamed over the name once written whole: never
// through a link, never into a file that stands there. A part file that a save cut short left
// there is removed by a later load that uses the folder, once its process is gone and it is
// older than a save takes (partFileWriting), or once it is a day old whatever its process.
// Where the cache folder cannot be used or written (another's, open to others, a link,
// read-only, full), the tables are built into memory for this run, and `notice` hears why, once
// a run for each folder, at the first table to build.
std::unique_ptr<PatternSet> load(const QStringList &folders, const QString &cacheFolder,
                                 QString *error, const std::atomic<bool> *stop = nullptr,
                                 const Notice &notice = {});

// Longer than any save takes: a save writes its part file from the moment it makes it and
// renames it within seconds of its last write.
constexpr std::chrono::minutes partFileWriting{10};

// The steps of keeping a built table in the cache: the part file made, written whole, renamed
// to the table's name. For the tests: a watcher, when set, hears each step as it is reached.
enum class SaveStep { Made, Written, Renamed };
using SaveWatcher = void (*)(SaveStep);
void setSaveWatcher(SaveWatcher watcher);

} // namespace TableStore
