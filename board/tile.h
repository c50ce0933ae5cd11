// SPDX-License-Identifier: MIT
// What the board needs of a tile, and a plain in-memory tile for running the board without a window.
#pragma once

#include <QString>

// Positions and sizes are twips from the board surface's inner top-left corner, floating point
// as a window toolkit reports them. The board only ever writes whole twips.
class Tile
{
public:
    virtual ~Tile() = default;

    virtual QString caption() const = 0;
    virtual float left() const = 0;
    virtual float top() const = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual bool isVisible() const = 0;

    virtual void setCaption(const QString &text) = 0;
    virtual void setLeft(float left) = 0;
    virtual void setTop(float top) = 0;
    virtual void setVisible(bool visible) = 0;
    // Sets left and top together, as one change.
    virtual void move(float left, float top) = 0;
};

class MemoryTile : public Tile
{
public:
    explicit MemoryTile(float size = 855) : m_width(size), m_height(size) {}

    QString caption() const override { return m_caption; }
    float left() const override { return m_left; }
    float top() const override { return m_top; }
    float width() const override { return m_width; }
    float height() const override { return m_height; }
    bool isVisible() const override { return m_visible; }

    void setCaption(const QString &text) override { m_caption = text; }
    void setLeft(float left) override { m_left = left; }
    void setTop(float top) override { m_top = top; }
    void setVisible(bool visible) override { m_visible = visible; }
    void move(float left, float top) override
    {
        m_left = left;
        m_top = top;
    }

private:
    QString m_caption = QStringLiteral(" ");
    float m_left = 0;
    float m_top = 0;
    float m_width;
    float m_height;
    bool m_visible = true;
};
