// SPDX-License-Identifier: MIT
// Loads the tables from a data folder with a cache folder, as the game does, and is killed
// (SIGKILL) when its save of a built table reaches the step named: how a save cut short by a
// logout or a kill looks to the next run. With "full" instead, no file it writes may grow past
// BYTES (RLIMIT_FSIZE, SIGXFSZ ignored: the write fails with EFBIG part-way, as on a full disk);
// it prints what the player is told and exits 0 when it has every table.
//   tst_tablestore_helper DATA CACHE made|written|renamed
//   tst_tablestore_helper DATA CACHE full BYTES
#include "tablestore.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

TableStore::SaveStep killedAt = TableStore::SaveStep::Made;

void killAt(TableStore::SaveStep reached)
{
    if (reached == killedAt)
        std::raise(SIGKILL);
}

} // namespace

// Loads as the game does, every file it writes held to `bytes`.
int loadOnFullDisk(const char *data, const char *cache, const char *bytes)
{
    char *end = nullptr;
    const long long limit = std::strtoll(bytes, &end, 10);
    if (end == bytes || *end != '\0' || limit < 0)
        return 2;
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit size = {rlim_t(limit), rlim_t(limit)};
    if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
        return 2;
    QString error;
    const auto tables = TableStore::load({QString::fromLocal8Bit(data)},
                                         QString::fromLocal8Bit(cache), &error, nullptr,
                                         [](const QString &line) {
                                             std::fprintf(stderr, "%s\n", qPrintable(line));
                                         });
    if (!tables) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[3], "full") == 0)
        return loadOnFullDisk(argv[1], argv[2], argv[4]);
    if (argc != 4)
        return 2;
    const char *step = argv[3];
    if (std::strcmp(step, "written") == 0)
        killedAt = TableStore::SaveStep::Written;
    else if (std::strcmp(step, "renamed") == 0)
        killedAt = TableStore::SaveStep::Renamed;
    else if (std::strcmp(step, "made") != 0)
        return 2;
    TableStore::setSaveWatcher(killAt);
    QString error;
    const auto tables = TableStore::load({QString::fromLocal8Bit(argv[1])},
                                         QString::fromLocal8Bit(argv[2]), &error);
    std::fprintf(stderr, "%s\n", tables ? "not killed" : qPrintable(error));
    return 1;
}
