// SPDX-License-Identifier: MIT
// A move by key, seen: the tile slides to its new cell while the board is final at once; what
// ends a slide early; the win box after the slide; the desktop's setting against motion.
#include "windowfixture.h"

#include "clicklabel.h"
#include "gtksettings.h"
#include "hintengine.h"
#include "tileslide.h"

#include <QAbstractAnimation>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where a tile is drawn when it stands still on its place: its twips as pixels on the surface.
QRect restingGeometry(GameWindow *window, TileLabel *tile)
{
    return Twips::rect(tile->tile().left(), tile->tile().top(), tile->tile().width(),
                       tile->tile().height())
        .translated(window->Picture1->contentsRect().topLeft());
}

// The numbered tiles drawn anywhere but on their places, by number.
QStringList tilesOffTheirCells(GameWindow *window)
{
    QStringList off;
    for (int i = 1; i <= window->board().cellCount(); ++i) {
        TileLabel *tile = window->Label3(i);
        if (!tile->drawnOffset().isNull() || tile->geometry() != restingGeometry(window, tile))
            off << tile->text();
    }
    return off;
}

// Every place a tile's picture is moved to, in order.
class MoveRecorder : public QObject
{
public:
    explicit MoveRecorder(QWidget *tile) { tile->installEventFilter(this); }
    QList<QPoint> positions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            positions << static_cast<QMoveEvent *>(event)->pos();
        return false;
    }
};

// Timer events delivered anywhere in the program while it is recording, but those of the
// platform plugin's own objects (Qt's Wayland windows check their compositor's frame callbacks
// on a timer of their own).
class TimerCounter : public QObject
{
public:
    TimerCounter() { qApp->installEventFilter(this); }
    ~TimerCounter() override { qApp->removeEventFilter(this); }
    QStringList receivers;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        const QString receiver = QString::fromLatin1(watched->metaObject()->className());
        if (!receiver.startsWith(QStringLiteral("QtWaylandClient::")))
            receivers << receiver;
        return false;
    }
};

void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray settingsWith(const QByteArray &value)
{
    return "# written by the test\n[Settings]\ngtk-theme-name=Adwaita\n"
           + (value.isNull() ? QByteArray() : "gtk-enable-animations=" + value + "\n");
}

// The most memory this process has held at once, in KiB.
long peakMemoryKiB()
{
    struct rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A user settings file of `size` bytes that turns motion on in its first lines and is sparse
// beyond them: it takes no room on the disk, but reading it whole would take `size` of memory.
bool writeSparseSettings(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(settingsWith("true")) > 0
        && file.resize(size);
}

} // namespace

class tst_Slide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void motionSetting_data();
    void motionSetting();
    void settingsFileOfAnyKind_data();
    void settingsFileOfAnyKind();
    void firstKeyMoveBesideHugeSettings();
    void firstKeyMoveUnderMemoryLimit();
    void moveByKeySlides_data();
    void moveByKeySlides();
    void keyDuringSlideEndsItAndMovesAgain();
    void burstOfKeysLeavesOneSlideAtMost();
    void endedAtOnceBy_data();
    void endedAtOnceBy();
    void winBoxAfterTheSlide_data();
    void winBoxAfterTheSlide();
    void withoutMotionTheTileIsHomeAtOnce();
    void dropSlidesNothing();
    void idleOnceArrived();

private:
    // The desktop's setting as this test wants it: no file means motion.
    void setMotion(const QByteArray &userValue, const QByteArray &systemValue = {});

    std::unique_ptr<QTemporaryDir> m_config;
};

void tst_Slide::init()
{
    setMotion({});
}

void tst_Slide::setMotion(const QByteArray &userValue, const QByteArray &systemValue)
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    const QString user = m_config->filePath(u"user"_qs);
    const QString system = m_config->filePath(u"system"_qs);
    QDir().mkpath(user);
    if (!userValue.isNull())
        writeFile(user + u"/gtk-3.0/settings.ini"_qs, settingsWith(userValue));
    if (!systemValue.isNull())
        writeFile(system + u"/gtk-3.0/settings.ini"_qs, settingsWith(systemValue));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(user));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_config->filePath(u"none"_qs) + u':' + system));
    // No file of this machine's /etc or /usr counts.
    GtkSettings::setSystemRoot(m_config->filePath(u"root"_qs));
}

