// SPDX-License-Identifier: MIT
#include "ownfolder.h"

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Checks the owner first, then the write bits: mode 0755 passes, while 0775 is refused with "mode
// 0775" in the text.
QString notOwnWhy(const struct stat &status)
{
    if (status.st_uid != ::geteuid())
        return u"it belongs to another account"_s;
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return u"other accounts can write to it (mode %1)"_s.arg(status.st_mode & 07777, 4, 8,
                                                                 QChar(u'0'));
    return {};
}
