// SPDX-License-Identifier: MIT
// Reading the command line, and laying a chosen arrangement out on the tiles, without a window.
#include "arrangement.h"
#include "boardtext.h"
#include "commandline.h"
#include "deal.h"
#include "moverule.h"
#include "terminaltext.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <fcntl.h>
#include <unistd.h>

namespace {

// "1,2,3" as text for a board: rows split by '/', '.' for 0.
QString asBoardText(const QList<int> &cells)
{
    // Any length but 16 is taken as the 3x3 board, so the caller has to pass 9 or 16 cells; with
    // fewer than nine the indexing below would run past the end of the list.
    const int side = cells.size() == 16 ? 4 : 3;
    QStringList rows;
    for (int row = 0; row < side; ++row) {
        QStringList items;
        for (int column = 0; column < side; ++column) {
            // Cells are stored row after row: on the 3x3 board row 1, column 2 is index 1 * 3 + 2
            // = 5.
            const int number = cells[row * side + column];
            items << (number == 0 ? u"."_qs : QString::number(number));
        }
        rows << items.join(u' ');
    }
    // "8,1,3,4,0,2,7,6,5" comes out as "8 1 3/4 . 2/7 6 5", the form layout() compares with
    // boardText().
    return rows.join(u'/');
}

} // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot of the same name
// ending in _data. The tests share no fields: each one builds its own board or pipe, so they can
// run alone or in any order.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void layout_data();
    void layout();
    void layoutKeepsAnyArrangement();
    void quotedForTerminal_data();
    void quotedForTerminal();
    void terminalLinesBothWays();
};

