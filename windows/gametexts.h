// SPDX-License-Identifier: MIT
// Everything of the game window that the player reads, and the design in which the two board
// sizes differ. The window itself holds no text.
#pragma once

#include <QColor>
#include <QString>

namespace GameTexts {

// The caption: the design's at a deal, and the count once a move has been made.
QString designCaption();
QString countCaption(int moves);

QString runningText(); // another copy of the game is running
QString runningTitle(); // its title
QString winText();
QString winTitle();
QString rulesText();
QString rulesTitle();
// The version box: the credits line, a blank line and the version, "版本 1.2.3".
QString versionBoxText();
QString versionTitle();
QString keysText(); // F1
QString keysTitle();

QString linkCaption();
QString menuCaption();
QString explainCaption();
QString aboutCaption();
QString quitCaption();

// Assistive technology: the board surface's name, and its description: where the empty cell
// is (row and column from 1), after a move the player did not point at, which tile moved.
QString boardName();
QString emptyCellText(int row, int column);
QString movedTileText(const QString &tile, int row, int column);

} // namespace GameTexts

// Everything in which the two board sizes differ; twips.
struct Design
{
    int clientWidth;
    int clientHeight;
    double tilePoints;
    int buttonLeft;
    int command1Top;
    int command3Top;
    int command2Top;
    QString ownSize;   // Command1: a new deal of this size
    QString otherSize; // Command3: the other size
    int linkLeft;
    int linkTop;
};

// Form1's design for side 4, Form3's for side 3, with its texts in the player's language.
Design designFor(int side);

namespace GameColours {
inline constexpr QColor teal(0, 64, 64);
inline constexpr QColor green(0, 255, 0);
inline constexpr QColor red(255, 0, 0);
} // namespace GameColours
