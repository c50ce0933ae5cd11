// SPDX-License-Identifier: MIT
// Opening a data file without ever waiting on what stands at its path.
#pragma once

#include <QFile>
#include <QString>

// Opens `path` for reading when it names a regular file (a link to one will do). A FIFO, a
// device, a socket or a folder is refused at once: the file is opened non-blocking, and the
// type checked on what was opened, so nothing can be swapped in between. On refusal `file` stays
// closed and `error` says why in a few words.
bool openRegularFile(QFile &file, const QString &path, QString *error);
