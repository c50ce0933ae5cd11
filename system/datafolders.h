// SPDX-License-Identifier: MIT
// Where the program's read-only data is found: the solver's tables and the catalogues.
#pragma once

#include <QStringList>

enum class DataKind {
    Tables,     // the solver's pattern tables
    Catalogues, // the translation catalogues (.qm)
};

// Where data of that kind is looked for, first match wins: the installed data folder, found
// from the executable's folder (so it holds for any install prefix; none before the
// application object exists), then the folder a build names for its own data, when it is set
// to an absolute path: PEXILO_TABLE_FOLDER or PEXILO_CATALOGUE_FOLDER, set for the tests, the
// benchmarks and scripts/play.sh. No folder of the build is compiled in: the package would
// carry the builder's path, and trust a file anyone could put there once the build is gone.
QStringList dataFolders(DataKind kind);
