// SPDX-License-Identifier: MIT
// Opening the contact window from a test and acting on it while it is modal.
#pragma once

#include "frmabout.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace ContactFixture {

// A point on the picture clear of every label; of the window as it is shown, scaled down on a
// small screen, when given.
inline QPoint picturePoint(const QWidget *form = nullptr)
{
    if (form)
        return {form->width() * 600 / 635, form->height() * 400 / 635};
    return {600, 400};
}

// The contact window on screen, if any.
inline FrmAbout *openWindow()
{
    if (auto *modal = qobject_cast<FrmAbout *>(QApplication::activeModalWidget()))
        return modal;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *form = qobject_cast<FrmAbout *>(window);
        if (form && form->isVisible())
            return form;
    }
    return nullptr;
}

// Whether any contact window still exists, shown or not.
inline bool anyWindowLeft()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<FrmAbout *>(window))
            return true;
    }
    return false;
}

inline QLabel *label(QWidget *form, int number)
{
    return form->findChild<QLabel *>(QStringLiteral("Label%1").arg(number));
}

// Every caption inside the window, whole, and clear of the others: what is wrong, a line each.
inline QStringList captionProblems(FrmAbout *form)
{
    QStringList problems;
    for (int a = 1; a <= 10; ++a) {
        QLabel *labelA = label(form, a);
        const QRect rectA = labelA->geometry();
        if (!form->rect().contains(rectA))
            problems << QStringLiteral("outside: ") + labelA->text();
        if (rectA.width() < labelA->sizeHint().width() && !labelA->wordWrap())
            problems << QStringLiteral("cut: ") + labelA->text();
        for (int b = a + 1; b <= 10; ++b) {
            QLabel *labelB = label(form, b);
            if (rectA.intersects(labelB->geometry()))
                problems << QStringLiteral("overlap: ") + labelA->text() + QStringLiteral(" | ")
                        + labelB->text();
        }
    }
    return problems;
}

inline void clickPicture(FrmAbout *form)
{
    QTest::mouseClick(form, Qt::LeftButton, {}, picturePoint(form));
}

// Opens the window the way the game does and runs the check while it is open, then closes it
// with a click on the picture. Should that click leave it open, the failure is recorded and the
// window is closed regardless, so that a broken window cannot hang the test run.
inline void whileOpen(QWidget *owner, const std::function<void(FrmAbout *)> &check)
{
    bool ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ran = true;
        FrmAbout *form = openWindow();
        if (!form) {
            QTest::qFail("showContactWindow showed no contact window", __FILE__, __LINE__);
            return;
        }
        check(form);
        if (form->isVisible())
            clickPicture(form);
        if (form->isVisible()) {
            QTest::qFail("a click on the picture left the contact window open", __FILE__,
                         __LINE__);
            form->reject();
        }
    });
    timer.start(0);
    showContactWindow(owner);
    if (!ran)
        QTest::qFail("showContactWindow returned without waiting for the window", __FILE__,
                     __LINE__);
}

} // namespace ContactFixture
