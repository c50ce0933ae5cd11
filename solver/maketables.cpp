// SPDX-License-Identifier: MIT
// Builds the 4x4 solver's pattern tables into a folder: run by the build, never by the game.
#include "patternset.h"
#include "movepruning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Dispatches on the first argument to list the groups, build every table, write the pruning
// source, or build chosen groups into a folder. Tables pass through makeTable, which returns its
// error as text, so that makeAll's workers leave reporting to the main thread. Files are written
// through QSaveFile with commit as the last step, so a failed write does not replace an existing
// file. The exit code is 0 on success, 1 when work fails and 2 for a wrong call.
QString groupText(const std::vector<int> &group)
{
    QStringList tiles;
    for (int t : group)
        tiles << QString::number(t);
    return tiles.join(QLatin1Char(','));
}

// An argument as it may be printed: control characters escaped, cut at 40 bytes.
std::string quoted(const char *text)
{
    std::string out;
    // The limit counts bytes read, not written: 40 control characters come out as 160.
    for (const char *c = text; *c && c - text < 40; ++c) {
        // Where char is signed, a byte such as 0xc3 would be negative and pass for a control
        // character.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7f) {
            // Four characters such as \x1b and the terminating null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += *c;
        }
    }
    return out;
}

// Builds and saves one table; an empty string, or the line that says what went wrong.
std::string makeTable(const QString &folder, const std::vector<int> &group)
{
    const QString path = QDir(folder).filePath(PatternTable::fileName(group));
    // Runs inside makeAll's threads, where an exception leaving the thread's function would end
    // the whole program; running out of memory becomes an error line instead.
    try {
        const auto start = std::chrono::steady_clock::now();
        const PatternTable table = PatternSet::buildTable(group);
        const double seconds = std::chrono::duration<double>(
                                   std::chrono::steady_clock::now() - start).count();
        if (table.isEmpty())
            return qPrintable(path + QStringLiteral(": a value does not fit its encoding"));
        // The build's own folder: a file written whole or not at all.
        QSaveFile file(path);
        QString error;
        // The order matters: commit is reached only after the open and the save succeed, otherwise
        // the temporary file is dropped. When save leaves no text in error, the message comes from
        // the file itself.
        if (!file.open(QIODevice::WriteOnly) || !table.save(file, &error) || !file.commit())
            return qPrintable(QStringLiteral("cannot write %1: %2")
                                  .arg(path, error.isEmpty() ? file.errorString() : error));
        std::printf("%s: %u entries, %zu bytes, %.2f s\n", qPrintable(path), table.entryCount(),
                    table.payloadBytes(), seconds);
        return {};
    } catch (const std::bad_alloc &) {
        return qPrintable(path + QStringLiteral(": not enough memory to build it"));
    }
}

