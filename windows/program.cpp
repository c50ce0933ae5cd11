// SPDX-License-Identifier: MIT
// Start-up and the end of the program.
#include "program.h"

#include "appfacts.h"
#include "fonts.h"
#include "gamewindow.h"
#include "instancelock.h"
#include "language.h"
#include "pictures.h"
#include "randomsource.h"
#include "searchthreads.h"
#include "terminaltext.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>


using namespace Qt::Literals::StringLiterals;

namespace {
// Characters of the lock's explanation shown: two paths and their reasons fit.
constexpr qsizetype lockProblemLength = 400;
} // namespace

Program::Program(bool previousInstance, RandomSource &random)
    : m_previousInstance(previousInstance), m_random(random)
{
}

Program::~Program()
{
    delete m_current;
}

bool Program::start(const QList<int> &arrangement)
{
    auto *window = new GameWindow(arrangement.size() == 9 ? 3 : 4, *this);
    if (!window->load(arrangement)) {
        delete window;
        return false;
    }
    m_current = window;
    window->showCentred();
    return true;
}

void Program::showWindow(int side)
{
    // Only a window that found no running copy at start gets this far, and that fact never
    // changes, so a window loaded later always loads.
    auto *window = new GameWindow(side, *this);
    [[maybe_unused]] const bool loaded = window->load();
    Q_ASSERT(loaded);
    m_current = window;
    window->showCentred();
}

GameWindow *Program::currentWindow() const
{
    return m_current;
}

void Program::end()
{
    QCoreApplication::exit(0);
}

int runPexilo(const QList<int> &arrangement, const LockPlaces &lockPlaces)
{
    // Closing a game window on the way to the other size must not end the program; the
    // windows say themselves when closing one ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("pexilo"));
    // Ties the windows to their launcher (the desktop entry of that name) in the task bar.
    QApplication::setDesktopFileName(QStringLiteral(PEXILO_APP_ID));
    const VersionNumbers version = programVersion();
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(version.major)
                                            .arg(version.minor)
                                            .arg(version.revision));
    QApplication::setWindowIcon(globeIcon());
    Language::install(); // the player's language, or the program's own texts
    setApplicationFontForScript();

    const bool usersOwn = lockPlaces.folder.isEmpty();
    const InstanceLock lock(usersOwn ? InstanceLock::userFolder() : lockPlaces.folder,
                            QStringLiteral("pexilo"),
                            usersOwn ? InstanceLock::fallbackFolder() : lockPlaces.fallback);
    // The game starts all the same; the terminal learns why the lock is elsewhere or nowhere, on
    // one line however the folders from the environment are named.
    if (!lock.problem().isEmpty()) {
        tellTerminal(lineForTerminal(lock.problem(), lockProblemLength));
    }
    TimerRandomSource random;
    Program program(lock.previousInstance(), random);
    if (!program.start(arrangement))
        return 0;
    const int status = QApplication::exec();
    // A window closed on the way to the other size may still wait for its deletion: it goes now,
    // its search stopped with it, as the current window goes with the program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

int leaveProgram(int status)
{
    // The game writes its table cache only from its searches: the windows stopped them as they
    // went, and here they are joined (within a bound), so that no table is cut off mid-write.
    // Settings it only reads; the lock is released. What is left is Qt's own teardown: the
    // window system's connection, which the system closes with the process.
    SearchThreads::stopAll(SearchThreads::exitBound);
    int flushed = std::fflush(stdout);
    if (flushed != 0 && status == 0) {
        tellTerminal(u"cannot write to standard output"_s);
        status = 1;
    }
    std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__)
    return status;
#else
    std::_Exit(status);
#endif
}
