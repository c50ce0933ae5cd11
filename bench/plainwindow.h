// SPDX-License-Identifier: MIT
// The yardstick for Pexilo's figures: a plain Qt Widgets window as large as the 4x4 game window,
// with as many controls (one label, three buttons, sixteen tile labels) and Qt's defaults for
// everything else: no fonts of its own, no pictures, no icon, no single-instance lock.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>

class PlainWindow : public QWidget
{
public:
    static constexpr int tilePitch = 56;

    PlainWindow()
    {
        using namespace Qt::Literals::StringLiterals;
        setWindowTitle(u"Pexilo"_s);
        setFixedSize(369, 224);
        board = new QFrame(this);
        board->setFrameShape(QFrame::Box);
        board->setGeometry(0, 0, 4 * tilePitch + 3, 4 * tilePitch + 3);
        for (int i = 0; i < 16; ++i) {
            auto *tile = new QLabel(QString::number(i + 1), board);
            tile->setFrameShape(QFrame::Box);
            tile->setAlignment(Qt::AlignCenter);
            tile->setGeometry(1 + (i % 4) * tilePitch, 1 + (i / 4) * tilePitch, 57, 57);
            tiles[i] = tile;
        }
        tiles[15]->hide();
        const QString captions[] = {u"4X4 布局"_s, u"3X3 布局"_s, u"退  出"_s};
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new QPushButton(captions[i], this);
            buttons[i]->setGeometry(248, 96 + 40 * i, 97, 33);
        }
        link = new QLabel(u"作者信息"_s, this);
        link->move(256, 40);
    }

    QFrame *board;
    std::array<QLabel *, 16> tiles{};
    std::array<QPushButton *, 3> buttons{};
    QLabel *link;
};
