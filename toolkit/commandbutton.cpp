// SPDX-License-Identifier: MIT
// Push buttons sharing their drawing.
#include "commandbutton.h"

#include <QList>
#include <QPalette>
#include <QStyleOptionButton>

namespace {

// The palette equal to this one that buttons draw with. A handful at most: one for each set of
// colours the buttons have ever had.
QPalette sharedPalette(const QPalette &palette)
{
    static QList<QPalette> seen;
    for (const QPalette &known : std::as_const(seen)) {
        if (known == palette)
            return known;
    }
    seen << palette;
    return palette;
}

} // namespace

void CommandButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    option->palette = sharedPalette(option->palette);
}
