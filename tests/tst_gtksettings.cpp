// SPDX-License-Identifier: MIT
// The desktop's wish for motion read as GTK 3 reads it: every settings file GTK reads, in its
// order, a later one overriding an earlier one, each read with GLib's key-file reader (a value
// that is no boolean to GLib, and a file GLib refuses whole, passed over).
#include "gtksettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class tst_GtkSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void readAsGtkReads_data();
    void readAsGtkReads();
    void filesFromTheEnvironment_data();
    void filesFromTheEnvironment();

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

namespace {

// Where each file of a row is written, below the test's root; the order is GTK's.
const char *const places[] = {"usr/share", "etc", "xdg1", "xdg2", "home"};
constexpr int placeCount = 5;

QByteArray setting(const char *value)
{
    return QByteArray("[Settings]\ngtk-enable-animations=") + value + '\n';
}

} // namespace

void tst_GtkSettings::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    GtkSettings::setSystemRoot(m_root->path());
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root->filePath(u"xdg1"_s) + u':'
                                                 + m_root->filePath(u"xdg2"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root->filePath(u"home"_s)));
}

void tst_GtkSettings::cleanup()
{
    GtkSettings::setSystemRoot({});
}

void tst_GtkSettings::readAsGtkReads_data()
{
    // The text of each file, in GTK's order (/usr/share, /etc, the first and the second folder
    // of XDG_CONFIG_DIRS, the user's); null: no file. The outcome is GTK 3's own.
    QTest::addColumn<QList<QByteArray>>("texts");
    QTest::addColumn<bool>("animations");
    const QByteArray none;
    const auto row = [](const char *name, QList<QByteArray> texts, bool animations) {
        QTest::newRow(name) << texts << animations;
    };
    row("no file anywhere", {none, none, none, none, none}, true);
    row("GTK's data folder: false", {setting("false"), none, none, none, none}, false);
    row("the system's /etc: false", {none, setting("false"), none, none, none}, false);
    row("/etc: true over the data folder's false",
        {setting("false"), setting("true"), none, none, none}, true);
    row("the first XDG folder: false", {none, none, setting("false"), none, none}, false);
    row("the second XDG folder: false", {none, none, none, setting("false"), none}, false);
    row("the second XDG folder overrides the first",
        {none, none, setting("false"), setting("true"), none}, true);
    row("XDG overrides /etc", {none, setting("false"), setting("1"), none, none}, true);
    row("the user's true overrides every system false",
        {setting("false"), setting("0"), setting("false"), setting("false"), setting("true")},
        true);
    row("the user's false", {none, none, none, none, setting("false")}, false);
    row("the user's file without the key leaves /etc's",
        {none, setting("false"), none, none, QByteArray("[Settings]\n")}, false);
    // Values: GLib takes true, false, 1 and 0, and blanks around the '='.
    row("0", {none, none, none, none, setting("0")}, false);
    row("blanks around the equals sign", {none, none, none, none,
        QByteArray("[Settings]\ngtk-enable-animations = false\n")}, false);
    row("a comment and another group", {none, none, none, none,
        QByteArray("# mine\n[Other]\ngtk-enable-animations=true\n[Settings]\n"
                   "gtk-enable-animations=false\n")}, false);
    // Refused values: an earlier file's value stands.
    row("TRUE refused, /etc's false stands", {none, setting("false"), none, none,
        setting("TRUE")}, false);
    row("FALSE refused", {none, none, none, none, setting("FALSE")}, true);
    row("yes refused", {none, setting("false"), none, none, setting("yes")}, false);
    row("off refused", {none, none, none, none, setting("off")}, true);
    row("an empty value refused", {none, setting("false"), none, none, setting("")}, false);
    row("another group's key", {none, none, none, none,
        QByteArray("[Setting]\ngtk-enable-animations=false\n")}, true);
    row("keys are case-sensitive", {none, none, none, none,
        QByteArray("[Settings]\nGTK-Enable-Animations=false\n")}, true);
    // Files GLib refuses whole: nothing in them counts, an earlier file's value stands.
    row("a line that is no key, no group, no comment", {none, setting("false"), none, none,
        QByteArray("[Settings]\ngtk-enable-animations=true\nthis is no key file\n")}, false);
    row("a key before any group", {none, none, none, none,
        QByteArray("gtk-enable-animations=false\n[Settings]\n")}, true);
    row("a group name that is no UTF-8 is no reason to refuse", {none, setting("false"), none,
        none, QByteArray("[Settings]\ngtk-enable-animations=true\n[Caf\xe9]\n")}, true);
    row("a group never closed", {none, none, none, none,
        QByteArray("[Settings\ngtk-enable-animations=false\n")}, true);
}

void tst_GtkSettings::readAsGtkReads()
{
    QFETCH(QList<QByteArray>, texts);
    QFETCH(bool, animations);
    QCOMPARE(texts.size(), placeCount);
    for (int i = 0; i < placeCount; ++i) {
        if (texts.at(i).isNull())
            continue;
        const QString folder = m_root->filePath(QString::fromLatin1(places[i])) + u"/gtk-3.0"_s;
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + u"/settings.ini"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(texts.at(i)), texts.at(i).size());
    }
    QCOMPARE(GtkSettings::animationsEnabled(), animations);
}

void tst_GtkSettings::filesFromTheEnvironment_data()
{
    // XDG_CONFIG_DIRS and XDG_CONFIG_HOME ("-": unset), and the folders read after GTK's own
    // two (ROOT/usr/share and ROOT/etc), each followed by /gtk-3.0/settings.ini.
    QTest::addColumn<QByteArray>("dirs");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QStringList>("folders");
    QTest::newRow("both unset: /etc/xdg and ~/.config")
        << QByteArray("-") << QByteArray("-")
        << QStringList{u"/etc/xdg"_s, u"HOME/.config"_s};
    QTest::newRow("both empty: the same") << QByteArray("") << QByteArray("")
                                          << QStringList{u"/etc/xdg"_s, u"HOME/.config"_s};
    QTest::newRow("in their order, empty and relative entries passed over")
        << QByteArray("/a::relative:/b") << QByteArray("/mine")
        << QStringList{u"/a"_s, u"/b"_s, u"/mine"_s};
    QTest::newRow("a relative home: ~/.config") << QByteArray("/a") << QByteArray("here")
                                                << QStringList{u"/a"_s, u"HOME/.config"_s};
}

void tst_GtkSettings::filesFromTheEnvironment()
{
    QFETCH(QByteArray, dirs);
    QFETCH(QByteArray, home);
    QFETCH(QStringList, folders);
    const auto set = [](const char *name, const QByteArray &value) {
        if (value == "-")
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("XDG_CONFIG_DIRS", dirs);
    set("XDG_CONFIG_HOME", home);
    QStringList expected{m_root->path() + u"/usr/share"_s, m_root->path() + u"/etc"_s};
    for (const QString &folder : std::as_const(folders))
        expected << QString(folder).replace(u"HOME"_s, QDir::homePath());
    for (QString &folder : expected)
        folder += u"/gtk-3.0/settings.ini"_s;
    QCOMPARE(GtkSettings::files(), expected);
}

QTEST_GUILESS_MAIN(tst_GtkSettings)
#include "tst_gtksettings.moc"
