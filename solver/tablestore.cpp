// SPDX-License-Identifier: MIT
#include "tablestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace TableStore {

QStringList defaultFolders()
{
    QStringList folders;
    if (QCoreApplication::instance()) {
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                   + QStringLiteral(PEXILO_BIN_TO_DATADIR));
    }
    // A build tree's own tables, for the tests, the benchmarks and scripts/play.sh, which set
    // this. No folder of the build is compiled in: the package would carry the builder's path,
    // and trust a table anyone could put there once the build is gone.
    const QString buildTables = qEnvironmentVariable("PEXILO_TABLE_FOLDER");
    if (QDir::isAbsolutePath(buildTables))
        folders << buildTables;
    return folders;
}

QString defaultCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

std::unique_ptr<PatternSet> load(const QStringList &folders, const QString &cacheFolder,
                                 QString *error, const std::atomic<bool> *stop)
{
    const std::vector<Partition> partitions = PatternSet::standardPartitions();
    std::vector<PatternTable> tables;
    for (const std::vector<int> &group : PatternSet::groupsOf(partitions)) {
        const QString name = PatternTable::fileName(group);
        const PatternTable::Encoding encoding = PatternSet::encodingOf(group);
        QString firstError;
        PatternTable table;
        QStringList places = folders;
        if (!cacheFolder.isEmpty())
            places << cacheFolder;
        for (const QString &folder : std::as_const(places)) {
            const QString path = QDir(folder).filePath(name);
            if (!QFile::exists(path))
                continue;
            QString why;
            table = PatternTable::load(path, group, encoding, &why);
            if (!table.isEmpty())
                break;
            if (firstError.isEmpty())
                firstError = why;
        }
        if (table.isEmpty()) {
            if (cacheFolder.isEmpty()) {
                *error = QStringLiteral("cannot load the solver's tables: %1")
                             .arg(firstError.isEmpty() ? name + QStringLiteral(" not found")
                                                       : firstError);
                return nullptr;
            }
            table = PatternSet::buildTable(group, stop);
            if (table.isEmpty()) {
                *error = QStringLiteral("stopped");
                return nullptr;
            }
            QDir().mkpath(cacheFolder);
            QString why;
            // Kept in memory even when the cache folder cannot take it: the next run rebuilds.
            table.save(QDir(cacheFolder).filePath(name), &why);
        }
        tables.push_back(std::move(table));
    }
    return PatternSet::make(partitions, std::move(tables)); // every group has its table here
}

} // namespace TableStore
