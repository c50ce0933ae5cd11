// SPDX-License-Identifier: MIT
// Draws docs/pexilo.png for the README: the real 4x4 and 3x3 windows side by side.
#include "gamewindow.h"
#include "program.h"
#include "randomsource.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>

// Grabs the program's current window before and after a click on Command3, then saves both on one
// sheet; exits with 2 on wrong usage, 1 when starting or saving fails.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: readme-screenshot OUTPUT.png");
        return 2;
    }
    TimerRandomSource random;
    Program program(false, random);
    if (!program.start())
        return 1;

    QList<QImage> shots;
    shots << program.currentWindow()->grab().toImage();
    program.currentWindow()->Command3->click();
    shots << program.currentWindow()->grab().toImage();

    const int gap = 16;
    // Three gaps across: left, between and right. Widths of 300 and 200 give 548, with the second
    // image starting at 332.
    QImage sheet(shots[0].width() + shots[1].width() + 3 * gap,
                 qMax(shots[0].height(), shots[1].height()) + 2 * gap, QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter painter(&sheet);
    painter.drawImage(gap, gap, shots[0]);
    painter.drawImage(2 * gap + shots[0].width(), gap, shots[1]);
    // Painting must be finished before the sheet is read for saving.
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
