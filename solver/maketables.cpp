// SPDX-License-Identifier: MIT
// Builds the 4x4 solver's pattern tables into a folder: run by the build, never by the game.
#include "patternset.h"
#include "movepruning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [GROUP...]\n"
                             "       %s --pruning FILE.inc\n"
                             "GROUP: tiles joined by commas, e.g. 2,3,4; none: every table\n",
                     argv[0], argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--pruning") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: %s --pruning FILE.inc\n", argv[0]);
            return 2;
        }
        // The move pruning machine as C++ source (a few seconds), compiled into the solver.
        const std::string text = MovePruning(MovePruning::standardDepth).source();
        QDir().mkpath(QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
        QSaveFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(text.data(), qint64(text.size())) != qint64(text.size())
            || !file.commit()) {
            std::fprintf(stderr, "maketables: cannot write %s: %s\n", argv[2],
                         qPrintable(file.errorString()));
            return 1;
        }
        return 0;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "maketables: cannot create %s\n", argv[1]);
        return 1;
    }
    std::vector<std::vector<int>> groups;
    for (int a = 2; a < argc; ++a) {
        std::vector<int> group;
        for (const QString &t : QString::fromLocal8Bit(argv[a]).split(QLatin1Char(',')))
            group.push_back(t.toInt());
        groups.push_back(group);
    }
    if (groups.empty())
        groups = PatternSet::groupsOf(PatternSet::standardPartitions());
    for (const std::vector<int> &group : groups) {
        const auto start = std::chrono::steady_clock::now();
        const PatternTable table = PatternSet::buildTable(group);
        const double seconds = std::chrono::duration<double>(
                                   std::chrono::steady_clock::now() - start).count();
        const QString path = QDir(folder).filePath(PatternTable::fileName(group));
        if (table.isEmpty()) {
            std::fprintf(stderr, "maketables: %s: a value does not fit its encoding\n",
                         qPrintable(path));
            return 1;
        }
        QString error;
        if (!table.save(path, &error)) {
            std::fprintf(stderr, "maketables: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s: %u entries, %zu bytes, %.2f s\n", qPrintable(path), table.entryCount(),
                    table.payloadBytes(), seconds);
    }
    return 0;
}
