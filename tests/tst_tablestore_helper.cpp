// SPDX-License-Identifier: MIT
// Loads the tables from a data folder with a cache folder, as the game does, and is killed
// (SIGKILL) when its save of a built table reaches the step named: how a save cut short by a
// logout or a kill looks to the next run.
//   tst_tablestore_helper DATA CACHE made|written|renamed
#include "tablestore.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

TableStore::SaveStep killedAt = TableStore::SaveStep::Made;

void killAt(TableStore::SaveStep reached)
{
    if (reached == killedAt)
        std::raise(SIGKILL);
}

} // namespace

int main(int argc, char **argv)
{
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
