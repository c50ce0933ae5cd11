// SPDX-License-Identifier: MIT
// Where the 4x4 tables are found: installed beside the program, in the build tree, or built
// once into the user's cache folder.
#pragma once

#include "largesearch.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace TableStore {

// The installed data folder (found from the executable, so it holds for any install prefix),
// then the folder PEXILO_TABLE_FOLDER names, when it is set: a build tree's tables.
QStringList defaultFolders();
QString defaultCacheFolder(); // QStandardPaths::CacheLocation

// Loads every table of the standard partitions from the first folder holding a sound copy; a
// table missing or damaged everywhere is built and saved into `cacheFolder` (none: refused).
// On failure returns null and sets `error` to one line.
std::unique_ptr<PatternSet> load(const QStringList &folders, const QString &cacheFolder,
                                 QString *error, const std::atomic<bool> *stop = nullptr);

} // namespace TableStore
