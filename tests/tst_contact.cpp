// SPDX-License-Identifier: MIT
// The contact window: layout, picture, links, pointers, closing and modality.
#include "tst_contact_fixture.h"

#include "appfacts.h"
#include "contactdetails.h"
#include "frmabout.h"
#include "pictures.h"
#include "shell.h"

#include <QCursor>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using ContactFixture::label;
using ContactFixture::whileOpen;

namespace {

// Drives the contact window with Qt Test and checks its looks, its reactions and its hold on the
// rest of the program. The window tests hand a lambda to whileOpen, which runs it from a zero
// timer while showContactWindow is still blocking, then closes the window with a click on the
// picture. Before each row init installs an opener that records into m_calls, so a link click is
// only noted down; cleanup removes it and demands that no window is left. A failed QVERIFY or
// QCOMPARE inside a lambda leaves just that lambda, so results needed afterwards are carried out
// in local variables.
struct ShellCall
{
    // Only compared by address; the window it points to is gone once whileOpen returns.
    QWidget *owner;
    QString operation;
    QString target;
};

// Together with inertLabels this covers 1 to 10 without repeats. A label that gains or loses its
// link has to change lists, and linkClickOpensTarget_data needs a row for each number here.
constexpr int linkLabels[] = {1, 2, 3, 6, 7, 9, 10};
constexpr int inertLabels[] = {4, 5, 8};

// A stand-in game window: something the contact window must keep from taking input.
class OwnerWindow : public QWidget
{
public:
    OwnerWindow()
    {
        // Gives the owner an icon of its own, so that windowShape can tell whether the contact
        // window picks it up.
        setWindowIcon(globeIcon());
        // centredOnScreen relies on this corner: a window centred over the owner would have its
        // middle near (30, 20).
        setGeometry(0, 0, 60, 40);
        button = new QPushButton(u"x"_s, this);
        button->setGeometry(5, 5, 50, 30);
    }

    // A click delivered the way the window system delivers it, so that modality applies.
    void clickButton()
    {
        // The button's own centre is (24, 14); its offset of (5, 5) makes that (29, 19) in window
        // coordinates, which is what the window handle expects.
        const QPoint centre = button->mapTo(this, button->rect().center());
        // A click sent straight to the button widget would bypass the modal check and arrive even
        // when blocked. The handle exists only after the window has been shown.
        QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, centre);
    }

    // Owned by the window as its child; public so that a test can spy on its clicks.
    QPushButton *button;
};

} // namespace

class tst_Contact : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before and cleanup after every test function, once per data row where
    // there are rows.
    void init();
    void cleanup();

    // The _data suffix ties a slot to the test of the same name: it supplies the rows and is not
    // run as a test itself.
    void versionText_data();
    void versionText();
    void versionLineAfterOpening();
    void layout_data();
    void layout();
    void captionsKeepApart();
    void windowShape();
    void pictureDrawnUnscaled();
    void centredOnScreen();
    void modalOverTheGame_data();
    void modalOverTheGame();
    void linkClickOpensTarget_data();
    void linkClickOpensTarget();
    void inertLabelsDoNothing();
    void messengerFailuresAreSwallowed();
    void keysLeaveItOpen();
    void pictureClickClosesAndNextOpeningStartsAfresh();
    void handPointerAfterMoving();

private:
    // One entry per opener call, oldest first; emptied by init, so its size counts the calls of
    // the current row.
    QList<ShellCall> m_calls;
};

void tst_Contact::init()
{
    m_calls.clear();
    // The lambda holds this, so it must not outlive the test object; cleanup takes it out again.
    setShellOpener([this](QWidget *owner, const QString &operation, const QString &target) {
        m_calls.append({owner, operation, target});
    });
}

void tst_Contact::cleanup()
{
    // Also drops the opener of messengerFailuresAreSwallowed, which refers to a local variable of
    // that test.
    setShellOpener({});
    // Catches a window that was hidden but never deleted, which a visibility check would miss.
    QVERIFY(!ContactFixture::anyWindowLeft());
}

