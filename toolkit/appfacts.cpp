// SPDX-License-Identifier: MIT
// Application facts.
#include "appfacts.h"

#include "version.h"

#include <QCoreApplication>
#include <QFileInfo>

// Takes the name from the running executable's path, which needs a live QCoreApplication, and the
// version from the Version constants.
QString executableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

VersionNumbers programVersion()
{
    return {Version::major, Version::minor, Version::revision};
}
