// SPDX-License-Identifier: MIT
#include "gtksettings.h"

#include "regularfile.h"

#include <QDir>

#include <glib.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace GtkSettings {

namespace {
// Lists the settings files, reads a key from each and lets the last boolean found decide. The root
// kept here is shared by the whole process: files() puts it before GTK's own two folders, so it
// has to be set before the list is made. The list only names paths; whether a file exists shows
// when boolean() opens it.
QString systemRoot;
} // namespace

void setSystemRoot(const QString &root)
{
    systemRoot = root;
}

QStringList files()
{
    const QString name = u"/gtk-3.0/settings.ini"_s;
    QStringList found{systemRoot + u"/usr/share"_s + name, systemRoot + u"/etc"_s + name};
    // As GLib reads the environment: unset or empty gives the default; a relative folder is
    // passed over (no file of the player's is read from wherever the program was started).
    QString system = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (system.isEmpty())
        system = u"/etc/xdg"_s;
    for (const QString &folder : system.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            found << folder + name;
    }
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative value fails this one test.
    if (!QDir::isAbsolutePath(home))
        home = QDir::homePath() + u"/.config"_s;
    found << home + name;
    return found;
}

std::optional<bool> boolean(const QString &path, const char *key)
{
    QString why;
    const int fd = openRegular(AT_FDCWD, path, Links::Follow, &why);
    if (fd < 0)
        return std::nullopt;
    const std::optional<QByteArray> text = readAtMost(fd, fileLimit);
    ::close(fd);
    if (!text)
        return std::nullopt;
    GKeyFile *keys = g_key_file_new();
    std::optional<bool> value;
    GError *error = nullptr;
    if (g_key_file_load_from_data(keys, text->constData(), gsize(text->size()), G_KEY_FILE_NONE,
                                  &error)) {
        // FALSE also comes back for a missing key or a bad value, so only `error` tells these from
        // a real false.
        const gboolean says = g_key_file_get_boolean(keys, "Settings", key, &error);
        if (!error)
            value = says != FALSE;
    }
    g_clear_error(&error);
    g_key_file_free(keys);
    return value;
}

bool animationsEnabled(const QStringList &settingsFiles)
{
    bool enabled = true; // GTK's default
    for (const QString &path : settingsFiles) {
        // Tests whether the file gave an answer, not what it was: files saying true, nothing,
        // false end in false.
        if (const std::optional<bool> says = boolean(path, "gtk-enable-animations"))
            enabled = *says;
    }
    return enabled;
}

} // namespace GtkSettings
