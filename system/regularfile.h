// SPDX-License-Identifier: MIT
// Opening a file from outside without ever waiting on what stands at its path.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <optional>

// Every file the program reads from a folder it does not own (the tables, the catalogues, the
// desktop's settings) is opened here: non-blocking, so that a FIFO without a writer or a device
// costs nothing, and its type checked on what was opened (fstat), so that nothing can be
// swapped in between. Only a regular file is taken.

// How the last part of a path is taken: a link to a regular file will do, or no link at all.
enum class Links { Follow, Refuse };

// Opens `name` for reading, relative to the folder `folder` (a descriptor, or AT_FDCWD for a
// path as it stands). Returns the descriptor (O_CLOEXEC) of a regular file, or -1 with `why`
// set to a few words: the system's error, "a symbolic link" or "not a regular file". `errnoOut`,
// where given, gets the system's error number (ENOENT for no file at all, 0 for a file of
// another type).
int openRegular(int folder, const QString &name, Links links, QString *why,
                int *errnoOut = nullptr);

// The same for a path, into `file`, which owns the descriptor from then on. On refusal `file`
// stays closed and `error` says why in a few words.
bool openRegularFile(QFile &file, const QString &path, QString *error, int *errnoOut = nullptr);

// The whole of a regular file of at most `limit` bytes, read from an open descriptor (which
// stays open), or nothing: a larger file, one that grows past the limit while it is read, or a
// read error. At most `limit` + 1 bytes are read, whatever the file's size.
std::optional<QByteArray> readAtMost(int fd, std::size_t limit);