void tst_Contact::versionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("padded");   // the contact window's
    QTest::addColumn<QString>("asTheyAre"); // the game window's version box

    // Padding sets a minimum width of two digits for the minor number and four for the revision: 1
    // becomes 01 and 269 becomes 0269. Longer numbers are not cut.
    QTest::newRow("this build") << 2 << 1 << 269 << u"2.01.0269"_s << u"2.1.269"_s;
    QTest::newRow("two-digit minor") << 2 << 12 << 269 << u"2.12.0269"_s << u"2.12.269"_s;
    QTest::newRow("three-digit minor kept whole")
        << 2 << 123 << 269 << u"2.123.0269"_s << u"2.123.269"_s;
    QTest::newRow("revision 0") << 2 << 1 << 0 << u"2.01.0000"_s << u"2.1.0"_s;
    QTest::newRow("five-digit revision kept whole")
        << 2 << 1 << 12345 << u"2.01.12345"_s << u"2.1.12345"_s;
    QTest::newRow("two-digit major not padded") << 10 << 1 << 269 << u"10.01.0269"_s
                                                << u"10.1.269"_s;
    QTest::newRow("all zero") << 0 << 0 << 0 << u"0.00.0000"_s << u"0.0.0"_s;
}

void tst_Contact::versionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, padded);
    QFETCH(QString, asTheyAre);
    const VersionNumbers version{major, minor, revision};
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::versionText(version, VersionDigits::Padded), padded);
    QCOMPARE(::versionText(version, VersionDigits::AsTheyAre), asTheyAre);
}

void tst_Contact::versionLineAfterOpening()
{
    const VersionNumbers version = programVersion();
    // Built from the program's own numbers, so a new version does not break this test; the padding
    // itself is checked by versionText.
    const QString expected = u"版本："_s + ::versionText(version, VersionDigits::Padded);
    whileOpen(nullptr, [&](FrmAbout *form) {
        QLabel *line = label(form, 4);
        QCOMPARE(line->text(), expected);
        // Grown to the right to hold the whole line.
        QCOMPARE(line->pos(), QPoint(296, 576));
        QVERIFY(line->width() >= line->sizeHint().width());
    });
}

void tst_Contact::layout_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");

    const QColor yellow(255, 255, 0);
    QTest::newRow("Label1") << 1 << QPoint(48, 96) << 19 << true << yellow;
    QTest::newRow("Label2") << 2 << QPoint(352, 95) << 20 << true << yellow;
    QTest::newRow("Label3") << 3 << QPoint(208, 56) << 19 << false << QColor(0, 255, 255);
    QTest::newRow("Label4") << 4 << QPoint(296, 576) << 19 << false << yellow;
    QTest::newRow("Label5") << 5 << QPoint(464, 56) << 19 << true << yellow;
    QTest::newRow("Label6") << 6 << QPoint(48, 120) << 19 << false << yellow;
    QTest::newRow("Label7") << 7 << QPoint(48, 184) << 19 << true << yellow;
    QTest::newRow("Label8") << 8 << QPoint(48, 56) << 19 << true << yellow;
    QTest::newRow("Label9") << 9 << QPoint(192, 96) << 19 << true << yellow;
    QTest::newRow("Label10") << 10 << QPoint(48, 213) << 19 << true << yellow;
}

void tst_Contact::layout()
{
    QFETCH(int, number);
    QFETCH(QPoint, position);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);

    whileOpen(nullptr, [&](FrmAbout *form) {
        QLabel *caption = label(form, number);
        // findChild gives null for an unknown name; this leaves the lambda before the pointer is
        // used.
        QVERIFY(caption);
        QCOMPARE(caption->pos(), position);
        QCOMPARE(caption->font().pixelSize(), pixelSize);
        QCOMPARE(caption->font().bold(), bold);
        QVERIFY(!caption->font().italic());
        QVERIFY(!caption->font().underline());
        QCOMPARE(caption->palette().color(QPalette::WindowText), colour);
        QVERIFY(!caption->autoFillBackground());
        // The alignment also carries vertical flags, which are masked out so that only the
        // horizontal part is compared.
        QCOMPARE(caption->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

        if (number == 6) {
            // Keeps its width and wraps within it, one whole line under another.
            QVERIFY(caption->wordWrap());
            QCOMPARE(caption->width(), 545);
            // Asked of the label because the number of lines depends on the font in use.
            QCOMPARE(caption->height(), caption->heightForWidth(545));
            // Proves that the text really wraps: a single line would satisfy the height check
            // above as well.
            QVERIFY(caption->height() >= 2 * caption->fontMetrics().height());
        } else {
            // As wide as its text, one line high.
            QVERIFY(!caption->wordWrap());
            QCOMPARE(caption->size(), caption->sizeHint());
        }
    });
}

