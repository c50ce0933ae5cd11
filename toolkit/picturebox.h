// SPDX-License-Identifier: MIT
// The board surface: a flat-bordered container that receives dropped tiles.
#pragma once

#include <QFrame>

class TileLabel;

class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent);

    // Sets the outer size, border included, in twips.
    void setTwipSize(double width, double height);

Q_SIGNALS:
    // A tile dragged and released over the surface's uncovered part. x and y are twips from the
    // surface's inner top-left corner; on the border line they fall outside the inner area.
    void dragDrop(TileLabel *source, float x, float y);
};
