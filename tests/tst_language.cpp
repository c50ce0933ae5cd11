// SPDX-License-Identifier: MIT
// The player's language: which catalogue each locale loads, what the catalogues hold, and the
// windows in every language.
#include "cataloguefixture.h"
#include "clicklabel.h"
#include "gametexts.h"
#include "language.h"
#include "tst_contact_fixture.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <sys/stat.h>

#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// One message of a .ts file.
struct Message
{
    // Taken from the last name element read, since the file gives it once for a whole group of
    // messages.
    QString context;
    QString source;
    QString comment;
    QStringList translations; // one, or one a plural form
    // Set by numerus="yes". It decides how the translation element is read and how many
    // translations catalogueComplete() expects.
    bool numerus = false;
    QString type;             // "unfinished", "vanished", "obsolete" or empty
};

// Walks the XML once, keeping the current context and a half-filled message between elements. A
// file that does not open gives an empty list and leaves *language as it was, so a caller must
// check one or the other, as catalogueComplete() does.
QList<Message> readCatalogueSource(const QString &path, QString *language)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"TS") {
            *language = xml.attributes().value(QLatin1StringView("language")).toString();
        } else if (name == u"name") {
            // Remembered outside the message, because the messages that follow carry no context of
            // their own.
            context = xml.readElementText();
        } else if (name == u"message") {
            // Starts afresh, or a message without a comment would inherit the one before it.
            message = Message();
            message.context = context;
            message.numerus = xml.attributes().value(QLatin1StringView("numerus"))
                == QLatin1StringView("yes");
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"comment") {
            message.comment = xml.readElementText();
        } else if (name == u"translation") {
            // The attributes belong to the start element, so they are read before
            // readElementText() moves the reader on to the end element.
            message.type = xml.attributes().value(QLatin1StringView("type")).toString();
            // A plural message holds one child element a form, and the inner loop ends at the
            // closing translation tag. An ordinary one holds plain text: readElementText() raises
            // an XML error on a child element, which hasError() reports below.
            if (!message.numerus)
                message.translations << xml.readElementText();
            else
                while (xml.readNextStartElement())
                    message.translations << xml.readElementText();
            // The message is copied into the list here, so its source and comment must stand
            // before its translation. One with no translation element is not listed.
            messages << message;
        }
    }
    // qFail() records the failure but does not leave the function: the caller still gets the
    // messages read before the error.
    if (xml.hasError())
        QTest::qFail(qPrintable(path + u": "_s + xml.errorString()), __FILE__, __LINE__);
    return messages;
}

// The placeholders of a text, sorted: %1, %2, %n.
QStringList placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression placeholder(u"%(\\d+|n)"_s);
    for (const auto &match : placeholder.globalMatch(text))
        found << match.captured();
    // Sorted because a translation may change the order: "%2 of %1" matches "%1 of %2". Repeats
    // are kept, so a source with %1 twice does not match a translation with %1 once.
    found.sort();
    return found;
}

// The catalogues in the source tree, not the built ones: the .ts files are read and copied from
// here and never written.
const QString catalogueSources = QStringLiteral(PEXILO_SOURCE_DIR "/translations");

} // namespace

// Qt Test runs each slot once for every row its _data slot adds, and a slot without one just once.
// The checks go from the choice of a name, through the program's start in a separate process and
// the .ts files, to the texts laid out in real windows.
class tst_Language : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogueFor_data();
    void catalogueFor();
    void locale_data();
    void locale();
    void catalogueComplete_data();
    void catalogueComplete();
    void cataloguesFollowTheSources();
    void countCaption_data();
    void countCaption();
    void contactWindowFits_data();
    void contactWindowFits();
    void gameWindowFits_data();
    void gameWindowFits();
    void boxLinesWhole_data();
    void boxLinesWhole();
};

