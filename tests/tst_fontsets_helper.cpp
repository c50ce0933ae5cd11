// SPDX-License-Identifier: MIT
// Every window and box of the game in the locale, fonts and scale tst_fontsets gives it: opens
// each as a player does and prints a line "problem|..." for each text that is cut, overlaps
// another or stands outside its window, and for a box's button in another language than its
// text (the expected button is argument 1: "确定"); then "done". With PEXILO_SHOTS_FOLDER set,
// each window and box is also saved there as a picture (game-4.png, box-1.png, contact.png ...),
// to be looked at.
#include "appfacts.h"
#include "clicklabel.h"
#include "fonts.h"
#include "language.h"
#include "tst_contact_fixture.h"
#include "windowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QScreen>
#include <QTextLayout>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList problems;

void problem(const QString &what)
{
    problems << what;
}

// Saves what the widget shows, at the screen's resolution, where PEXILO_SHOTS_FOLDER says.
void shoot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("PEXILO_SHOTS_FOLDER");
    if (!folder.isEmpty() && !widget->grab().save(folder + u'/' + name + u".png"_s))
        problem(u"could not save "_s + name);
}

QString describe(const QWidget *widget)
{
    return widget->objectName() + u" \""_s + widget->property("text").toString() + u'"';
}

// A text drawn whole in its widget: a label's or a button's, one line.
void checkFits(const QWidget *widget, const QString &text, int frame)
{
    const int width = widget->fontMetrics().horizontalAdvance(text);
    if (width + frame > widget->width())
        problem(u"cut: %1, %2 px in %3 px"_s.arg(describe(widget)).arg(width).arg(widget->width()));
    if (widget->fontMetrics().height() > widget->height())
        problem(u"cut in height: %1"_s.arg(describe(widget)));
}

void checkApart(const QList<QWidget *> &widgets, const QWidget *window)
{
    for (qsizetype a = 0; a < widgets.size(); ++a) {
        if (!window->rect().contains(widgets[a]->geometry()))
            problem(u"outside its %6x%7 window: %1 at %2,%3 %4x%5"_s.arg(describe(widgets[a]))
                        .arg(widgets[a]->x()).arg(widgets[a]->y()).arg(widgets[a]->width())
                        .arg(widgets[a]->height()).arg(window->width()).arg(window->height()));
        for (qsizetype b = a + 1; b < widgets.size(); ++b) {
            if (widgets[a]->geometry().intersects(widgets[b]->geometry()))
                problem(u"overlap: %1 | %2"_s.arg(describe(widgets[a]), describe(widgets[b])));
        }
    }
}

void checkGameWindow(GameWindow *window)
{
    shoot(window, u"game-%1"_s.arg(window->board().side()));
    for (QPushButton *button : {window->Command1, window->Command2, window->Command3})
        checkFits(button, button->text(), 8);
    checkFits(window->Label2, window->Label2->text(), 0);
    const QList<QWidget *> texts{window->Command1, window->Command2, window->Command3,
                                 window->Label2};
    checkApart(texts, window);
    // The board surface overhangs the window's bottom by a pixel, as designed: only no text
    // may stand on it.
    for (const QWidget *widget : texts) {
        if (widget->geometry().intersects(window->Picture1->geometry()))
            problem(u"on the board: "_s + describe(widget));
    }
    // A tile's number is drawn from the named face's baseline: its ink, not the face's line
    // height, has to fit.
    for (int i = 1; i <= window->board().numberedCount(); ++i) {
        const TileLabel *tile = window->Label3(i);
        const QRect ink = tile->fontMetrics().tightBoundingRect(tile->text());
        if (ink.width() > tile->width() || ink.height() > tile->height())
            problem(u"tile number cut: "_s + describe(tile));
    }
}

// The box open now: its lines each on one line of the box, whole, the box on the screen, its
// button in the language of its text.
void checkBox(const QString &button)
{
    static int shown = 0;
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) {
        problem(u"no box"_s);
        return;
    }
    // On X11 the box can be active a moment before it is laid out and shown.
    if (!QTest::qWaitForWindowExposed(box))
        problem(u"box not shown: "_s + box->text());
    QCoreApplication::sendPostedEvents();
    shoot(box, u"box-%1"_s.arg(++shown));
    auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
    const QFontMetrics metrics(label->font());
    const QStringList lines = box->text().split(u"\r\n"_s);
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > label->contentsRect().width())
            problem(u"box line wrapped: "_s + line);
    }
    if (label->heightForWidth(label->width()) > label->height())
        problem(u"box text cut: "_s + lines.first());
    if (!box->screen()->availableGeometry().contains(box->frameGeometry()))
        problem(u"box off the screen: "_s + lines.first());
    // The Chinese of the box in a face drawn for the script of the texts.
    QTextLayout layout(box->text().replace(u"\r\n"_s, u" "_s), label->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    static const QRegularExpression han(u"\\p{Han}"_s);
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (family.contains(u"JP"_s) || family.contains(u"KR"_s)
            || (textScript() == u"Hant"
                && !(family.contains(u"TC"_s) || family.contains(u"TW"_s)
                     || family.contains(u"HK"_s)))
            || (textScript() == u"Hans" && (family.contains(u"TC"_s) || family.contains(u"TW"_s)))) {
            if (box->text().contains(han))
                problem(u"box in %1: "_s.arg(family) + lines.first());
        }
    }
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    if (ok->text() != button)
        problem(u"box button \"%1\" beside \"%2\""_s.arg(ok->text(), lines.first()));
    checkFits(ok, ok->text(), 8);
}

