// SPDX-License-Identifier: MIT
// A push button whose drawing is shared by every window that shows one like it.
#pragma once

#include <QPushButton>

// The style keeps a button's picture in Qt's pixmap cache under its palette's identity, and every
// new window gives its buttons a palette of a new identity, equal as it may be to the last
// window's. Each size switch would leave its buttons' pictures in the cache, kilobytes a switch
// that nothing ever reads again. This button draws with the first palette of equal colours seen,
// so buttons that look alike share their cached pictures across windows.
class CommandButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void initStyleOption(QStyleOptionButton *option) const override;
};
