// SPDX-License-Identifier: MIT
// Arrangements written as numbers: read from the command line, and the board as it stands.
#pragma once

#include "board.h"

#include <QList>
#include <QString>

// An arrangement is a list of N*N numbers in reading order (place 0 first), 0 on the empty
// cell: "13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2".

enum class ArrangementProblem {
    None,
    Count,      // neither 9 nor 16 numbers
    NotANumber, // an item that is not plain decimal digits, or has a sign or a leading zero
    OutOfRange, // a number above M
    Twice,      // a number given more than once
    Unsolvable, // an arrangement no sliding can bring into order
    Solved,     // the numbers already stand in order: nothing to play
};

struct ArrangementReading
{
    QList<int> cells; // the arrangement, when problem is None
    ArrangementProblem problem = ArrangementProblem::None;
    QString item;     // the offending item as written, spaces trimmed
    int count = 0;    // how many items were written
};

// Reads comma-separated numbers; spaces around an item are allowed. A number is written in
// decimal digits alone, without a sign, and without a leading zero unless it is 0 itself: one way
// to write each, so that "-0", "+5" and "05" are refused rather than guessed at. The first problem found,
// in the order of the enum, is the one reported.
ArrangementReading readArrangement(const QString &text);

// The board as it stands, 0 on the empty cell; empty when the numbered tiles do not stand one
// to a cell with a number each.
QList<int> arrangementOf(const Board &board);
