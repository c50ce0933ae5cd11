// SPDX-License-Identifier: MIT
// A tile on the board surface: a label placed in twips, seen by the board through Tile.
#pragma once

#include "tile.h"

#include <QLabel>

// The label keeps its twip position and size itself and derives its pixel geometry from them,
// relative to the inner top-left corner of its parent (the board surface). Its number is drawn
// green on a transparent background inside a single flat border line, starting at the top edge.
// To assistive technology a tile is static text named by its number; it never takes the focus.
class TileLabel : public QLabel
{
    Q_OBJECT

public:
    // index is the tile's 1-based place in its control array.
    TileLabel(int index, QWidget *boardSurface);

    int index() const { return m_index; }
    Tile &tile() { return m_tile; }

    // A new control-array element: a copy of this one (size, font, colours, pointer, caption,
    // position) in the same container, hidden until shown.
    TileLabel *copy(int index) const;

    // Places the tile, and draws it there: a drawn offset left by a slide goes.
    void setTwipGeometry(float left, float top, float width, float height);
    // Draws the tile this many pixels off its place, which stays what the board reads: the
    // picture of a slide. (0, 0) draws it on its place.
    void setDrawnOffset(QPoint pixels);
    QPoint drawnOffset() const { return m_drawnOffset; }
    // The caption, and with it the name assistive technology reads.
    void setCaption(const QString &text);
    void setVisible(bool visible) override;

Q_SIGNALS:
    // The tile has been given a twip position, whether or not it changed. drawnBefore: where its
    // picture stood just before, in its parent's pixels.
    void placed(QPoint drawnBefore);
    // button: 1 left, 2 right, 4 middle, as the game numbers them.
    void mouseDown(int index, int button);
    void mouseUp(int index, int button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class View : public Tile
    {
    public:
        explicit View(TileLabel &label) : m_label(label) {}
        QString caption() const override { return m_label.text(); }
        float left() const override { return m_label.m_left; }
        float top() const override { return m_label.m_top; }
        float width() const override { return m_label.m_width; }
        float height() const override { return m_label.m_height; }
        bool isVisible() const override { return !m_label.isHidden(); }
        void setCaption(const QString &text) override { m_label.setCaption(text); }
        void setLeft(float left) override { move(left, m_label.m_top); }
        void setTop(float top) override { move(m_label.m_left, top); }
        void setVisible(bool visible) override { m_label.setVisible(visible); }
        void move(float left, float top) override
        {
            m_label.setTwipGeometry(left, top, m_label.m_width, m_label.m_height);
        }

    private:
        TileLabel &m_label;
    };

    void placeInParent();
    void updateAccessibleName();

    int m_index;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    QPoint m_drawnOffset;
    View m_tile{*this};
};
