// SPDX-License-Identifier: MIT
// The solver's tables, one copy for the whole process: every engine, and every window that
// comes after a switch of size, searches over the same memory instead of loading it again.
#pragma once

#include "patternset.h"
#include "smallboard.h"
#include "tablestore.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace SharedTables {

// The 3x3 board's table, built on first use (tens of milliseconds). Null, with `error` set to
// one line, when there is not the memory for it.
std::shared_ptr<const SmallBoardTable> small(QString *error);

// The 4x4 tables as TableStore::load() finds them in `folders`, kept for the process under
// that choice of folders and cache folder. With `build` false only the folders are read (the
// cache folder is neither read nor written): quick; else a table missing or damaged is built
// into the cache folder, which takes seconds. Null, with `error` set to one line, when they
// cannot be had (stopped, missing, damaged, no memory). One caller at a time loads or builds.
// `notice` hears why tables built cannot be kept in the cache folder (TableStore::load).
std::shared_ptr<const PatternSet> large(const QStringList &folders, const QString &cacheFolder,
                                        bool build, QString *error,
                                        const std::atomic<bool> *stop,
                                        const TableStore::Notice &notice = {});

} // namespace SharedTables
