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