void tst_CommandLine::read_data()
{
    // The rows hold the arguments without the program name.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    // Stays empty when no arrangement is expected, which covers a plain start as well as help,
    // version and every refusal.
    QTest::addColumn<QString>("start");   // Play: the arrangement, commas
    QTest::addColumn<QString>("message"); // Refuse

    // The action travels as an int and read() casts the result the same way, so both sides of its
    // comparison have one type.
    const auto play = int(CommandLine::Action::Play);
    const auto help = int(CommandLine::Action::Help);
    const auto version = int(CommandLine::Action::Version);
    const auto refuse = int(CommandLine::Action::Refuse);
    // Two arrangements the reading has to accept: each number once, solvable and not yet solved.
    // The empty cell is at index 6 here and at index 4 in the small one.
    const QString korf = u"13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2"_qs;
    const QString small = u"8,1,3,4,0,2,7,6,5"_qs;

    QTest::newRow("nothing") << QStringList{} << play << "" << "";
    QTest::newRow("4x4 board") << QStringList{u"--board"_qs, korf} << play << korf << "";
    QTest::newRow("3x3 board, joined by =") << QStringList{u"--board="_qs + small} << play << small
                                           << "";
    QTest::newRow("spaces around the numbers")
        << QStringList{u"--board"_qs, u" 8, 1,3 ,4,0,2,7,6,5 "_qs} << play << small << "";
    // Qt takes its own options itself, values included.
    QTest::newRow("Qt's options pass")
        << QStringList{u"-platform"_qs, u"offscreen"_qs, u"--board"_qs, small, u"-reverse"_qs,
                       u"-style"_qs, u"fusion"_qs, u"--display"_qs, u":0"_qs}
        << play << small << "";
    QTest::newRow("-- ends the options") << QStringList{u"--board"_qs, small, u"--"_qs} << play
                                         << small << "";

    QTest::newRow("help") << QStringList{u"--help"_qs} << help << "" << "";
    QTest::newRow("-h") << QStringList{u"-h"_qs} << help << "" << "";
    // The bad board comes first, so a reading that stopped at the first error would refuse here
    // instead of showing the help.
    QTest::newRow("help wins over a bad board")
        << QStringList{u"--board"_qs, u"1,2"_qs, u"--help"_qs} << help << "" << "";
    QTest::newRow("version") << QStringList{u"--version"_qs} << version << "" << "";
    QTest::newRow("-v") << QStringList{u"-v"_qs} << version << "" << "";

    QTest::newRow("too few") << QStringList{u"--board"_qs, u"1,2,3,4,5,6,7,0"_qs} << refuse << ""
                             << "pexilo: --board: 8 numbers; give 16 for the 4x4 board or 9 for the 3x3 board";
    // The added 16 would be out of range too; the message expected is the one about the count, so
    // the count has to be checked before the range.
    QTest::newRow("too many")
        << QStringList{u"--board"_qs, korf + u",16"_qs} << refuse << ""
        << "pexilo: --board: 17 numbers; give 16 for the 4x4 board or 9 for the 3x3 board";
    QTest::newRow("not a number") << QStringList{u"--board"_qs, u"1,2,3,4,x5,6,7,8,0"_qs} << refuse
                                  << "" << "pexilo: --board: 'x5' is not a number (plain digits, no sign, no leading zero)";
    // The empty fifth item still counts as an item. The list therefore has nine and passes the
    // count, and the complaint is about the item, not about 8 numbers.
    QTest::newRow("empty item") << QStringList{u"--board"_qs, u"1,2,3,4,,6,7,8,0"_qs} << refuse
                                << "" << "pexilo: --board: '' is not a number (plain digits, no sign, no leading zero)";
    // The number of items picks the board, and the board sets the range: nine items mean 0 to 8,
    // so 9 is refused here though it is fine among sixteen.
    QTest::newRow("out of range, 3x3") << QStringList{u"--board"_qs, u"1,2,3,4,9,6,7,8,0"_qs}
                                       << refuse << ""
                                       << "pexilo: --board: 9 is out of range: 0 to 8 on the 3x3 board";
    QTest::newRow("out of range, 4x4")
        << QStringList{u"--board"_qs, u"13,6,8,12,16,14,0,10,11,7,4,5,9,1,3,2"_qs} << refuse << ""
        << "pexilo: --board: 16 is out of range: 0 to 15 on the 4x4 board";
    // One way to write each number: digits alone, no sign, no leading zero but 0 itself.
    const QString notPlain = u"pexilo: --board: '%1' is not a number (plain digits, no sign, no leading zero)"_qs;
    // Each spelling takes the fifth place of an otherwise sound list, so nothing but the spelling
    // can cause the refusal. Even "-0" and "00", whose value would be in range, are refused.
    for (const QString &item : {u"-5"_qs, u"-0"_qs, u"+5"_qs, u"05"_qs, u"00"_qs})
        QTest::addRow("written %s", qPrintable(item))
            << QStringList{u"--board"_qs, u"1,2,3,4,%1,6,7,8,0"_qs.arg(item)} << refuse << ""
            << notPlain.arg(item);
    // The count is worded in the singular: "1 number", not "1 numbers".
    QTest::newRow("one number") << QStringList{u"--board"_qs, u"5"_qs} << refuse << ""
                                << "pexilo: --board: 1 number; give 16 for the 4x4 board or 9 for the 3x3 board";
    QTest::newRow("solved, 3x3") << QStringList{u"--board"_qs, u"1,2,3,4,5,6,7,8,0"_qs} << refuse
                                 << "" << "pexilo: --board: this arrangement is already solved";
    QTest::newRow("solved, 4x4")
        << QStringList{u"--board"_qs, u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,0"_qs} << refuse << ""
        << "pexilo: --board: this arrangement is already solved";
    // What the user typed comes back on one line, escaped and cut.
    QTest::newRow("escape characters")
        << QStringList{u"--\x1b[31mRED"_qs} << refuse << ""
        << "pexilo: unknown option '--\\e[31mRED' (see pexilo --help)";
    // Both the line break and the character that turns the writing direction come back as escapes,
    // so the message stays one line and reads in the order it was typed.
    QTest::newRow("a line break in a number")
        << QStringList{u"--board"_qs, u"1,2,3,4,x\n\u202e,6,7,8,0"_qs} << refuse << ""
        << "pexilo: --board: 'x\\n\\u{202e}' is not a number (plain digits, no sign, no leading zero)";
    // The two dashes and 131000 x make 131002 characters. The first 60 are shown, which are the
    // dashes and 58 x, and the full length follows.
    QTest::newRow("a long value") << QStringList{u"--"_qs + QString(131000, u'x')} << refuse << ""
        << u"pexilo: unknown option '--%1'... (131002 characters) (see pexilo --help)"_qs.arg(
               QString(58, u'x'));
    // Qt ignores most of its options written with '=': refused, naming the form it reads.
    QTest::newRow("-display=")
        << QStringList{u"-display=:64"_qs} << refuse << ""
        << "pexilo: Qt's option '-display=:64' takes its value as the next argument: -display VALUE";
    QTest::newRow("--platform=")
        << QStringList{u"--platform=offscreen"_qs} << refuse << ""
        << "pexilo: Qt's option '--platform=offscreen' takes its value as the next argument: -platform VALUE";
    QTest::newRow("-qwindowgeometry=")
        << QStringList{u"-qwindowgeometry=100x100"_qs} << refuse << ""
        << "pexilo: Qt's option '-qwindowgeometry=100x100' takes its value as the next argument: -qwindowgeometry VALUE";
    // A Qt option without its value: Qt would start without it, or take the next option as
    // its value.
    const QString missingQt =
        u"pexilo: Qt's option '%1' needs a value as the next argument: -%2 VALUE"_qs;
    for (const char *option : {"-display", "-platform", "-style", "-stylesheet", "-geometry",
                               "-qwindowgeometry", "-title", "-name", "--display"}) {
        // The message repeats the option as typed but names the form to use with one dash: in
        // "--display" the last dash is at index 1, so the text from index 2 on, "display", goes
        // after the single dash.
        const QString name = QString::fromLatin1(option);
        QTest::addRow("%s without its value", option)
            << QStringList{name} << refuse << ""
            << missingQt.arg(name, name.mid(name.lastIndexOf(u'-') + 1));
    }
    // A sound board read earlier does not rescue the line: the missing value at the end still
    // refuses it.
    QTest::newRow("-display last, after a board")
        << QStringList{u"--board"_qs, small, u"-display"_qs} << refuse << ""
        << missingQt.arg(u"-display"_qs, u"display"_qs);
    // "--board" must not be swallowed as the display name, or the board after it would turn into a
    // stray argument.
    QTest::newRow("-display before --board")
        << QStringList{u"-display"_qs, u"--board"_qs, small} << refuse << ""
        << missingQt.arg(u"-display"_qs, u"display"_qs);
    QTest::newRow("-style before another Qt option")
        << QStringList{u"-style"_qs, u"-platform"_qs, u"offscreen"_qs} << refuse << ""
        << missingQt.arg(u"-style"_qs, u"style"_qs);
    QTest::newRow("-platform before --")
        << QStringList{u"-platform"_qs, u"--"_qs} << refuse << ""
        << missingQt.arg(u"-platform"_qs, u"platform"_qs);
    // --help and --version win here too: they are not taken for the value.
    QTest::newRow("-display before --help") << QStringList{u"-display"_qs, u"--help"_qs} << help
                                            << "" << "";
    QTest::newRow("-platform before -v") << QStringList{u"-platform"_qs, u"-v"_qs} << version
                                         << "" << "";
    // Values that merely start with a dash are Qt's to read.
    QTest::newRow("a geometry starting with a dash")
        << QStringList{u"-geometry"_qs, u"-0+0"_qs, u"--board"_qs, small} << play << small << "";
    // The same kind of text on its own, "-x", is an unknown option; behind "-title" it is a value
    // and passes.
    QTest::newRow("a title starting with a dash")
        << QStringList{u"-title"_qs, u"-x-"_qs} << play << "" << "";
    // Options that take no value stand alone.
    QTest::newRow("-reverse last") << QStringList{u"-reverse"_qs} << play << "" << "";
    // The first argument after "--" is the one reported, so the message names "--board" and not
    // the numbers behind it.
    QTest::newRow("after --, an option is a stray argument")
        << QStringList{u"--"_qs, u"--board"_qs, small} << refuse << ""
        << "pexilo: unexpected argument '--board' (see pexilo --help)";
    QTest::newRow("a lone dash") << QStringList{u"-"_qs} << refuse << ""
                                 << "pexilo: unexpected argument '-' (see pexilo --help)";
    // The number does not fit 32 bits. It is still plain digits, so it has to be called out of
    // range and quoted as typed, not as an overflowed value or as something that is no number.
    QTest::newRow("too large for any integer")
        << QStringList{u"--board"_qs, u"1,2,3,4,99999999999,6,7,8,0"_qs} << refuse << ""
        << "pexilo: --board: 99999999999 is out of range: 0 to 8 on the 3x3 board";
    QTest::newRow("twice") << QStringList{u"--board"_qs, u"1,2,3,4,5,6,7,7,0"_qs} << refuse << ""
                           << "pexilo: --board: 7 is given twice";
    // Nine numbers from 0 to 8 without a 0 must repeat one of the others, so the check for
    // duplicates also catches a board without an empty cell.
    QTest::newRow("no empty cell: 0 missing, a number twice")
        << QStringList{u"--board"_qs, u"1,2,3,4,5,6,7,8,8"_qs} << refuse << ""
        << "pexilo: --board: 8 is given twice";
    // One pair out of order, 2 before 1, is an odd count. A move on the 3x3 board never changes
    // whether that count is odd or even, and the solved board has zero.
    QTest::newRow("unsolvable, 3x3") << QStringList{u"--board"_qs, u"2,1,3,4,5,6,7,8,0"_qs}
                                     << refuse << ""
                                     << "pexilo: --board: this arrangement can never be solved";
    // The empty cell is at home and a single pair is out of order, which no sequence of moves can
    // undo.
    QTest::newRow("unsolvable, 4x4: 14 and 15 traded")
        << QStringList{u"--board"_qs, u"1,2,3,4,5,6,7,8,9,10,11,12,13,15,14,0"_qs} << refuse << ""
        << "pexilo: --board: this arrangement can never be solved";
    QTest::newRow("missing value") << QStringList{u"--board"_qs} << refuse << ""
                                   << "pexilo: --board needs 9 or 16 numbers separated by commas";
    QTest::newRow("empty value") << QStringList{u"--board="_qs} << refuse << ""
                                 << "pexilo: --board needs 9 or 16 numbers separated by commas";
    // Text starting with a dash is not taken for the numbers. The complaint is about the missing
    // value, not about an unknown option, and the likeness to "--version" does not count.
    QTest::newRow("an option where the value should be")
        << QStringList{u"--board"_qs, u"--version-not"_qs} << refuse << ""
        << "pexilo: --board needs 9 or 16 numbers separated by commas";
    // The second board is sound and equal to the first, yet repeating the option is refused.
    QTest::newRow("board twice") << QStringList{u"--board"_qs, small, u"--board"_qs, small}
                                 << refuse << "" << "pexilo: --board given twice";
    QTest::newRow("unknown option") << QStringList{u"--boards"_qs, small} << refuse << ""
                                    << "pexilo: unknown option '--boards' (see pexilo --help)";
    QTest::newRow("unknown short option") << QStringList{u"-x"_qs} << refuse << ""
                                          << "pexilo: unknown option '-x' (see pexilo --help)";
    QTest::newRow("a bare argument") << QStringList{small} << refuse << ""
                                     << "pexilo: unexpected argument '8,1,3,4,0,2,7,6,5' (see pexilo --help)";
}

void tst_CommandLine::read()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, start);
    QFETCH(QString, message);
    const CommandLine commandLine = readCommandLine(arguments);
    QCOMPARE(int(commandLine.action), action);
    QStringList numbers;
    for (int number : commandLine.start)
        numbers << QString::number(number);
    // An empty list joins to an empty text, so this also checks that a refusal leaves no half-read
    // arrangement behind, for instance after a number given twice.
    QCOMPARE(numbers.join(u','), start);
    QCOMPARE(commandLine.message, message);
}

