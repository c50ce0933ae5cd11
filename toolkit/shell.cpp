// SPDX-License-Identifier: MIT
// Opening links.
#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

#if defined(Q_OS_LINUX)
#include <QProcess>
#include <QStringList>
#endif

namespace {

ShellOpener &opener()
{
    static ShellOpener instance;
    return instance;
}

} // namespace

void ShellExecute(QWidget *owner, const QString &operation, const QString &target)
{
    if (opener()) {
        opener()(owner, operation, target);
        return;
    }
    // Qt's desktop services hand the address to the desktop's opener (xdg-open on the X11 and
    // Wayland platforms, the shell's open verb on Windows, Launch Services on macOS) as a
    // single argument.
    if (QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode)))
        return;
#if defined(Q_OS_LINUX)
    // Platforms without desktop services of their own (offscreen, minimal, eglfs, vnc) only
    // report that they cannot open anything. xdg-open still reaches the user's handler there;
    // it is started directly with the target as its one argument, never through a shell.
    QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{target});
#endif
}

void setShellOpener(ShellOpener replacement)
{
    opener() = std::move(replacement);
}
