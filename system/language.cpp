// SPDX-License-Identifier: MIT
// Catalogues: ours from the data folder, Qt's own from Qt's translations folder.
#include "language.h"

#include "terminaltext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace {

// Loads the catalogue file `path` into a new translator owned by the application and installs
// it. A file that is there but is no catalogue is said on the terminal; no file is no news.
bool installFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The name without ".qm": QTranslator adds it back and, the file being there, stops at it.
    if (!translator->load(file.absolutePath() + u'/' + file.completeBaseName())
        || !QCoreApplication::installTranslator(translator)) {
        tellTerminal(u"%1 is no catalogue Qt can read; kept the original texts"_s.arg(
            quoteForTerminal(path)));
        delete translator;
        return false;
    }
    return true;
}

} // namespace

namespace Language {

QString catalogueFor(const QStringList &languages)
{
    for (const QString &name : languages) {
        if (name == u"C" || name == u"POSIX")
            return {};
        const QLocale locale(name);
        switch (locale.language()) {
        case QLocale::English:
            return u"en"_s;
        case QLocale::Chinese:
        case QLocale::Cantonese:
            // Likely subtags make zh-TW, zh-HK, zh-MO and yue-HK Traditional, zh-CN and zh-SG
            // Simplified: the program's own texts.
            return locale.script() == QLocale::TraditionalChineseScript ? u"zh_TW"_s : QString();
        default:
            // No catalogue (a name QLocale does not know reads as C too): the next one.
            break;
        }
    }
    return {};
}

QString install(const QStringList &folders)
{
    const QString catalogue = catalogueFor(QLocale::system().uiLanguages());
    if (catalogue.isEmpty())
        return {};
    bool loaded = false;
    for (const QString &folder : folders) {
        if (installFile(QDir(folder).filePath(u"pexilo_"_s + catalogue + u".qm"_s))) {
            loaded = true;
            break;
        }
    }
    if (!loaded)
        return {};
    // The buttons Qt names itself (a message box's OK). Qt's own texts are English already.
    if (catalogue != u"en")
        installFile(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_"_s
                    + catalogue + u".qm"_s);
    return catalogue;
}

} // namespace Language
