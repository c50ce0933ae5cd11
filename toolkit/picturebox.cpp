// SPDX-License-Identifier: MIT
// The board surface.
#include "picturebox.h"

#include "twips.h"

// Gives the surface a one-pixel flat border and sizes it from twips.
PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setTwipSize(double width, double height)
{
    // Each side rounds separately: 1000 twips become 67 pixels.
    resize(Twips::toPixels(width), Twips::toPixels(height));
}