// The positions are fixed; a caption that grows too long runs into its neighbour or off the
// window.
void tst_Contact::captionsKeepApart()
{
    whileOpen(nullptr, [](FrmAbout *form) {
        for (int a = 1; a <= 10; ++a) {
            const QRect rectA = label(form, a)->geometry();
            QVERIFY2(form->rect().contains(rectA), qPrintable(u"Label%1"_s.arg(a)));
            // Starting after a visits each pair once, 45 in all.
            for (int b = a + 1; b <= 10; ++b) {
                const QRect rectB = label(form, b)->geometry();
                // Captions may touch: a rectangle ending at x 9 and one starting at x 10 do not
                // intersect.
                QVERIFY2(!rectA.intersects(rectB),
                         qPrintable(u"Label%1 and Label%2 overlap"_s.arg(a).arg(b)));
            }
        }
    });
}

void tst_Contact::windowShape()
{
    OwnerWindow owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    whileOpen(&owner, [](FrmAbout *form) {
        QCOMPARE(form->size(), QSize(635, 635));
        // Equal limits mean that the window cannot be resized.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        // The two differ as soon as the window system adds a title bar or border.
        QCOMPARE(form->frameGeometry(), form->geometry());
        QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        // Tool windows stay off the taskbar.
        QCOMPARE(form->windowType(), Qt::Tool);
        QCOMPARE(form->windowTitle(), u"设置磁盘图片"_s);
        // Not the owner's globe.
        QVERIFY(form->windowIcon().isNull());
    });
}

void tst_Contact::pictureDrawnUnscaled()
{
    const QImage picture = contactBackground().toImage();
    QCOMPARE(picture.size(), QSize(640, 640));

    whileOpen(nullptr, [&](FrmAbout *form) {
        const QImage shown = form->grab().toImage();
        // Holds at a device pixel ratio of 1, since a grab is measured in device pixels. Drawn
        // unscaled, the 640 pixel picture loses its last 5 columns and rows.
        QCOMPARE(shown.size(), QSize(635, 635));
        // The gold frame, and the last column and row in the window: a picture squeezed into
        // the window would bring its shadow in there.
        const QList<QPoint> points = {{5, 300}, {300, 5}, {634, 300}, {300, 634}, {634, 634},
                                      {0, 0}, {ContactFixture::picturePoint()}};
        for (const QPoint &point : points)
            QCOMPARE(QColor(shown.pixel(point)), QColor(picture.pixel(point)));
        // The labels have no background of their own.
        for (int number = 1; number <= 10; ++number) {
            // The bottom right of a QRect is its last pixel inside, so the sample is taken behind
            // the label and not beside it.
            const QPoint corner = label(form, number)->geometry().bottomRight();
            QVERIFY2(shown.pixel(corner) == picture.pixel(corner),
                     qPrintable(u"behind Label%1"_s.arg(number)));
        }
    });
}

void tst_Contact::centredOnScreen()
{
    if (QGuiApplication::platformName() == u"wayland"_s)
        QSKIP("on Wayland the compositor places windows, a client cannot");
    // The owner sits in a corner, so that a window centred over it would be off-centre.
    OwnerWindow owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    whileOpen(&owner, [&](FrmAbout *form) {
        const QPoint screenCentre = owner.screen()->availableGeometry().center();
        // One pixel of slack, both axes together, for rounding: 635 is odd and cannot sit exactly
        // in the middle of an even extent.
        QVERIFY((form->geometry().center() - screenCentre).manhattanLength() <= 1);
    });
}

