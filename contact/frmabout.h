// SPDX-License-Identifier: MIT
// The contact window: the maker's addresses and links over the title picture.
#pragma once

#include "contactdetails.h"

#include <QDialog>
#include <QPixmap>

#include <array>

class ClickLabel;
class QLabel;

// Opens a new contact window centred on the screen and returns once it has been closed. The
// owner may be null; either way no other window takes input while it is open. On a screen whose
// available area is smaller than the window, the window is scaled down to fit it whole.
void showContactWindow(QWidget *owner);

// How much the window is scaled for an available area of that size, in device-independent
// pixels: 1 where it fits, less where it does not.
double contactWindowZoom(QSize available);

class FrmAbout : public QDialog
{
    Q_OBJECT

public:
    FrmAbout(QWidget *owner, QSize available);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend void showContactWindow(QWidget *owner);

    ClickLabel *addLabel(int number);
    int zoomed(double twips) const;
    void spaceTranslatedLines();
    void fitDescription();
    void showHand(QLabel *label);
    QString GetVersionText();

    void Form_Load();
    void Form_Click();
    void Label1_Click();
    void Label2_Click();
    void Label3_Click();
    void Label6_Click();
    void Label7_Click();
    void Label9_Click();
    void Label10_Click();
    void Label1_MouseMove();
    void Label2_MouseMove();
    void Label3_MouseMove();
    void Label6_MouseMove();
    void Label7_MouseMove();
    void Label9_MouseMove();
    void Label10_MouseMove();

    QPixmap m_picture;
    std::array<ContactEntry, 10> m_details;
    bool m_pressed = false;
    double m_zoom = 1;

    ClickLabel *Label1 = nullptr;
    ClickLabel *Label2 = nullptr;
    ClickLabel *Label3 = nullptr;
    ClickLabel *Label4 = nullptr;
    ClickLabel *Label5 = nullptr;
    ClickLabel *Label6 = nullptr;
    ClickLabel *Label7 = nullptr;
    ClickLabel *Label8 = nullptr;
    ClickLabel *Label9 = nullptr;
    ClickLabel *Label10 = nullptr;
};
