// SPDX-License-Identifier: MIT
#include "datafolders.h"

#include <QCoreApplication>
#include <QDir>

QStringList dataFolders(DataKind kind)
{
    const bool tables = kind == DataKind::Tables;
    QStringList folders;
    if (QCoreApplication::instance()) {
        // The paths from the executable's folder, fixed by the build for the install prefix.
        const QString fromBin = tables ? QStringLiteral(PEXILO_BIN_TO_DATADIR)
                                       : QStringLiteral(PEXILO_BIN_TO_CATALOGUES);
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + fromBin);
    }
    const QString build = qEnvironmentVariable(tables ? "PEXILO_TABLE_FOLDER"
                                                      : "PEXILO_CATALOGUE_FOLDER");
    if (QDir::isAbsolutePath(build))
        folders << build;
    return folders;
}