void tst_CommandLine::layout_data()
{
    QTest::addColumn<QString>("cells");
    // The index of the 0 in the cells, counted row by row from the top left.
    QTest::addColumn<int>("blankPlace");
    QTest::newRow("3x3, empty cell bottom right") << "8,1,3,4,2,5,7,6,0" << 8;
    QTest::newRow("3x3, empty cell in the middle") << "8,1,3,4,0,2,7,6,5" << 4;
    QTest::newRow("3x3, empty cell top left") << "0,8,3,4,1,2,7,6,5" << 0;
    QTest::newRow("4x4") << "13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2" << 6;
    QTest::newRow("4x4, solved") << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,0" << 15;
}

void tst_CommandLine::layout()
{
    QFETCH(QString, cells);
    QFETCH(int, blankPlace);
    // Read by hand: the command line refuses a solved board, which the layout takes all the same.
    ArrangementReading reading;
    for (const QString &item : cells.split(u','))
        reading.cells << item.toInt();
    const int side = reading.cells.size() == 16 ? 4 : 3;
    MemoryBoard memory(side);
    Board &board = *memory.board;
    // Set before the deal so that there is a known text to find afterwards; a deal that wrote a
    // number on the blank would show up below.
    board.tile(board.blankIndex()).setCaption(u"blank"_qs);
    dealArrangement(board, reading.cells);

    // The board is read back in two ways, as text and as a list of numbers, and both have to give
    // what went in.
    QCOMPARE(boardText(board), asBoardText(reading.cells));
    QCOMPARE(arrangementOf(board), reading.cells);
    // As a deal leaves it: the blank hidden on the empty cell, its caption untouched, and
    // every other tile but the one traded with it on the place of its index.
    const Tile &blank = board.tile(board.blankIndex());
    QVERIFY(!blank.isVisible());
    QCOMPARE(board.placeAt(blank.left(), blank.top()), blankPlace);
    QCOMPARE(blank.caption(), u"blank"_qs);
    for (int i = 1; i <= board.numberedCount(); ++i) {
        const Tile &tile = board.tile(i);
        QVERIFY(tile.isVisible());
        const int place = board.placeAt(tile.left(), tile.top());
        // Numbers are laid out through the captions, not by moving tiles about. With the empty
        // cell at place 4 of the 3x3 board, tile 5 would belong there and sits on place 8 instead,
        // while tile 1 is on place 0 and so on. With the empty cell at place 8 no tile is traded.
        QCOMPARE(place, i - 1 == blankPlace ? board.cellCount() - 1 : i - 1);
    }
    QVERIFY(isSolvable(board));
    // Among these rows the solved board is the only one with its empty cell at place 15. An
    // unsolved row with the empty cell there would need a column of its own.
    QCOMPARE(isSolved(board), blankPlace == 15);
}