// Rows for the choice alone, with no file or environment involved. An empty catalogue means that
// the program's own Simplified Chinese texts stay.
void tst_Language::catalogueFor_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("catalogue");

    // As QLocale::uiLanguages() gives them.
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("C") << QStringList{u"C"_s} << QString();
    QTest::newRow("Simplified") << QStringList{u"zh-CN"_s, u"zh-Hans-CN"_s, u"zh"_s} << QString();
    QTest::newRow("Simplified, then English")
        << QStringList{u"zh-SG"_s, u"zh-Hans-SG"_s, u"en"_s} << QString();
    QTest::newRow("English") << QStringList{u"en-GB"_s, u"en-Latn-GB"_s} << u"en"_s;
    QTest::newRow("Taiwan") << QStringList{u"zh-TW"_s, u"zh-Hant-TW"_s} << u"zh_TW"_s;
    QTest::newRow("Hong Kong") << QStringList{u"zh-HK"_s, u"zh-Hant-HK"_s} << u"zh_TW"_s;
    QTest::newRow("Macao") << QStringList{u"zh-MO"_s} << u"zh_TW"_s;
    QTest::newRow("Traditional script") << QStringList{u"zh-Hant"_s} << u"zh_TW"_s;
    // A different language code from zh, yet expected to get the Traditional catalogue.
    QTest::newRow("Cantonese") << QStringList{u"yue-HK"_s} << u"zh_TW"_s;
    QTest::newRow("French alone") << QStringList{u"fr-FR"_s, u"fr"_s} << QString();
    QTest::newRow("French, then English")
        << QStringList{u"fr-FR"_s, u"fr"_s, u"en"_s} << u"en"_s;
    QTest::newRow("unknown, then Traditional")
        << QStringList{u"tlh"_s, u"zh-TW"_s} << u"zh_TW"_s;
    // A "C" in first place is a choice of its own and ends the search, unlike the "C" after an
    // unknown name in the rows below.
    QTest::newRow("C before English") << QStringList{u"C"_s, u"en"_s} << QString();
    QTest::newRow("POSIX before English") << QStringList{u"POSIX"_s, u"en"_s} << QString();
    // Qt lists "C" after a name it does not know: that is no choice, the search goes on.
    QTest::newRow("xx:en") << QStringList{u"xx"_s, u"C"_s, u"en"_s, u"en-Latn-US"_s} << u"en"_s;
    QTest::newRow("tlh:en") << QStringList{u"tlh"_s, u"C"_s, u"en"_s} << u"en"_s;
    QTest::newRow("xx:zh_TW") << QStringList{u"xx"_s, u"C"_s, u"zh-TW"_s} << u"zh_TW"_s;
    QTest::newRow("xx alone") << QStringList{u"xx"_s, u"C"_s} << QString();
    // The unknown xx and its "C" are passed over, but zh-CN is a real choice met before en. It
    // needs no catalogue, so the English one must not be loaded.
    QTest::newRow("xx:zh_CN:en") << QStringList{u"xx"_s, u"C"_s, u"zh-CN"_s, u"en"_s}
                                 << QString();
    // The list is q0, C, q1, C and so on up to q4999, C, then en: 10001 entries, of which only the
    // last names a catalogue. The search has to get through every pair before it.
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << u"q%1"_s.arg(i) << u"C"_s;
    many << u"en"_s;
    QTest::newRow("5000 unknown, then en") << many << u"en"_s;
}

void tst_Language::catalogueFor()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, catalogue);
    QCOMPARE(Language::catalogueFor(languages), catalogue);
}

