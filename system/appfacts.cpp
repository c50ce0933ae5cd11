// SPDX-License-Identifier: MIT
// Application facts.
#include "appfacts.h"

#include "version.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// Takes the program's name from its executable's path and its version from constants, and writes a
// version as text.
QString executableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

VersionNumbers programVersion()
{
    return {Version::major, Version::minor, Version::revision};
}

QString versionText(const VersionNumbers &version, VersionDigits digits)
{
    const bool padded = digits == VersionDigits::Padded;
    // The width is only a minimum: padded, revision 12345 keeps all five digits.
    return QString::number(version.major) + u'.'
        + u"%1"_s.arg(version.minor, padded ? 2 : 0, 10, QChar(u'0')) + u'.'
        + u"%1"_s.arg(version.revision, padded ? 4 : 0, 10, QChar(u'0'));
}