void tst_CommandLine::layoutKeepsAnyArrangement()
{
    // Random arrangements, solvable or not, come out on the tiles as they went in, and the
    // reading refuses exactly those the board says can never be solved.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int round = 0; round < 200; ++round) {
        const int side = round % 2 == 0 ? 3 : 4;
        QList<int> cells(side * side);
        // Starting from 0 to side * side - 1 gives each number once, so the reading cannot object
        // to the count, the range or a duplicate.
        std::iota(cells.begin(), cells.end(), 0);
        std::shuffle(cells.begin(), cells.end(), random);
        MemoryBoard memory(side);
        dealArrangement(*memory.board, cells);
        QVERIFY2(arrangementOf(*memory.board) == cells, qPrintable(u"seed %1"_qs.arg(seed)));
        QStringList text;
        for (int number : cells)
            text << QString::number(number);
        const ArrangementReading reading = readArrangement(text.join(u','));
        // A solved arrangement is refused as well, but the board counts it as solvable. It is left
        // out here, or a shuffle that happened to land on it would fail the test.
        const bool refused = reading.problem != ArrangementProblem::None
            && reading.problem != ArrangementProblem::Solved;
        // The two must be opposites: refused and unsolvable, or accepted and solvable. Equal
        // values mean that the reading and the board disagree.
        QVERIFY2(refused != isSolvable(*memory.board),
                 qPrintable(u"seed %1: %2"_qs.arg(seed).arg(text.join(u','))));
    }
}

