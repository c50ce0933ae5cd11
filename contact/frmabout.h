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
// owner may be null; either way no other window takes input while it is open.
void showContactWindow(QWidget *owner);

class FrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAbout(QWidget *owner);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend void showContactWindow(QWidget *owner);

    ClickLabel *addLabel(int number);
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