void tst_Slide::motionSetting_data()
{
    QTest::addColumn<QByteArray>("user");   // the value in the user's file; null: no file
    QTest::addColumn<QByteArray>("system"); // the value in the system's file; empty: not set
    QTest::addColumn<bool>("motion");
    QTest::newRow("no setting anywhere") << QByteArray() << QByteArray() << true;
    QTest::newRow("user: false") << QByteArray("false") << QByteArray() << false;
    QTest::newRow("user: 0") << QByteArray("0") << QByteArray() << false;
    QTest::newRow("user: FALSE, refused") << QByteArray("FALSE") << QByteArray() << true;
    QTest::newRow("user: true") << QByteArray("true") << QByteArray() << true;
    QTest::newRow("user: not a boolean") << QByteArray("slow") << QByteArray() << true;
    QTest::newRow("system: false") << QByteArray() << QByteArray("false") << false;
    QTest::newRow("user's file without it, system: 0") << QByteArray("") << QByteArray("0")
                                                        << false;
    QTest::newRow("user: true over system: false") << QByteArray("1") << QByteArray("false")
                                                   << true;
}

void tst_Slide::motionSetting()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, system);
    QFETCH(bool, motion);
    // An empty user value writes the file without the key.
    setMotion(user.isEmpty() && !user.isNull() ? QByteArray() : user,
              system.isEmpty() ? QByteArray() : system);
    if (user.isEmpty() && !user.isNull())
        writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/gtk-3.0/settings.ini"_qs,
                  settingsWith({}));
    QCOMPARE(GtkSettings::animationsEnabled(), motion);
}

void tst_Slide::settingsFileOfAnyKind_data()
{
    // What stands at the user's settings.ini, whose text, where it is read, turns motion on;
    // the system's file turns it off. Read: motion; passed over: none.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size"); // of the file, for the kinds that have one
    QTest::addColumn<bool>("read");
    QTest::newRow("0 bytes: nothing set") << u"file"_qs << qint64(0) << false;
    QTest::newRow("1 KB") << u"file"_qs << qint64(1024) << true;
    QTest::newRow("64 KiB, the most read") << u"file"_qs << qint64(64 * 1024) << true;
    QTest::newRow("a byte more") << u"file"_qs << qint64(64 * 1024 + 1) << false;
    QTest::newRow("sparse 2 GB") << u"sparse"_qs << (qint64(2) << 30) << false;
    QTest::newRow("a link to a 1 KB file") << u"link"_qs << qint64(1024) << true;
    QTest::newRow("a FIFO") << u"fifo"_qs << qint64(0) << false;
    QTest::newRow("a folder") << u"folder"_qs << qint64(0) << false;
    QTest::newRow("a link to /dev/zero") << u"/dev/zero"_qs << qint64(0) << false;
    // A regular file whose every read fails (EIO): unreadable even for root.
    QTest::newRow("a file that cannot be read") << u"/proc/self/mem"_qs << qint64(0) << false;
    QTest::newRow("no read permission") << u"mode 000"_qs << qint64(1024) << false;
}

void tst_Slide::settingsFileOfAnyKind()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(bool, read);
    if (kind == u"mode 000"_qs && ::geteuid() == 0)
        QSKIP("root reads a file whatever its mode");
    setMotion({}, "false");
    const QString path = qEnvironmentVariable("XDG_CONFIG_HOME") + u"/gtk-3.0/settings.ini"_qs;
    const QByteArray name = QFile::encodeName(path);
    // The setting first, then comment lines up to the size: for the kinds written whole (the
    // sparse file has a size no text should be built to).
    QByteArray text = settingsWith("true");
    if (kind != u"sparse"_qs) {
        while (text.size() < size)
            text += QByteArray(qMin<qint64>(size - text.size(), 80) - 1, '#') + '\n';
        text.truncate(size);
    }
    if (kind == u"file"_qs || kind == u"mode 000"_qs) {
        writeFile(path, text);
        if (kind == u"mode 000"_qs)
            QCOMPARE(::chmod(name.constData(), 0), 0);
    } else if (kind == u"sparse"_qs) {
        if (!writeSparseSettings(path, size))
            QSKIP("no sparse file of that size here");
    } else if (kind == u"link"_qs) {
        writeFile(m_config->filePath(u"elsewhere.ini"_qs), text);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QFile::link(m_config->filePath(u"elsewhere.ini"_qs), path));
    } else if (kind == u"fifo"_qs) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == u"folder"_qs) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QFile::link(kind, path));
    }
    const long peakBefore = peakMemoryKiB();
    QCOMPARE(GtkSettings::animationsEnabled(), read);
    // Nothing of the file's size was taken: a few pages for the limit's buffer at most.
    QVERIFY2(peakMemoryKiB() - peakBefore < 32 * 1024,
             qPrintable(u"peak grew by %1 KiB"_qs.arg(peakMemoryKiB() - peakBefore)));
}

