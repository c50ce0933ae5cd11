// SPDX-License-Identifier: MIT
// Opening the display: where there is none, one line and exit status 1 instead of Qt's abort.
#pragma once

// Lives on the stack around the construction of the QApplication. Where Qt's platform plugin
// cannot start (no display set, or a display that does not answer), Qt itself ends with a
// fatal message that advises reinstalling, and aborts with a core file. While the guard lives,
// that fatal message prints one line naming the display that could not be opened and ends the
// process with status 1 instead. The platform plugins' warnings are held back meanwhile (they
// would only repeat the failure) and passed on when the guard goes, if the display opened;
// every other message goes on as before. Costs one function pointer swap at start-up.
class DisplayGuard
{
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;
};
