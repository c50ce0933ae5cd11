// SPDX-License-Identifier: MIT
// Opening the window system: where it cannot be opened, one line and exit status 1 instead of
// Qt's abort.
#pragma once

// Lives on the stack around the construction of the QApplication. Where no platform plugin can
// start (no X display set or answering, no Wayland compositor at the socket named, a plugin that
// is missing or fails), Qt itself prints a line or two per plugin tried, then a fatal message
// that advises reinstalling, and aborts with a core file. While the guard lives, that fatal
// message prints instead one line naming what was asked for (the display or the socket, and the
// variable or option it came from) and ends the process with status 1. Every other message of
// Qt's and of the Wayland client library is held back meanwhile: on such a failure they would
// only repeat it; when a window system did start, the ones that are no failure of a plugin tried
// on the way are passed on when the guard goes, each on one line, escaped and cut. Costs a
// function pointer swap (two where the Wayland client library is installed) at start-up.
class DisplayGuard
{
public:
    // The command line the QApplication reads: its -platform and -display options.
    DisplayGuard(int argc, char **argv);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;
};
