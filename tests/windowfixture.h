// SPDX-License-Identifier: MIT
// Playing a real game window in tests: a program to start, modal boxes and menus to answer,
// and a player's mouse.
#pragma once

#include "boardtext.h"
#include "deal.h"
#include "gamewindow.h"
#include "picturebox.h"
#include "program.h"
#include "randomsource.h"
#include "tilelabel.h"
#include "twips.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

// Raises the game window and waits until it has the keyboard focus, with the focus where the
// window puts it, which keys need; false when the focus never came. Not activation: Qt's Wayland
// plugin never reports it (its wait ends at exposure, a little before the compositor's focus
// arrives). Every suite waits through this one function.
inline bool activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitFor(
        [window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
}

// The game window's caption after that many moves of a deal.
inline QString captionFor(int moves)
{
    return moves == 0 ? QStringLiteral("Pexilo") : QStringLiteral("Pexilo-已走 %1 步").arg(moves);
}

// What assistive technology reads as the object's description.
inline QString descriptionOf(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Description) : QStringLiteral("no interface");
}

// A message box that was shown and answered with OK.
struct ShownMessage
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString windowCaption; // the game window's caption while the box was open
    QWidget *parent = nullptr;
    bool closedByAnswer = false; // the one click or key closed it
};

// Answers every modal message box: records it and clicks OK, or presses Return as a player
// at the keyboard would. Arm it before the action that opens the box; the action returns once
// the box has been answered.
class MessageWatcher : public QObject
{
public:
    enum class Answer { ClickOk, PressReturn };

    explicit MessageWatcher(QWidget *gameWindow = nullptr, Answer answer = Answer::ClickOk)
        : m_gameWindow(gameWindow), m_answer(answer)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QList<ShownMessage> shown;
    // Runs while the box is open, before it is answered.
    std::function<void()> whileOpen;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->isHidden())
            return;
        // On X11 a click can reach a box before it takes input; the box then stays open for
        // the next poll. It is the same showing: click again, record it once.
        if (box == m_answered) {
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            return;
        }
        m_answered = box;
        ShownMessage message{box->windowTitle(), box->text(), box->icon(), {},
                             box->parentWidget()};
        if (m_gameWindow)
            message.windowCaption = m_gameWindow->windowTitle();
        if (whileOpen)
            whileOpen();
        shown << message;
        if (m_answer == Answer::PressReturn)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        shown.last().closedByAnswer = box->isHidden();
        if (m_answer == Answer::PressReturn && !box->isHidden())
            box->close(); // never leave the test inside the box
    }

    QTimer m_timer;
    QWidget *m_gameWindow;
    Answer m_answer;
    QPointer<QMessageBox> m_answered; // the box last recorded, while it exists
};

// Answers the next context menu: records its items and picks one by caption, or dismisses it
// with Escape when the caption is empty.
class MenuWatcher : public QObject
{
public:
    explicit MenuWatcher(QString choice = {}) : m_choice(std::move(choice))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QStringList items;
    QPoint shownAt;
    bool opened = false;

private:
    void poll()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || opened)
            return;
        opened = true;
        m_timer.stop();
        shownAt = menu->pos();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            items << action->text();
            if (action->text() == m_choice)
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    }

    QTimer m_timer;
    QString m_choice;
};

// A started program with its current game window.
struct Game
{
    explicit Game(int side = 4)
    {
        program = std::make_unique<Program>(false, random);
        program->start();
        if (side == 3)
            QTest::mouseClick(window()->Command3, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }
    // Started on an arrangement, as --board starts the program: its side follows.
    explicit Game(const QList<int> &start)
    {
        program = std::make_unique<Program>(false, random);
        program->start(start);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }
    ~Game() { program.reset(); }

    GameWindow *window() const { return program->currentWindow(); }
    Board &board() const { return window()->board(); }

    // The tile carrying a number.
    TileLabel *tileWith(int number) const
    {
        for (int i = 1; i <= board().numberedCount(); ++i) {
            if (window()->Label3(i)->text() == QString::number(number))
                return window()->Label3(i);
        }
        return nullptr;
    }

    // A point of the board surface, in twips from its inner corner, as window pixels.
    QPoint surfacePoint(double xTwips, double yTwips) const
    {
        const PictureBox *surface = window()->Picture1;
        const QPoint inner(Twips::toPixels(xTwips), Twips::toPixels(yTwips));
        return surface->mapTo(window(), surface->contentsRect().topLeft() + inner);
    }

    QPoint cellMiddle(int column, int row) const
    {
        return surfacePoint(column * 840 + 420, row * 840 + 420);
    }

    // A player's drag: press on the tile's middle, move in steps, release at the point (window
    // pixels). The events go through the window as a screen's would, so the pressed tile keeps
    // the mouse until the release.
    void drag(TileLabel *tile, QPoint target, Qt::MouseButton button = Qt::LeftButton) const
    {
        QWindow *handle = window()->windowHandle();
        const QPoint start = tile->mapTo(window(), tile->rect().center());
        QTest::mousePress(handle, button, {}, start);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(handle, start + (target - start) * step / 4);
        QTest::mouseRelease(handle, button, {}, target);
    }

    // The pointer moving over the window with no button held.
    void hover(QPoint at) const { QTest::mouseMove(window()->windowHandle(), at); }

    TimerRandomSource random;
    std::unique_ptr<Program> program;
};