// The first move by key reads the setting: beside a 6 GB settings.ini the tile moves and slides
// at once, and the memory the program holds stays where it was. Run on its own as well, under a
// limit of memory far below the file's size, by the next case.
void tst_Slide::firstKeyMoveBesideHugeSettings()
{
    if (!writeSparseSettings(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/gtk-3.0/settings.ini"_qs,
                             qint64(6) << 30))
        QSKIP("no sparse file of that size here");
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
    const long peakBefore = peakMemoryKiB();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(boardText(game.board()), u"1 2 3/4 5 ./6 7 8"_qs);
    // The file was passed over: motion, as with no setting at all.
    QCOMPARE(tilesOffTheirCells(window), QStringList{u"5"_qs});
    QTRY_COMPARE(tilesOffTheirCells(window), QStringList());
    QVERIFY2(peakMemoryKiB() - peakBefore < 32 * 1024,
             qPrintable(u"peak grew by %1 KiB"_qs.arg(peakMemoryKiB() - peakBefore)));
}

void tst_Slide::firstKeyMoveUnderMemoryLimit()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizers' shadow memory does not fit under a limit of address space");
#else
    // The case above in a copy of this test limited to 3 GB of address space: reading the 6 GB
    // file whole would end it with std::bad_alloc.
    QProcess copy;
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(u"sh"_qs, {u"-c"_qs, u"ulimit -v 3000000 && exec \"$0\" \"$1\""_qs,
                          QCoreApplication::applicationFilePath(),
                          u"firstKeyMoveBesideHugeSettings"_qs});
    QVERIFY(copy.waitForFinished(60000));
    const QByteArray output = copy.readAll();
    QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : tst_Slide::firstKeyMoveBesideHugeSettings()")
                 || output.contains("SKIP   : tst_Slide::firstKeyMoveBesideHugeSettings()"),
             output.constData());
#endif
}

void tst_Slide::moveByKeySlides_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("setup"); // keys typed (and waited for) before the one watched
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("moved");    // the number on the tile that moves
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("description");

    const QString centre = u"1 2 3/4 . 5/6 7 8"_qs;
    QTest::newRow("arrow") << centre << "" << "Left" << "1 2 3/4 5 ./6 7 8" << 5 << 1
                           << "移动了 5，空格在第 2 行第 3 列";
    QTest::newRow("undo") << centre << "Left" << "Ctrl+Z" << centre << 5 << 0
                          << "移动了 5，空格在第 2 行第 2 列";
    QTest::newRow("redo") << centre << "Left Ctrl+Z" << "Ctrl+Shift+Z" << "1 2 3/4 5 ./6 7 8"
                          << 5 << 1 << "移动了 5，空格在第 2 行第 3 列";
    // One move from the goal the hint has a single answer, and it does not solve the board.
    QTest::newRow("hint") << "1 2 3/4 5 6/. 7 8" << "" << "H" << "1 2 3/4 5 6/7 . 8" << 7 << 1
                          << "移动了 7，空格在第 3 行第 2 列";
}

void tst_Slide::moveByKeySlides()
{
    QFETCH(QString, before);
    QFETCH(QString, setup);
    QFETCH(QString, key);
    QFETCH(QString, after);
    QFETCH(int, moved);
    QFETCH(int, count);
    QFETCH(QString, description);
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), before);
    const auto type = [&](const QString &name) {
        const int before = window->moveState().moveCount;
        QTest::keyClick(QApplication::focusWidget(), QKeySequence(name)[0].key(),
                        QKeySequence(name)[0].keyboardModifiers());
        if (name == u"H")
            QTRY_VERIFY(window->moveState().moveCount != before);
    };
    for (const QString &name : setup.split(u' ', Qt::SkipEmptyParts))
        type(name);
    QTRY_COMPARE(tilesOffTheirCells(window), QStringList());

    TileLabel *tile = game.tileWith(moved);
    const QPoint from = tile->pos();
    MoveRecorder drawn(tile);
    type(key);
    // The model is final as soon as the key has been handled.
    QCOMPARE(boardText(game.board()), after);
    QCOMPARE(int(window->moveState().moveCount), count);
    QCOMPARE(window->windowTitle(), captionFor(count));
    QCOMPARE(window->Picture1->accessibleDescription(), description);
    // The picture catches up: drawn on its way, then on its cell, where it stays.
    QTRY_COMPARE(tilesOffTheirCells(window), QStringList());
    QVERIFY2(drawn.positions.size() >= 3, qPrintable(u"%1 moves"_qs.arg(drawn.positions.size())));
    QCOMPARE(drawn.positions.last(), restingGeometry(window, tile).topLeft());
    const QPoint to = drawn.positions.last();
    for (const QPoint &at : std::as_const(drawn.positions)) {
        // On the line between the two cells, never beyond either.
        QVERIFY(at.x() >= qMin(from.x(), to.x()) && at.x() <= qMax(from.x(), to.x()));
        QVERIFY(at.y() >= qMin(from.y(), to.y()) && at.y() <= qMax(from.y(), to.y()));
    }
    QCOMPARE((from - to).manhattanLength(), Twips::toPixels(840));
}

