// SPDX-License-Identifier: MIT
// Linked into every test program and helper of the sanitized build, never into the game.
//
// On Wayland, Qt's first window sets up its EGL integration, which loads Mesa's driver, and on
// some processors (AMD's) the driver keeps a block for good: the masks of the processors that
// share each level-3 cache, found once. A test program ends through QApplication's destructor,
// which unloads the driver (the game ends without that teardown); the leak check at exit then
// finds the block with nothing left to name it by, the driver's frames gone, so no suppression
// can match it. Here the integration is set up as the application starts, with the leak check
// blind to what that allocates on this thread; everything else stays checked.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>

#include <sanitizer/lsan_interface.h>

namespace {

void setUpEglUnchecked()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || QGuiApplication::platformName() != u"wayland")
        return;
    const __lsan::ScopedDisabler uncheckedHere;
    // Qt 6.4's Wayland platform sets the integration up to answer this.
    QOpenGLContext::supportsThreadedOpenGL();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(setUpEglUnchecked)
