// SPDX-License-Identifier: MIT
// Handing a link to the desktop, the way the Windows shell's "open" verb does.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks the desktop to open the target (a web address, "mailto:", a messenger link) with the
// user's default handler, owned by the given window. The target goes to the desktop whole, as
// one argument: it never passes through a command line or a shell interpreter. Whether anything
// could open it is not reported; the desktop says so itself, if at all.
void ShellExecute(QWidget *owner, const QString &operation, const QString &target);

// Replaces what ShellExecute does, for tests; an empty function puts the desktop back.
using ShellOpener = std::function<void(QWidget *owner, const QString &operation,
                                       const QString &target)>;
void setShellOpener(ShellOpener opener);
