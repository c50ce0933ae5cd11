// SPDX-License-Identifier: MIT
// The running program: which game window is open, switching sizes, and the end.
#pragma once

#include <QPointer>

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

    // Loads and shows the 4x4 window. False when the program must end instead: another copy is
    // running and the player has been told so.
    bool start();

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

// The whole program on an existing QApplication: the single-instance lock in the user's runtime
// folder, the first window and the event loop. Returns the exit code.
int runPexilo();