void tst_Language::locale_data()
{
    // Each entry is a NAME=value pair, put into the helper's environment by locale().
    QTest::addColumn<QStringList>("environment");
    // "build", or a folder of the test's: "empty", "damaged", "fifo", "device" (a link to
    // /dev/zero), "huge" (a real catalogue grown past the size of any, as a sparse file)
    QTest::addColumn<QString>("folder");
    // The name the helper prints from Language::install(); empty when no catalogue was loaded.
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("ok");

    // The program's own caption has a plain hyphen without spaces, the Traditional one a dash with
    // spaces. The rest of the text is the same in both, so these characters tell the two apart.
    const QString original = u"Pexilo-已走 1 步"_s;
    const QString english = u"Pexilo – 1 move"_s;
    const QString traditional = u"Pexilo – 已走 1 步"_s;
    QTest::newRow("C") << QStringList{u"LANG=C"_s} << u"build"_s << QString() << original
                       << u"确定"_s;
    QTest::newRow("POSIX") << QStringList{u"LANG=POSIX"_s} << u"build"_s << QString() << original
                           << u"确定"_s;
    QTest::newRow("zh_CN.UTF-8") << QStringList{u"LANG=zh_CN.UTF-8"_s} << u"build"_s << QString()
                                 << original << u"确定"_s;
    QTest::newRow("zh_SG") << QStringList{u"LANG=zh_SG"_s} << u"build"_s << QString() << original
                           << u"确定"_s;
    QTest::newRow("en_US.UTF-8") << QStringList{u"LANG=en_US.UTF-8"_s} << u"build"_s << u"en"_s
                                 << english << u"OK"_s;
    QTest::newRow("en_GB") << QStringList{u"LANG=en_GB"_s} << u"build"_s << u"en"_s << english
                           << u"OK"_s;
    QTest::newRow("zh_TW.UTF-8") << QStringList{u"LANG=zh_TW.UTF-8"_s} << u"build"_s
                                 << u"zh_TW"_s << traditional << u"確定"_s;
    QTest::newRow("zh_HK") << QStringList{u"LANG=zh_HK"_s} << u"build"_s << u"zh_TW"_s
                           << traditional << u"確定"_s;
    QTest::newRow("fr_FR") << QStringList{u"LANG=fr_FR"_s} << u"build"_s << QString() << original
                           << u"确定"_s;
    // LANGUAGE is a list in order of preference and goes before LANG: zh_TW is taken, and neither
    // en nor fr_FR is reached.
    QTest::newRow("LANGUAGE=zh_TW:en, LANG=fr_FR")
        << QStringList{u"LANGUAGE=zh_TW:en"_s, u"LANG=fr_FR"_s} << u"build"_s << u"zh_TW"_s
        << traditional << u"確定"_s;
    // LC_ALL overrides LANG, so the result is that of the plain C locale although LANG asks for
    // English.
    QTest::newRow("LC_ALL=C over LANG=en_US")
        << QStringList{u"LC_ALL=C"_s, u"LANG=en_US.UTF-8"_s} << u"build"_s << QString()
        << original << u"确定"_s;
    QTest::newRow("LC_MESSAGES=en_US over LANG=zh_CN")
        << QStringList{u"LC_MESSAGES=en_US.UTF-8"_s, u"LANG=zh_CN.UTF-8"_s} << u"build"_s
        << u"en"_s << english << u"OK"_s;
    QTest::newRow("LANGUAGE=xx:en, LANG=zh_CN")
        << QStringList{u"LANGUAGE=xx:en"_s, u"LANG=zh_CN.UTF-8"_s} << u"build"_s << u"en"_s
        << english << u"OK"_s;
    // Here LANGUAGE is expected to count even though LANG is C: tlh is unknown, and the search
    // goes on to zh_TW.
    QTest::newRow("LANGUAGE=tlh:zh_TW, LANG=C")
        << QStringList{u"LANGUAGE=tlh:zh_TW"_s, u"LANG=C"_s} << u"build"_s << u"zh_TW"_s
        << traditional << u"確定"_s;
    // Catalogues that cannot be had leave the program's own texts, with Qt's Simplified ones.
    QTest::newRow("en_US, no catalogue") << QStringList{u"LANG=en_US.UTF-8"_s} << u"empty"_s
                                         << QString() << original << u"确定"_s;
    QTest::newRow("zh_TW, damaged catalogue") << QStringList{u"LANG=zh_TW.UTF-8"_s}
                                              << u"damaged"_s << QString() << original << u"确定"_s;
    QTest::newRow("en_US, a FIFO for a catalogue") << QStringList{u"LANG=en_US.UTF-8"_s}
                                                   << u"fifo"_s << QString() << original << u"确定"_s;
    QTest::newRow("en_US, a device for a catalogue") << QStringList{u"LANG=en_US.UTF-8"_s}
                                                     << u"device"_s << QString() << original
                                                     << u"确定"_s;
    QTest::newRow("zh_TW, a catalogue too large") << QStringList{u"LANG=zh_TW.UTF-8"_s}
                                                  << u"huge"_s << QString() << original
                                                  << u"确定"_s;
}

