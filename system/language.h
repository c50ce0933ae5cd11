// SPDX-License-Identifier: MIT
// The player's language: which of our catalogues, and which of Qt's own, the program loads.
#pragma once

#include "datafolders.h"

#include <QString>
#include <QStringList>

#include <cstddef>

namespace Language {

// The largest catalogue file read, ours or Qt's: many times the largest there is. A larger file,
// like anything else at a catalogue's path that is no regular file, is passed over.
constexpr std::size_t catalogueLimit = 4 * 1024 * 1024;

// Our catalogue for the player's languages, most wanted first, as QLocale::uiLanguages() gives
// them ("en-US", "zh-Hant-TW", "C"): "en" for English, "zh_TW" for Traditional Chinese (Taiwan,
// Hong Kong, Macao), or empty for the program's own texts, which are Simplified Chinese. The
// first language we can answer decides: C and POSIX, Simplified Chinese and English stop the
// search; a language we have no catalogue for passes on to the next, and so does the "C" Qt
// lists after a name it does not know ("xx", "C", "en").
QString catalogueFor(const QStringList &languages);

// Qt's own catalogue that goes with ours ("" for the program's own texts): "zh_CN" for the
// program's Simplified Chinese, "zh_TW" for Traditional, none for English, which Qt speaks.
QString qtCatalogueFor(const QString &catalogue);

// Loads the catalogue for the system's languages (QLocale::system().uiLanguages(): LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG) from `folders`, with Qt's own catalogue for the language of the
// texts shown (qtCatalogueFor) where one is installed, into the running application. Returns
// the name of the catalogue loaded ("en", "zh_TW"), or empty when the program keeps its own
// texts: none wanted, or none found.
QString install(const QStringList &folders = dataFolders(DataKind::Catalogues));

} // namespace Language