void tst_Contact::modalOverTheGame_data()
{
    QTest::addColumn<bool>("passOwner");
    QTest::newRow("4x4 window, passes itself") << true;
    QTest::newRow("3x3 window, passes none") << false;
}

void tst_Contact::modalOverTheGame()
{
    QFETCH(bool, passOwner);
    OwnerWindow game;
    game.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game));
    QSignalSpy pressed(game.button, &QPushButton::clicked);

    // Without an owner the window must still block the game, so modality may not depend on the
    // parent.
    whileOpen(passOwner ? &game : nullptr, [&](FrmAbout *form) {
        QCOMPARE(form->windowModality(), Qt::ApplicationModal);
        QCOMPARE(QApplication::activeModalWidget(), form);
        game.clickButton();
        QCOMPARE(pressed.count(), 0);
        QVERIFY(form->isVisible());
    });
    // A failure inside the lambda does not end this function, so stop here before clicking again.
    QVERIFY(!QTest::currentTestFailed());

    // The same click goes through once the window is gone.
    game.clickButton();
    // Also shows that the click does hit the button, without which the count of 0 above would
    // prove nothing.
    QCOMPARE(pressed.count(), 1);
}

void tst_Contact::linkClickOpensTarget_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("target");

    using namespace ContactDetails;
    // Spells the chat address out instead of calling messengerLink, so that a mistake there cannot
    // hide in the expected value.
    const auto chat = [](const QString &account) {
        return u"tencent://message/?uin="_s + account + u"&Site="_s + messengerSite()
            + u"&Menu=yes"_s;
    };
    QTest::newRow("Label1, programming account") << 1 << chat(programmingAccount());
    QTest::newRow("Label2, mail") << 2 << u"mailto:"_s + mailAddress();
    // The list counts from 0 and the labels from 1, so Label3 is entry 2.
    QTest::newRow("Label3, introduction") << 3 << labels()[2].link;
    QTest::newRow("Label6, shop") << 6 << labels()[5].link;
    QTest::newRow("Label7, microblog") << 7 << labels()[6].link;
    QTest::newRow("Label9, design account") << 9 << chat(designAccount());
    QTest::newRow("Label10, personal space") << 10 << labels()[9].link;
}

void tst_Contact::linkClickOpensTarget()
{
    QFETCH(int, number);
    QFETCH(QString, target);

    // Every web address is one a browser can take.
    if (target.startsWith(u"http"))
        QVERIFY(QUrl(target, QUrl::StrictMode).isValid());

    whileOpen(nullptr, [&](FrmAbout *form) {
        // The second round shows that a link still works after its first use and that each click
        // makes exactly one call.
        for (int round = 1; round <= 2; ++round) {
            QTest::mouseClick(label(form, number), Qt::LeftButton);
            QCOMPARE(m_calls.size(), round);
            // The contact window passes itself as owner, even though it was opened with none.
            QCOMPARE(m_calls.last().owner, form);
            QCOMPARE(m_calls.last().operation, u"open"_s);
            QCOMPARE(m_calls.last().target, target);
            QVERIFY(form->isVisible());
        }
    });
}

void tst_Contact::inertLabelsDoNothing()
{
    whileOpen(nullptr, [&](FrmAbout *form) {
        for (int number : inertLabels) {
            QTest::mouseClick(label(form, number), Qt::LeftButton);
            QVERIFY2(form->isVisible(), qPrintable(u"Label%1 closed the window"_s.arg(number)));
        }
        QVERIFY(m_calls.isEmpty());
    });
}

void tst_Contact::messengerFailuresAreSwallowed()
{
    int attempts = 0;
    // Replaces the recording opener from init. Labels 1 and 9 are the two chat links.
    setShellOpener([&attempts](QWidget *, const QString &, const QString &) {
        ++attempts;
        throw std::runtime_error("no messenger");
    });

    whileOpen(nullptr, [&](FrmAbout *form) {
        QTest::mouseClick(label(form, 1), Qt::LeftButton);
        QTest::mouseClick(label(form, 9), Qt::LeftButton);
        // Shows that both clicks reached the throwing opener, so the first failure did not disable
        // the second link.
        QCOMPARE(attempts, 2);
        QVERIFY(form->isVisible());
    });
}