// The locale is settled when a process starts, so each row runs the helper program in an
// environment of its own and compares the three lines it prints. For a row with a bad catalogue,
// the folder is prepared first.
void tst_Language::locale()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, folder);
    QFETCH(QString, catalogue);
    QFETCH(QString, caption);
    QFETCH(QString, ok);

    // Begins with the suite's own environment, so that settings such as the display platform reach
    // the helper too.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Whatever locale the suite itself runs in must not leak into a row that sets only one of
    // these.
    for (const QString &name : {u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANG"_s})
        variables.remove(name);
    // Split at the first equals sign only: "LANG=zh_TW.UTF-8" gives LANG and zh_TW.UTF-8, and a
    // further sign would stay in the value.
    for (const QString &setting : std::as_const(environment))
        variables.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    // Declared at the top level of the function, so that the folder outlives the helper, which
    // reads from it. Its destructor removes it.
    QTemporaryDir own;
    QVERIFY(own.isValid());
    // With "build" the helper keeps the catalogue folder it inherits. "empty" matches none of the
    // branches below, so its folder stays without files.
    if (folder != u"build") {
        variables.insert(u"PEXILO_CATALOGUE_FOLDER"_s, own.path());
        // Both names get the same treatment, so a row meets the bad file whichever of the two its
        // locale asks for.
        for (const QString &name : {u"pexilo_en.qm"_s, u"pexilo_zh_TW.qm"_s}) {
            const QString path = own.filePath(name);
            if (folder == u"damaged") {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                // The bytes are in the file before the helper starts, because the QFile closes at
                // the end of this block.
                QVERIFY(file.write(QByteArray(4096, '\x3c')) == 4096);
            } else if (folder == u"fifo") {
                // Nobody writes to this FIFO, so a plain blocking open for reading would hang. The
                // helper would then run into the time limit below and fail the row.
                QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            } else if (folder == u"device") {
                // Reading /dev/zero never comes to an end of file, so a loader that read until the
                // end would not finish.
                QVERIFY(QFile::link(u"/dev/zero"_s, path));
            } else if (folder == u"huge") {
                // Read from the suite's environment, not from variables, where the name already
                // points to the test's folder. The suite must therefore run with it set to the
                // built catalogues.
                const QString real =
                    QDir(qEnvironmentVariable("PEXILO_CATALOGUE_FOLDER")).filePath(name);
                QVERIFY(QFile::copy(real, path));
                QFile file(path);
                // One byte past the limit. The start of the file is still the real catalogue, so
                // its size is what must turn it down. The cast comes before the addition, which is
                // thus done in 64 bits.
                QVERIFY(file.resize(qint64(Language::catalogueLimit) + 1));
            }
        }
    }

    QProcess helper;
    helper.setProcessEnvironment(variables);
    // Qt's complaint about a locale this machine lacks is no concern here.
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(PEXILO_LANGUAGE_HELPER), {});
    // Also false when the helper could not be started at all.
    QVERIFY(helper.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash. The helper returns 2 when
    // the board is refused, 3 when its window does not become active and 4 when its output cannot
    // be written.
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    // Skipping empty parts drops only what follows the last line break. "catalogue|" with no name
    // after it is not empty and stays, so three lines are expected in every row.
    const QStringList lines = QString::fromUtf8(helper.readAllStandardOutput())
                                  .split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList({u"catalogue|"_s + catalogue, u"caption|"_s + caption,
                                 u"ok|"_s + ok}));
}

void tst_Language::catalogueComplete_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("pluralForms");

    // English has a singular and a plural form, Chinese a single one for every count.
    QTest::newRow("English") << u"pexilo_en.ts"_s << u"en"_s << 2;
    QTest::newRow("Traditional Chinese") << u"pexilo_zh_TW.ts"_s << u"zh_TW"_s << 1;
}