void tst_CommandLine::quotedForTerminal_data()
{
    // An argument's bytes as the program gets them, and how a message shows them.
    QTest::addColumn<QByteArray>("bytes");
    // Includes the single quotes that go around the text.
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("--boards") << "'--boards'";
    QTest::newRow("Chinese, valid UTF-8") << QByteArray("\xe6\x95\xb0\xe5\xad\x97") << u"'数字'"_qs;
    // This takes two QChar units in a QString; both must stay together and unescaped.
    QTest::newRow("a character beyond 16 bits") << QByteArray("\xf0\x9f\x80\x84") << u"'\U0001F004'"_qs;
    QTest::newRow("controls") << QByteArray("a\tb\rc\x01\x7f") << "'a\\tb\\rc\\x01\\x7f'";
    // The backslash is doubled, otherwise a typed backslash and e would look the same as the
    // escape character, which is shown as \e.
    QTest::newRow("a backslash stays readable") << QByteArray("a\\e") << "'a\\\\e'";
    // These bytes are valid UTF-8, so the characters are shown by code point; bytes that cannot be
    // decoded are shown one by one as \x, as in the next rows.
    QTest::newRow("C1 control and a bidi override")
        << QByteArray("\xc2\x9b\xe2\x80\xae") << "'\\u{009b}\\u{202e}'";
    // The byte c3 opens a two-byte sequence, but "(" cannot continue it. Only c3 is escaped and
    // the bracket is kept.
    QTest::newRow("invalid bytes") << QByteArray("x\xff\xc3(") << "'x\\xff\\xc3('";
    // Two bytes that would spell "/" the long way. UTF-8 forbids that, so they stay visible as
    // bytes and do not turn into a slash.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "'\\xc0\\xaf'";
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << "'\\xed\\xa0\\x80'";
    // 59 letters and the escape character make the 60 shown, though \e takes two places on the
    // screen. The total counts the input: 59 + 1 + 40 = 100.
    QTest::newRow("cut at 60 characters, escapes counted as one")
        << QByteArray(59, 'a') + "\x1b" + QByteArray(40, 'b')
        << u"'%1\\e'... (100 characters)"_qs.arg(QString(59, u'a'));
}

