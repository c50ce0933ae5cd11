// SPDX-License-Identifier: MIT
// Catalogues: ours from the data folder, Qt's own from Qt's translations folder.
#include "language.h"

#include "regularfile.h"
#include "terminaltext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A catalogue is read in place from its bytes, which therefore live as long as the translator:
// they are held by a base made before it and destroyed after it.
struct CatalogueBytes
{
    QByteArray bytes;
};

class CatalogueTranslator : private CatalogueBytes, public QTranslator
{
public:
    CatalogueTranslator(QByteArray data, QObject *parent)
        : CatalogueBytes{std::move(data)}, QTranslator(parent)
    {
    }

    bool loadBytes(const QString &folder)
    {
        return load(reinterpret_cast<const uchar *>(bytes.constData()), int(bytes.size()),
                    folder);
    }
};

// Loads the catalogue file `path` into a new translator owned by the application and installs
// it. No file is no news; anything else that cannot serve (not a regular file, larger than any
// catalogue, unreadable, no catalogue Qt can read) is said on the terminal.
bool installFile(const QString &path)
{
    QString why;
    int error = 0;
    const int fd = openRegular(AT_FDCWD, path, Links::Follow, &why, &error);
    if (fd < 0) {
        if (error != ENOENT && error != ENOTDIR)
            tellTerminal(u"%1 cannot be read (%2); kept the original texts"_s.arg(
                quoteForTerminal(path), why));
        return false;
    }
    std::optional<QByteArray> bytes = readAtMost(fd, Language::catalogueLimit);
    ::close(fd);
    if (!bytes) {
        tellTerminal(u"%1 is larger than a catalogue or cannot be read; kept the original texts"_s
                         .arg(quoteForTerminal(path)));
        return false;
    }
    auto *translator = new CatalogueTranslator(std::move(*bytes), QCoreApplication::instance());
    if (!translator->loadBytes(QFileInfo(path).absolutePath())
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
    // Qt reads an entry it does not know ("xx", "tlh") as the C locale and lists "C" right after
    // it: that "C" is no choice of the player's, and the search passes on, as gettext does.
    bool afterUnknown = false;
    for (const QString &name : languages) {
        const bool stop = name == u"C" || name == u"POSIX";
        if (stop && !afterUnknown)
            return {};
        const QLocale locale(name);
        afterUnknown = !stop && locale.language() == QLocale::C;
        switch (locale.language()) {
        case QLocale::English:
            return u"en"_s;
        case QLocale::Chinese:
        case QLocale::Cantonese:
            // Likely subtags make zh-TW, zh-HK, zh-MO and yue-HK Traditional, zh-CN and zh-SG
            // Simplified: the program's own texts.
            return locale.script() == QLocale::TraditionalChineseScript ? u"zh_TW"_s : QString();
        default:
            // No catalogue: the next one.
            break;
        }
    }
    return {};
}

QString qtCatalogueFor(const QString &catalogue)
{
    if (catalogue.isEmpty())
        return u"zh_CN"_s;
    if (catalogue == u"en")
        return {};
    return catalogue;
}

QString install(const QStringList &folders)
{
    QString catalogue = catalogueFor(QLocale::system().uiLanguages());
    if (!catalogue.isEmpty()) {
        bool loaded = false;
        for (const QString &folder : folders) {
            if (installFile(QDir(folder).filePath(u"pexilo_"_s + catalogue + u".qm"_s))) {
                loaded = true;
                break;
            }
        }
        if (!loaded)
            catalogue.clear();
    }
    // The buttons Qt names itself (a message box's OK), in the language of the texts beside them.
    const QString qtCatalogue = qtCatalogueFor(catalogue);
    if (!qtCatalogue.isEmpty())
        installFile(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_"_s
                    + qtCatalogue + u".qm"_s);
    return catalogue;
}

} // namespace Language