// Every text finished, with the placeholders of its source, and the layout where it carries
// one: the lines of a box broken as CR LF, and leading spaces kept.
void tst_Language::catalogueComplete()
{
    QFETCH(QString, file);
    QFETCH(QString, language);
    QFETCH(int, pluralForms);

    QString declared;
    const QList<Message> messages = readCatalogueSource(catalogueSources + u'/' + file, &declared);
    QCOMPARE(declared, language);
    QVERIFY(!messages.isEmpty());
    // Finds a CR with no LF after it, or an LF with no CR before it: "a\r\nb" passes, "a\nb" is
    // caught.
    static const QRegularExpression bareBreak(u"\r(?!\n)|(?<!\r)\n"_s);
    for (const Message &message : messages) {
        const QString where = message.context + u": "_s + message.source;
        QVERIFY2(message.type.isEmpty(), qPrintable(where + u" is "_s + message.type));
        QCOMPARE(message.translations.size(), message.numerus ? pluralForms : 1);
        for (const QString &translation : message.translations) {
            QVERIFY2(!translation.trimmed().isEmpty(), qPrintable(where));
            // Holds for each plural form separately: where the source has %n, the English singular
            // must say "%n move" and not "1 move".
            QVERIFY2(placeholders(translation) == placeholders(message.source),
                     qPrintable(where + u" → "_s + translation));
            QVERIFY2(!translation.contains(bareBreak), qPrintable(where + u" → "_s + translation));
            // Lone breaks are ruled out above, so equal counts of CR LF mean equal numbers of
            // lines.
            QCOMPARE(translation.count(u"\r\n"_s), message.source.count(u"\r\n"_s));
            // Compares only whether there is a leading space, not how many.
            QVERIFY2(translation.startsWith(u' ') == message.source.startsWith(u' '),
                     qPrintable(where + u" → "_s + translation));
        }
    }
}

// lupdate finds no text in the sources that a catalogue lacks, and none that it has no more.
void tst_Language::cataloguesFollowTheSources()
{
    // lupdate rewrites the file it is given, so it works on a copy and the source tree stays
    // untouched.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    for (const QString &file : {u"pexilo_en.ts"_s, u"pexilo_zh_TW.ts"_s}) {
        const QString copy = work.filePath(file);
        QVERIFY(QFile::copy(catalogueSources + u'/' + file, copy));
        // QFile::copy() takes over the permissions, and a copy of a read-only source could not be
        // updated.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments;
        for (const char *folder : {"toolkit", "contact", "windows"})
            arguments << QStringLiteral(PEXILO_SOURCE_DIR "/") + QLatin1String(folder);
        // With -no-obsolete, entries whose text has left the sources are dropped instead of being
        // marked, and new texts come in as unfinished. The two checks below rest on this.
        arguments << u"-source-language"_s << u"zh_CN"_s << u"-locations"_s << u"none"_s
                  << u"-no-obsolete"_s << u"-silent"_s << u"-ts"_s << copy;
        lupdate.start(QStringLiteral(PEXILO_LUPDATE), arguments);
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
        QString declared;
        const QList<Message> before =
            readCatalogueSource(catalogueSources + u'/' + file, &declared);
        const QList<Message> after = readCatalogueSource(copy, &declared);
        QStringList unfinished;
        for (const Message &message : after) {
            if (!message.type.isEmpty())
                unfinished << message.context + u": "_s + message.source;
        }
        QVERIFY2(unfinished.isEmpty(), qPrintable(file + u" lacks "_s + unfinished.join(u", ")));
        // A dropped entry leaves nothing unfinished behind. If 40 messages become 39, only this
        // comparison shows it.
        QCOMPARE(after.size(), before.size());
    }
}

void tst_Language::countCaption_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<int>("moves");
    QTest::addColumn<QString>("caption");

    // Without a catalogue, %n gives the count as the program always wrote it: digits alone,
    // no group separators.
    for (int moves : {1, 2, 10, 1000, 123456, std::numeric_limits<int>::max()}) {
        const QString count = QString::number(moves);
        QTest::addRow("own texts, %d", moves)
            << QString() << moves << u"Pexilo-已走 "_s + count + u" 步"_s;
        // Only a count of exactly 1 takes the singular.
        QTest::addRow("English, %d", moves)
            << u"en"_s << moves << u"Pexilo – "_s + count + (moves == 1 ? u" move"_s : u" moves"_s);
        QTest::addRow("Traditional Chinese, %d", moves)
            << u"zh_TW"_s << moves << u"Pexilo – 已走 "_s + count + u" 步"_s;
    }
    // With no move made the caption is the bare name, not "0 moves".
    QTest::newRow("no move yet") << u"en"_s << 0 << u"Pexilo"_s;
}

