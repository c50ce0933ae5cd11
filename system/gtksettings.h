// SPDX-License-Identifier: MIT
// The desktop's wish for motion, as GTK 3 reads it from its settings files.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

// A player who wants no motion says so with GTK's setting gtk-enable-animations; a desktop's
// "no animations" switch (KDE's and others') writes it into the user's settings.ini. GTK 3 reads
// these files, each with GLib's key-file reader, a later one overriding an earlier one:
//   <prefix>/share/gtk-3.0/settings.ini and /etc/gtk-3.0/settings.ini (GTK's own, /usr and /etc
//   on Debian), each folder of XDG_CONFIG_DIRS in its order (/etc/xdg when unset), then the
//   user's XDG_CONFIG_HOME (~/.config when unset).
// A file GLib refuses whole, and a value that is no boolean to GLib ("TRUE", "yes", "off"), are
// passed over: an earlier file's value stands. The program reads the same, and a file only
// when it is a regular file of at most 64 KiB (opened without blocking, at most that much of it
// read); any other (a huge or unreadable file, a FIFO, a folder) is passed over as if it were
// not there.
namespace GtkSettings {

constexpr std::size_t fileLimit = 64 * 1024;

// The files above in GTK's order, the environment's as it stands.
QStringList files();
// For the tests: a folder put before GTK's own two folders from now on, in this process (never
// taken from the environment). Empty, as at start, for the real ones.
void setSystemRoot(const QString &root);

// What one file says of `key` in its [Settings] group, read as GLib reads a boolean: nothing
// when the file is passed over, lacks the key or holds no boolean there.
std::optional<bool> boolean(const QString &path, const char *key);

// Whether the desktop wants motion: true unless the last file that sets gtk-enable-animations
// to a boolean sets it false.
bool animationsEnabled(const QStringList &settingsFiles = files());

} // namespace GtkSettings
