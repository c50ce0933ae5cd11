// SPDX-License-Identifier: MIT
// The reference positions of bench/positions/ (see its README): a line each, the 16 numbers in
// reading order and the length of a shortest solution.
#pragma once

#include "grid.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <vector>

struct ReferencePosition
{
    std::vector<int> cells;
    int length = 0;
};

// Every position of the file, in its order. A file that cannot be read, has no position, or has
// a line that is not a solvable arrangement and a length ends the benchmark with status 2 and a
// line naming the file: a figure measured on part of a set would pass for one of the whole, and
// the search would never end on a position that cannot be solved.
inline std::vector<ReferencePosition> readPositions(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        std::exit(2);
    }
    std::vector<ReferencePosition> set;
    QTextStream in(&file);
    for (int line = 1; !in.atEnd(); ++line) {
        const QStringList parts = in.readLine().split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        ReferencePosition position;
        bool ok = parts.size() == 17;
        for (int i = 0; ok && i < 16; ++i) {
            position.cells.push_back(parts[i].toInt(&ok));
            ok = ok && position.cells.back() >= 0 && position.cells.back() < 16;
        }
        if (ok)
            position.length = parts[16].toInt(&ok);
        if (!ok || position.length < 0 || !Grid::isSolvable(position.cells, 4)) {
            std::fprintf(stderr, "%s:%d: not a solvable arrangement of 0-15 and a length\n",
                         qPrintable(path), line);
            std::exit(2);
        }
        set.push_back(std::move(position));
    }
    if (set.empty()) {
        std::fprintf(stderr, "%s: no positions\n", qPrintable(path));
        std::exit(2);
    }
    return set;
}