void tst_Language::countCaption()
{
    QFETCH(QString, catalogue);
    QFETCH(int, moves);
    QFETCH(QString, caption);
    // A named object, so that it lasts until the test returns. A temporary would be destroyed
    // before the caption is made.
    const Catalogue loaded(catalogue);
    QCOMPARE(GameTexts::countCaption(moves), caption);
}

void tst_Language::contactWindowFits_data()
{
    addLayoutLanguageRows();
}

// Every caption inside the window and clear of the others, whatever the language.
void tst_Language::contactWindowFits()
{
    QFETCH(QString, catalogue);
    const Catalogue loaded(catalogue);
    ContactFixture::whileOpen(nullptr, [](FrmAbout *form) {
        const QStringList problems = ContactFixture::captionProblems(form);
        // A failed check here returns from the lambda only, but the failure is still recorded for
        // the test.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    });
}

void tst_Language::gameWindowFits_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<int>("side");
    for (const auto &[name, catalogue] : layoutLanguages) {
        for (int side : {4, 3})
            QTest::addRow("%s, %dx%d", name, side, side) << catalogue << side;
    }
}

// The buttons' captions inside their buttons, with room to spare for the frame, and the link
// whole inside the window and clear of the buttons.
void tst_Language::gameWindowFits()
{
    QFETCH(QString, catalogue);
    QFETCH(int, side);
    // Stands before the game, so the window is built with the catalogue in place and is destroyed
    // before it.
    const Catalogue loaded(catalogue);
    Game game(side);
    GameWindow *window = game.window();
    for (QPushButton *button : {window->Command1, window->Command2, window->Command3}) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        // The 8 pixels are for both sides together: a caption of 40 pixels needs a button at least
        // 48 wide.
        QVERIFY2(textWidth + 8 <= button->width(),
                 qPrintable(u"%1: %2 px in %3 px"_s.arg(button->text()).arg(textWidth)
                                .arg(button->width())));
        // geometry() is relative to the parent, so this comparison holds while button and link
        // have the same parent.
        QVERIFY(!button->geometry().intersects(window->Label2->geometry()));
    }
    QVERIFY2(window->rect().contains(window->Label2->geometry()),
             qPrintable(window->Label2->text()));
    // Lying inside the window is not enough: a label narrower than its size hint would cut its
    // text.
    QVERIFY(window->Label2->width() >= window->Label2->sizeHint().width());
}

void tst_Language::boxLinesWhole_data()
{
    addLayoutLanguageRows();
}

// Every line of F1's box on one line of the box, in every language: the longest of our boxes.
void tst_Language::boxLinesWhole()
{
    QFETCH(QString, catalogue);
    const Catalogue loaded(catalogue);
    Game game(4);
    QVERIFY(activate(game.window()));
    MessageWatcher messages(game.window());
    QStringList cut;
    // Set before the key is pressed, because the lines can be measured only while the box is on
    // the screen.
    messages.whileOpen = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The name Qt itself gives to the text label inside a QMessageBox.
        auto *label = box ? box->findChild<QLabel *>(u"qt_msgbox_label"_s) : nullptr;
        // Noted as a problem, or an empty list would let the test pass with nothing measured.
        if (!label) {
            cut << u"no label"_s;
            return;
        }
        const QFontMetricsF metrics(label->font());
        for (const QString &line : box->text().split(u"\r\n"_s)) {
            // Widths are fractional here: a line of 400.4 pixels in a label of 400 is reported.
            if (metrics.horizontalAdvance(line) > label->contentsRect().width())
                cut << line;
        }
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QTRY_COMPARE(messages.shown.size(), 1);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u" | "_s)));
}

QTEST_MAIN(tst_Language)
#include "tst_language.moc"