void tst_Slide::keyDuringSlideEndsItAndMovesAgain()
{
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(tilesOffTheirCells(window), QStringList{u"5"_qs});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // 5 stands on its cell at once; 8 is on its way.
    QCOMPARE(tilesOffTheirCells(window), QStringList{u"8"_qs});
    QCOMPARE(boardText(game.board()), u"1 2 3/4 5 8/6 7 ."_qs);
    QCOMPARE(window->windowTitle(), u"Pexilo-已走 2 步"_qs);
    QTRY_COMPARE(tilesOffTheirCells(window), QStringList());
}

void tst_Slide::burstOfKeysLeavesOneSlideAtMost()
{
    // Keys queued before the window gets to them, as from a held key: each finds the board
    // final and the last slide ended, so nothing lags behind or piles up.
    Game game(4);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_qs);
    QWidget *focus = QApplication::focusWidget();
    const QList<Qt::Key> keys{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down,
                              Qt::Key_Left,  Qt::Key_Left,  Qt::Key_Left,  Qt::Key_Up};
    for (Qt::Key key : keys) {
        QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
    QCoreApplication::sendPostedEvents();
    QCOMPARE(boardText(game.board()), u"1 2 3 4/5 6 7 8/10 11 12 15/9 13 14 ."_qs);
    QCOMPARE(int(window->moveState().moveCount), 8);
    QCOMPARE(tilesOffTheirCells(window), QStringList{u"15"_qs});
    QTRY_COMPARE(tilesOffTheirCells(window), QStringList());
}

void tst_Slide::endedAtOnceBy_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("a new deal") << "Command1";
    QTest::newRow("a switch of size") << "Command3";
    QTest::newRow("a press on another tile") << "press";
    QTest::newRow("a press on the sliding tile") << "pressSliding";
    QTest::newRow("the window's closing") << "close";
}

void tst_Slide::endedAtOnceBy()
{
    QFETCH(QString, action);
    Game game(3);
    QPointer<GameWindow> window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(tilesOffTheirCells(window), QStringList{u"5"_qs});
    TileLabel *sliding = game.tileWith(5);
    MoveRecorder drawn(sliding);

    if (action == u"Command1" || action == u"Command3") {
        QTest::mouseClick(action == u"Command1" ? window->Command1 : window->Command3,
                          Qt::LeftButton);
    } else if (action.startsWith(u"press")) {
        TileLabel *pressed = action == u"press" ? game.tileWith(1) : sliding;
        const QPoint at = pressed->mapTo(window, pressed->rect().center());
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(tilesOffTheirCells(window), QStringList());
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    } else {
        // Closing ends the program: inside the event loop, as a player's close box would, so
        // that the loop's end does not reach the tests after this one.
        QStringList offWhenClosed{u"not closed"_qs};
        QTimer::singleShot(0, window, [&] {
            window->close();
            offWhenClosed = tilesOffTheirCells(window);
        });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(offWhenClosed, QStringList());
        return;
    }
    // The window that slid (about to go, after a switch or a close) has every tile on its cell,
    // and nothing moves any more.
    QVERIFY(window);
    QCOMPARE(tilesOffTheirCells(window), QStringList());
    const qsizetype moves = drawn.positions.size();
    QTest::qWait(2 * TileSlide::duration);
    if (window) {
        QCOMPARE(drawn.positions.size(), moves);
        QCOMPARE(tilesOffTheirCells(window), QStringList());
    }
}

void tst_Slide::winBoxAfterTheSlide_data()
{
    QTest::addColumn<QString>("then"); // what the player does while the winning tile slides
    QTest::newRow("waits") << "";
    QTest::newRow("a key") << "Up";
    QTest::newRow("a press on a tile") << "press";
    // An answer to an H pressed before the winning key, arriving while the tile slides.
    QTest::newRow("a hint's answer") << "hint";
    // A click on a button takes the box as the same button's key does: the win is not lost to
    // the other size, the end of the program or the contact window.
    QTest::newRow("a click on the size button") << "Command3";
    QTest::newRow("a click on the quit button") << "Command2";
    QTest::newRow("a click on the contact link") << "Label2";
    QTest::newRow("Enter on the size button") << "EnterCommand3";
}