void tst_Contact::keysLeaveItOpen()
{
    // Starts as false so that a check that stops early cannot pass. The result must be taken
    // inside the lambda, because whileOpen closes a window that is still open.
    bool closedByEscape = false;
    whileOpen(nullptr, [&](FrmAbout *form) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QTest::keyClick(form, key);
            QVERIFY(form->isVisible());
        }
        // Escape with a modifier is not the player's way out; Escape alone is.
        QTest::keyClick(form, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(form->isVisible());
        QTest::keyClick(form, Qt::Key_Escape);
        closedByEscape = !form->isVisible();
    });
    QVERIFY(closedByEscape);
}

void tst_Contact::pictureClickClosesAndNextOpeningStartsAfresh()
{
    bool closedByClick = false;
    whileOpen(nullptr, [&](FrmAbout *form) {
        // A press on the picture that is released on a label is no click.
        QTest::mousePress(form, Qt::LeftButton, {}, ContactFixture::picturePoint());
        QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(700, 400));
        QVERIFY(form->isVisible());
        // Nor is a right click.
        QTest::mouseClick(form, Qt::RightButton, {}, ContactFixture::picturePoint());
        QVERIFY(form->isVisible());

        // Leaves two traces, a pointer set on Label1 and a changed text on Label4, which a reused
        // window would still show at the next opening.
        QTest::mouseMove(label(form, 1));
        label(form, 4)->setText(u"changed"_s);
        ContactFixture::clickPicture(form);
        closedByClick = !form->isVisible();
    });
    QVERIFY(closedByClick);
    QVERIFY(!ContactFixture::anyWindowLeft());

    whileOpen(nullptr, [](FrmAbout *form) {
        QVERIFY(label(form, 4)->text().startsWith(u"版本："));
        // The attribute tells whether the label has a pointer of its own; the shape alone could be
        // inherited from the window.
        QVERIFY(!label(form, 1)->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(label(form, 1)->cursor().shape(), Qt::ArrowCursor);
    });
}

void tst_Contact::handPointerAfterMoving()
{
    if (QGuiApplication::platformName() == u"wayland"_s)
        QSKIP("on Wayland a client cannot move the pointer");
    whileOpen(nullptr, [](FrmAbout *form) {
        for (int number = 1; number <= 10; ++number)
            QCOMPARE(label(form, number)->cursor().shape(), Qt::ArrowCursor);

        for (int number = 1; number <= 10; ++number) {
            QLabel *caption = label(form, number);
            // Two positions, near the left edge and then the centre, so that the pointer travels
            // within the label and does not merely arrive.
            QTest::mouseMove(caption, QPoint(2, caption->height() / 2));
            QTest::mouseMove(caption);
        }
        // Leaving a label undoes nothing.
        QTest::mouseMove(form, ContactFixture::picturePoint());

        // Checked after all the moves, so the hand must have stayed on labels the pointer left
        // long ago.
        for (int number : linkLabels) {
            const QCursor cursor = label(form, number)->cursor();
            const QString which = u"Label%1"_s.arg(number);
            // Qt reports this shape for a pointer made from a pixmap.
            QVERIFY2(cursor.shape() == Qt::BitmapCursor, qPrintable(which));
            QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
            // The middle of the 32 by 32 picture.
            QCOMPARE(cursor.hotSpot(), QPoint(16, 16));
        }
        for (int number : inertLabels) {
            QLabel *caption = label(form, number);
            QVERIFY(!caption->testAttribute(Qt::WA_SetCursor));
            QCOMPARE(caption->cursor().shape(), Qt::ArrowCursor);
        }
        // A hand set on the window itself would be inherited by the labels without a pointer of
        // their own.
        QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    });
}

// Creates the QApplication the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Contact)
#include "tst_contact.moc"
