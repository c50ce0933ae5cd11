// SPDX-License-Identifier: MIT
// The contact window on a 1920x1080 screen at the scale CTest gives (QT_SCALE_FACTOR 1, 1.5 or
// 2), in every language: whole inside the available area, its captions whole and apart.
#include "cataloguefixture.h"
#include "screenfixture.h"
#include "tst_contact_fixture.h"

#include <QApplication>
#include <QScreen>

#include <array>

using namespace Qt::Literals::StringLiterals;

class tst_ContactScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitsTheScreen_data();
    void fitsTheScreen();
};

void tst_ContactScreen::fitsTheScreen_data()
{
    addLayoutLanguageRows();
}

void tst_ContactScreen::fitsTheScreen()
{
    QFETCH(QString, catalogue);
    const Catalogue loaded(catalogue);
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s).toDouble();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // 1080 device pixels high: 1080, 720 or 540 pixels of the layout.
    QCOMPARE(available.height(), qRound(1080 / scale));

    ContactFixture::whileOpen(nullptr, [&](FrmAbout *form) {
        QVERIFY2(available.contains(form->frameGeometry()),
                 qPrintable(u"%1,%2 %3x%4"_s.arg(form->x()).arg(form->y()).arg(form->width())
                                .arg(form->height())));
        // Scaled down only where the design's 635 pixels do not fit.
        QCOMPARE(form->height(), qMin(635, available.height()));
        QCOMPARE(form->width(), form->height());
        const QStringList problems = ContactFixture::captionProblems(form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // A translation's captions on one line stand clearly apart, at least half an em.
        if (catalogue.isEmpty())
            return;
        for (const auto &line : {std::array{8, 3, 5}, std::array{1, 9, 2}}) {
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                QLabel *left = ContactFixture::label(form, line[i]);
                QLabel *right = ContactFixture::label(form, line[i + 1]);
                const int gap = right->x() - (left->x() + left->width());
                QVERIFY2(2 * gap >= left->font().pixelSize(),
                         qPrintable(u"%1 px between %2 and %3"_s.arg(gap).arg(left->text(),
                                                                              right->text())));
            }
        }
    });
}

// One 1920x1080 screen, as a full-HD monitor, on the offscreen platform.
int main(int argc, char *argv[])
{
    return runOnScreens<tst_ContactScreen>(argc, argv, R"({"screens": [{"name": "full-hd",
        "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96,
        "dpr": 1}]})");
}

#include "tst_contactscreen.moc"
