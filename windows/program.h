// SPDX-License-Identifier: MIT
// The running program: which game window is open, switching sizes, and the end.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class GameWindow;
class RandomSource;

class Program
{
public:
    // previousInstance: whether another copy was already running when this one started; it
    // stays the same for the whole run.
    Program(bool previousInstance, RandomSource &random);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Loads and shows the 4x4 window, or the window that fits the arrangement given: 16 numbers
    // for the 4x4 board, 9 for the 3x3 board, reading order, 0 on the empty cell, solvable. The
    // arrangement stands in for the first deal only. False when the program must end instead:
    // another copy is running and the player has been told so.
    bool start(const QList<int> &arrangement = {});

    // Shows the game window of the given side, freshly loaded and dealt.
    void showWindow(int side);
    // Ends the program at once, whatever windows are open.
    void end();

    GameWindow *currentWindow() const;
    bool previousInstance() const { return m_previousInstance; }
    RandomSource &random() const { return m_random; }

private:
    bool m_previousInstance;
    RandomSource &m_random;
    QPointer<GameWindow> m_current;
};

// Where the single-instance lock is taken: the folder, and the one to use where it cannot hold
// the lock. Empty: the user's own places (InstanceLock::userFolder() and fallbackFolder()).
// Tests give folders of their own.
struct LockPlaces
{
    QString folder;
    QString fallback;
};

// The whole program on an existing QApplication: the single-instance lock, the first window (on
// the arrangement given, as for start()) and the event loop. Returns the exit code once the
// windows are gone (their searches stopped with them) and the lock is released.
int runPexilo(const QList<int> &arrangement = {}, const LockPlaces &lockPlaces = {});

// Ends the process with the status runPexilo() returned, at once: standard output and error
// flushed, without the QApplication's teardown. Nothing of the game's is left to do by then, and
// Qt's Wayland plugin can hang for good in its teardown (it waits for an event thread that
// waits for the compositor), which would leave a copy running with no window. main() returns
// what it returns: in builds with AddressSanitizer it does return, with the status, so that the
// program ends through Qt's teardown and LeakSanitizer sees everything freed that should be (the
// sanitized tests run offscreen, where the teardown does not hang).
int leaveProgram(int status);