// Where a caption's letters are drawn (aligned to the top): a stand-in face's line is taller than
// its letters, and the captions of the contact window stand closer than their lines.
QRect inkOf(const QLabel *label)
{
    const QFontMetrics metrics = label->fontMetrics();
    const QRect tight = metrics.tightBoundingRect(label->text());
    const int baseline = label->y() + metrics.ascent();
    if (!label->wordWrap())
        return {label->x() + tight.x(), baseline + tight.y(), tight.width(), tight.height()};
    const int lines = qMax(1, qRound(double(label->height()) / metrics.lineSpacing()));
    const int bottom = baseline + (lines - 1) * metrics.lineSpacing() + tight.bottom();
    return QRect(QPoint(label->x(), baseline + tight.y()), QPoint(label->x() + label->width(), bottom));
}

void checkContactWindow(FrmAbout *form)
{
    shoot(form, u"contact"_s);
    if (!form->screen()->availableGeometry().contains(form->frameGeometry()))
        problem(u"contact window off the screen"_s);
    QList<QLabel *> labels;
    for (int number = 1; number <= 10; ++number) {
        QLabel *label = ContactFixture::label(form, number);
        labels << label;
        if (!form->rect().contains(label->geometry()))
            problem(u"outside its window: "_s + describe(label));
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                problem(u"cut: "_s + describe(label));
        } else {
            checkFits(label, label->text(), 0);
        }
    }
    for (qsizetype a = 0; a < labels.size(); ++a) {
        for (qsizetype b = a + 1; b < labels.size(); ++b) {
            if (inkOf(labels[a]).intersects(inkOf(labels[b])))
                problem(u"overlap: %1 | %2"_s.arg(describe(labels[a]), describe(labels[b])));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString button = argc > 1 ? QString::fromUtf8(argv[1]) : u"OK"_s;
    // As the program starts.
    Language::install();
    setApplicationFontForScript();

    {
        // Another copy running: its box, before any window.
        TimerRandomSource random;
        Program second(true, random);
        MessageWatcher messages;
        messages.whileOpen = [&] { checkBox(button); };
        second.start();
        if (messages.shown.size() != 1) {
            problem(u"no box for a second copy"_s);
        } else {
            // Titled with the executable's name by the program's own texts, as it always was,
            // and with the program's name in a translation.
            const QString title = messages.shown.first().title;
            if (title != (textScript() == u"Hans" ? executableName() : u"Pexilo"_s))
                problem(u"a second copy's box titled "_s + title);
        }
    }
    {
        Game game(QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15});
        GameWindow *window = game.window();
        if (!activate(window))
            problem(u"no focus"_s);
        checkGameWindow(window);

        MessageWatcher messages(window);
        messages.whileOpen = [&] { checkBox(button); };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        for (QAction *item : {window->mnuaboutexplain, window->mnuaboutgame}) {
            MenuWatcher menu(item->text());
            TileLabel *tile = window->Label3(2);
            game.drag(tile, tile->mapTo(window, tile->rect().center()), Qt::RightButton);
        }
        // The last move: the win box, once the focus is back from the boxes.
        if (!activate(window))
            problem(u"no focus after the boxes"_s);
        QTest::keyClick(window, Qt::Key_Left);
        if (!QTest::qWaitFor([&] { return messages.shown.size() == 4; }))
            problem(u"%1 boxes shown of 4"_s.arg(messages.shown.size()));

        ContactFixture::whileOpen(window, checkContactWindow);

        QTest::mouseClick(window->Command3, Qt::LeftButton);
        if (!QTest::qWaitForWindowExposed(game.window()))
            problem(u"the 3x3 window was not shown"_s);
        checkGameWindow(game.window());
    }
    for (const QString &line : std::as_const(problems))
        std::printf("problem|%s\n", qPrintable(line));
    std::printf("done\n");
    return std::fflush(stdout) == 0 ? 0 : 4;
}
