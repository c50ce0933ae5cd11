// SPDX-License-Identifier: MIT
#include "sharedtables.h"

#include "tablestore.h"

#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace {

QString noMemory()
{
    return QStringLiteral("not enough memory for the solver's tables");
}

// Never destroyed: a search thread may still look at it while the program ends (SearchThreads
// joins them first; this keeps the order of static destructors out of the question).
struct Store
{
    std::mutex smallMutex; // held while the 3x3 table is built
    std::shared_ptr<const SmallBoardTable> small;
    std::mutex mutex; // held while the 4x4 tables are loaded or built
    std::map<std::pair<QStringList, QString>, std::shared_ptr<const PatternSet>> large;
};

Store &store()
{
    static Store *const instance = new Store;
    return *instance;
}

} // namespace

namespace SharedTables {

std::shared_ptr<const SmallBoardTable> small(QString *error)
{
    Store &s = store();
    std::lock_guard lock(s.smallMutex);
    if (!s.small) {
        try {
            s.small = std::make_shared<const SmallBoardTable>();
        } catch (const std::bad_alloc &) {
            *error = noMemory();
            return nullptr;
        }
    }
    return s.small;
}

std::shared_ptr<const PatternSet> large(const QStringList &folders, const QString &cacheFolder,
                                        bool build, QString *error,
                                        const std::atomic<bool> *stop,
                                        const TableStore::Notice &notice)
{
    Store &s = store();
    std::lock_guard lock(s.mutex);
    const auto key = std::make_pair(folders, cacheFolder);
    if (const auto found = s.large.find(key); found != s.large.end())
        return found->second;
    if (stop && stop->load())
        return nullptr;
    std::shared_ptr<const PatternSet> tables;
    try {
        tables = TableStore::load(folders, build ? cacheFolder : QString(), error, stop, notice);
    } catch (const std::bad_alloc &) {
        *error = noMemory();
        return nullptr;
    }
    if (tables)
        s.large.emplace(key, tables);
    return tables;
}

} // namespace SharedTables
