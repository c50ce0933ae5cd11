// SPDX-License-Identifier: MIT
// Facts about the running program that the windows show.
#pragma once

#include <QString>

// The running executable's file name without folder and extension.
QString executableName();

struct VersionNumbers
{
    int major;
    int minor;
    int revision;
};

// The program's version record.
VersionNumbers programVersion();

// How a version is written: "2.1.269" with every number as it is (the game window's version
// box), or "2.01.0269" with the minor number in at least two digits and the revision in at
// least four (the contact window).
enum class VersionDigits {
    AsTheyAre,
    Padded,
};
QString versionText(const VersionNumbers &version, VersionDigits digits);
