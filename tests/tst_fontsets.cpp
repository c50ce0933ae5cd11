// SPDX-License-Identifier: MIT
// Every window and box in each language, at 1x and 2x, with each of the two font sets a Debian
// machine may have: AR PL UMing alone, or Noto CJK alone. Each combination runs a stand-in of
// the program (tst_fontsets_helper) with a private fontconfig file that lists only that set.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

class tst_FontSets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyWindowAndBox_data();
    void everyWindowAndBox();

private:
    QTemporaryDir m_work;
};

namespace {

const QString umingFolder = u"/usr/share/fonts/truetype/arphic"_s;
const QString notoFolder = u"/usr/share/fonts/opentype/noto"_s;

} // namespace

// One fontconfig file a set, with one cache folder for the whole run: fontconfig reads the
// fonts once.
void tst_FontSets::initTestCase()
{
    QVERIFY(m_work.isValid());
    for (const QString &folder : {umingFolder, notoFolder}) {
        if (!QDir(folder).exists())
            QSKIP(qPrintable(folder + u" is missing: scripts/setup.sh installs it"_s));
    }
    for (const auto &[name, folder] : {std::pair{u"uming"_s, umingFolder},
                                       std::pair{u"noto"_s, notoFolder}}) {
        QFile file(m_work.filePath(name + u".conf"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString configuration =
            uR"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
</fontconfig>
)"_s.arg(folder, m_work.filePath(u"cache"_s));
        QVERIFY(file.write(configuration.toUtf8()) > 0);
    }
}

void tst_FontSets::everyWindowAndBox_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("fonts");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("button"); // a box's OK, in the language of its text

    const std::pair<const char *, const char *> languages[] = {
        {"C", "确定"}, {"zh_CN.UTF-8", "确定"}, {"en_US.UTF-8", "OK"}, {"zh_TW.UTF-8", "確定"}};
    for (const auto &[lang, button] : languages) {
        for (const char *fonts : {"uming", "noto"}) {
            for (const char *scale : {"1", "2"}) {
                QTest::addRow("%s, %s, %sx", lang, fonts, scale)
                    << QString::fromLatin1(lang) << QString::fromLatin1(fonts)
                    << QString::fromLatin1(scale) << QString::fromUtf8(button);
            }
        }
    }
}

void tst_FontSets::everyWindowAndBox()
{
    QFETCH(QString, lang);
    QFETCH(QString, fonts);
    QFETCH(QString, scale);
    QFETCH(QString, button);

    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s})
        variables.remove(name);
    variables.insert(u"LANG"_s, lang);
    variables.insert(u"FONTCONFIG_FILE"_s, m_work.filePath(fonts + u".conf"_s));
    variables.insert(u"QT_SCALE_FACTOR"_s, scale);
    QProcess helper;
    helper.setProcessEnvironment(variables);
    helper.start(QStringLiteral(PEXILO_FONTSETS_HELPER), {button});
    QVERIFY(helper.waitForFinished(120000));
    std::fputs(helper.readAllStandardError().constData(), stderr);
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(helper.readAllStandardOutput())
                                  .split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.endsWith(u"done"_s), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.size() == 1, qPrintable(lines.join(u'\n')));
}

QTEST_GUILESS_MAIN(tst_FontSets)
#include "tst_fontsets.moc"