void tst_Slide::winBoxAfterTheSlide()
{
    QFETCH(QString, then);
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 5 6/7 . 8"_qs);
    MessageWatcher messages(window);
    QStringList offWhileOpen{u"not shown"_qs};
    QString boardWhileOpen;
    messages.whileOpen = [&] {
        offWhileOpen = tilesOffTheirCells(window);
        boardWhileOpen = boardText(game.board());
    };

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // The move is counted, but the box did not come inside the key.
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(window->windowTitle(), u"Pexilo-已走 1 步"_qs);
    if (then == u"Up") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    } else if (then == u"press") {
        const QPoint at = game.tileWith(1)->mapTo(window, QPoint(10, 10));
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(window->windowHandle(), at + QPoint(30, 0));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at + QPoint(30, 0));
    } else if (then == u"hint") {
        auto *engine = window->findChild<HintEngine *>();
        QVERIFY(engine);
        Q_EMIT engine->moveReady(6, false); // 6 stands above the empty cell: it could move
        QCOMPARE(boardText(game.board()), u"1 2 3/4 5 6/7 8 ."_qs);
    } else if (then == u"Command3" || then == u"Command2") {
        QTest::mouseClick(then == u"Command3" ? window->Command3 : window->Command2,
                          Qt::LeftButton);
    } else if (then == u"Label2") {
        QTest::mouseClick(window->Label2, Qt::LeftButton, {}, QPoint(5, 5));
    } else if (then == u"EnterCommand3") {
        window->Command3->setFocus();
        QTest::keyClick(window->Command3, Qt::Key_Return);
    }
    QTRY_COMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, u" 恭喜您，您过关了"_qs);
    QCOMPARE(messages.shown.first().windowCaption, u"Pexilo-已走 1 步"_qs);
    QCOMPARE(offWhileOpen, QStringList());
    QCOMPARE(boardWhileOpen, u"1 2 3/4 5 6/7 8 ."_qs);
    // A new deal, untouched by what the player did before seeing the box.
    QCOMPARE(window->windowTitle(), u"Pexilo"_qs);
    QCOMPARE(int(window->moveState().moveCount), 0);
    QVERIFY(!isSolved(game.board()));
    QCOMPARE(tilesOffTheirCells(window), QStringList());
    QTest::qWait(2 * TileSlide::duration);
    QCOMPARE(messages.shown.size(), 1);
}

void tst_Slide::withoutMotionTheTileIsHomeAtOnce()
{
    setMotion("false");
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 5 6/. 7 8"_qs);
    MoveRecorder drawn(game.tileWith(7));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(tilesOffTheirCells(window), QStringList());
    QCOMPARE(drawn.positions.size(), 1);
    QVERIFY(window->findChildren<QAbstractAnimation *>().isEmpty());

    // The win box comes inside the key, as it always did.
    MessageWatcher messages(window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(messages.shown.size(), 1);
}

void tst_Slide::dropSlidesNothing()
{
    Game game(3);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3/4 . 5/6 7 8"_qs);
    MoveRecorder drawn(game.tileWith(5));
    game.drag(game.tileWith(5), game.cellMiddle(1, 1));
    QCOMPARE(boardText(game.board()), u"1 2 3/4 5 ./6 7 8"_qs);
    QCOMPARE(drawn.positions.size(), 1);
    QCOMPARE(tilesOffTheirCells(window), QStringList());
    // Nothing of the slide is made for a drop.
    QVERIFY(window->findChildren<QAbstractAnimation *>().isEmpty());
}

void tst_Slide::idleOnceArrived()
{
    Game game(4);
    GameWindow *window = game.window();
    QVERIFY(activate(window));
    layBoard(game.board(), u"1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 ."_qs);
    QVERIFY(window->findChildren<QAbstractAnimation *>().isEmpty()); // none before a key
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    const auto running = [window] {
        int count = 0;
        for (QAbstractAnimation *animation : window->findChildren<QAbstractAnimation *>())
            count += animation->state() != QAbstractAnimation::Stopped;
        return count;
    };
    QTRY_COMPARE(running(), 0);
    QCOMPARE(tilesOffTheirCells(window), QStringList());
    // Settled: no timer of the slide's (or anything else's) fires.
    QTest::qWait(50);
    TimerCounter timers;
    QTest::qWait(4 * TileSlide::duration);
    QCOMPARE(timers.receivers, QStringList());
}

QTEST_MAIN(tst_Slide)
#include "tst_slide.moc"
