// SPDX-License-Identifier: MIT
// A label that reports clicks and pointer moves, for links.
#pragma once

#include <QLabel>

// A click is a left press and release on the label, or Space or Enter while it has the focus
// (where its window lets it take the focus). Pointer moves over the label are reported and kept
// from the window, which must not take them for moves over its own background. To assistive
// technology it is a link.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(const QString &text, QWidget *parent);

    // Places the label at a twip position and fits its size to the text.
    void setTwipPosition(double left, double top);

Q_SIGNALS:
    void clicked();
    void mouseMoved();
    // The label took the keyboard focus (true) or lost it.
    void focusChanged(bool focused);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_pressed = false;
};