void tst_CommandLine::quotedForTerminal()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // The bytes are handed over as a C string, as program arguments are, so a row cannot hold a
    // zero byte in the middle.
    QCOMPARE(quoteForTerminal(argumentText(bytes.constData())), shown);
}

namespace {

// Standard error sent to `fd` while it lives.
struct StandardErrorTo
{
    // The old standard error is duplicated before the descriptor is replaced, as it could not be
    // restored otherwise. `fd` stays the caller's to close.
    explicit StandardErrorTo(int fd) : saved(::dup(STDERR_FILENO))
    {
        // Text still buffered belongs to the old target and has to leave before the switch.
        std::fflush(stderr);
        ::dup2(fd, STDERR_FILENO);
    }
    ~StandardErrorTo()
    {
        // The same in reverse: what was printed meanwhile must reach `fd` before the old target is
        // back.
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    // Owned here: the destructor puts it back and then closes it.
    const int saved;
};

} // namespace

// The line for an exit handler is the same line as the ordinary one, byte for byte; both say
// when it could not be written (a full device).
void tst_CommandLine::terminalLinesBothWays()
{
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    // Kept outside the block so that the checks run after standard error is back in place.
    bool ordinary = false, fromExit = false;
    {
        const StandardErrorTo pipe(ends[1]);
        ordinary = tellTerminal(u"a search did not stop"_qs);
        // Both lines go into the same pipe one after the other. They are 30 bytes each, so they
        // fit in the pipe before anybody reads.
        fromExit = tellTerminalFromExit("a search did not stop");
    }
    ::close(ends[1]);
    QVERIFY(ordinary);
    QVERIFY(fromExit);
    QByteArray written(256, '\0');
    const ssize_t got = ::read(ends[0], written.data(), std::size_t(written.size()));
    ::close(ends[0]);
    // Has to come before the truncation: a failed read gives -1, which is no length.
    QVERIFY(got > 0);
    written.truncate(got);
    QCOMPARE(written, QByteArray("pexilo: a search did not stop\npexilo: a search did not stop\n"));

    // Opening this device for writing works, but each write to it fails as if the disk were full.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        QSKIP("no /dev/full here");
    {
        const StandardErrorTo device(full);
        ordinary = tellTerminal(u"lost"_qs);
        fromExit = tellTerminalFromExit("lost");
    }
    ::close(full);
    QVERIFY(!ordinary);
    QVERIFY(!fromExit);
}

// Runs the tests with a QCoreApplication, so no display or platform plugin is needed.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