// Every table of the game's partitions, side by side (a seven-tile one needs some 400 MB while
// it is built, so no more at once than there are cores), then the list of their files, last,
// for the build to install: the list of groups lives in PatternSet alone.
int makeAll(const QString &folder)
{
    const std::vector<std::vector<int>> groups =
        PatternSet::groupsOf(PatternSet::standardPartitions());
    // Sized before any thread starts and never resized: each worker writes only its own element,
    // so no lock is needed.
    std::vector<std::string> errors(groups.size());
    // hardware_concurrency may return 0, and a width of 0 would keep the loop below from
    // advancing. With 5 groups and 4 cores the width is 4, giving batches of 4 and 1.
    const std::size_t width =
        std::max<std::size_t>(1, std::min<std::size_t>(groups.size(),
                                                        std::thread::hardware_concurrency()));
    for (std::size_t first = 0; first < groups.size(); first += width) {
        std::vector<std::thread> workers;
        for (std::size_t g = first; g < std::min(groups.size(), first + width); ++g) {
            try {
                // g is captured by value because the loop changes it while the worker runs; the
                // rest outlives the join.
                workers.emplace_back([&, g] { errors[g] = makeTable(folder, groups[g]); });
            } catch (const std::system_error &) {
                errors[g] = makeTable(folder, groups[g]); // no thread: here, in turn
            }
        }
        // Destroying a joinable thread ends the program, and the join also makes the workers'
        // errors readable here. The next batch waits for the slowest of this one, which keeps the
        // memory bound.
        for (std::thread &w : workers)
            w.join();
    }
    // Reports the first failure in group order, not in time, and returns before the list is
    // written.
    for (const std::string &e : errors) {
        if (!e.empty()) {
            std::fprintf(stderr, "maketables: %s\n", e.c_str());
            return 1;
        }
    }
    QByteArray list;
    for (const std::vector<int> &group : groups)
        list += QFile::encodeName(PatternTable::fileName(group)) + '\n';
    QSaveFile file(QDir(folder).filePath(QStringLiteral("tables.list")));
    // Comparing with the full size catches a short write as well as the -1 of a failed one.
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size() || !file.commit()) {
        std::fprintf(stderr, "maketables: cannot write %s: %s\n", qPrintable(file.fileName()),
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [GROUP...]\n"
                             "       %s --all FOLDER\n"
                             "       %s --list-groups\n"
                             "       %s --pruning FILE.inc\n"
                             "GROUP: tiles joined by commas, e.g. 2,3,4; none: every table\n"
                             "--all: every table, then FOLDER/tables.list naming their files\n",
                     argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--list-groups") == 0) {
        for (const std::vector<int> &group : PatternSet::groupsOf(PatternSet::standardPartitions()))
            std::printf("%s\n", qPrintable(groupText(group)));
        // Output is buffered, so a full disk may show only at the flush; ferror catches a failure
        // from an earlier printf.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "maketables: cannot write the list of groups\n");
            return 1;
        }
        return 0;
    }
    if (std::strcmp(argv[1], "--all") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: %s --all FOLDER\n", argv[0]);
            return 2;
        }
        const QString folder = QString::fromLocal8Bit(argv[2]);
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "maketables: cannot create %s\n", argv[2]);
            return 1;
        }
        return makeAll(folder);
    }
    if (std::strcmp(argv[1], "--pruning") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: %s --pruning FILE.inc\n", argv[0]);
            return 2;
        }
        // The move pruning machine as C++ source (a few seconds), compiled into the solver.
        const std::string text = MovePruning(MovePruning::standardDepth).source();
        // The result can be ignored: if the folder is missing, the open below fails and reports
        // it.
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
    // All groups are checked before the first is built, so a typo in the last one costs no
    // building time.
    for (int a = 2; a < argc; ++a) {
        std::vector<int> group;
        // Bit t is set once tile t has been read.
        unsigned seen = 0;
        // split keeps empty parts, so an empty argument or 2,,3 yields a part that toInt refuses;
        // no group ends up empty.
        for (const QString &t : QString::fromLocal8Bit(argv[a]).split(QLatin1Char(','))) {
            bool ok = false;
            const int tile = t.toInt(&ok);
            // The range is tested before the shift, which therefore stays within 1 to 15. For
            // 2,3,2 the mask is 12 after two tiles, bit 2 is found set and the group is refused.
            if (!ok || tile < 1 || tile > 15 || (seen >> tile & 1u)
                || group.size() == std::size_t(PatternTable::maxTiles)) {
                std::fprintf(stderr, "maketables: not a group of 1 to %d distinct tiles 1-15: "
                                     "%s\n", PatternTable::maxTiles,
                             quoted(argv[a]).c_str());
                return 2;
            }
            seen |= 1u << tile;
            group.push_back(tile);
        }
        groups.push_back(group);
    }
    if (groups.empty())
        groups = PatternSet::groupsOf(PatternSet::standardPartitions());
    // One table at a time, stopping at the first failure; tables already saved stay in the folder,
    // and no tables.list is written on this path.
    for (const std::vector<int> &group : groups) {
        const std::string error = makeTable(folder, group);
        if (!error.empty()) {
            std::fprintf(stderr, "maketables: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
