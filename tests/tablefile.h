// SPDX-License-Identifier: MIT
// A pattern table written to and read from a path, for the tests: the table's own file
// functions take an open file.
#pragma once

#include "patterntable.h"

#include <QFile>
#include <QString>

inline bool saveTable(const PatternTable &table, const QString &path, QString *error = nullptr)
{
    QFile file(path);
    QString why;
    const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && table.save(file, &why) && file.flush();
    if (!saved && error)
        *error = path + u": "_qs + (why.isEmpty() ? file.errorString() : why);
    return saved;
}

inline PatternTable loadTable(const QString &path, const std::vector<int> &tiles,
                              PatternTable::Encoding encoding, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    return PatternTable::load(file, tiles, encoding, error);
}
