// SPDX-License-Identifier: MIT
// The contact window.
#include "frmabout.h"

#include "appfacts.h"
#include "clicklabel.h"
#include "contactdetails.h"
#include "fonts.h"
#include "pictures.h"
#include "shell.h"
#include "twips.h"

#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where and in what type each label sits, Label1 .. Label10.
struct LabelLayout
{
    FontFace face;
    double points;
    bool bold;
    double left;
    double top;
};

constexpr std::array<LabelLayout, 10> labelLayout{{
    {FontFace::Song, 14.25, true, 720, 1440},   // Label1
    {FontFace::Song, 15, true, 5280, 1430},     // Label2
    {FontFace::Song, 14.25, false, 3120, 840},  // Label3
    {FontFace::Song, 14.25, false, 4440, 8640}, // Label4
    {FontFace::Hei, 14.25, true, 6960, 840},    // Label5
    {FontFace::Song, 14.25, false, 720, 1800},  // Label6
    {FontFace::Hei, 14.25, true, 720, 2760},    // Label7
    {FontFace::Song, 14.25, true, 720, 840},    // Label8
    {FontFace::Song, 14.25, true, 2880, 1440},  // Label9
    {FontFace::Hei, 14.25, true, 720, 3195},    // Label10
}};

constexpr double clientSide = 9525;
// Label6 keeps the designed width and wraps within it.
constexpr double wrappedWidth = 8175;
// The right edge of the picture's dark panel, where a line of captions must end.
constexpr double panelRight = 9000;
// The smallest type a caption is made to fit with, in pixels.
constexpr int minimumPixels = 9;

constexpr QColor captionColour(255, 255, 0);
constexpr QColor authorColour(0, 255, 255);

} // namespace

void showContactWindow(QWidget *owner)
{
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    FrmAbout form(owner, available.size());
    form.Form_Load();

    // Centred on the screen, not over the owner as a dialog would place itself; the window is
    // no larger than the available area (FrmAbout scales itself down to it).
    QRect frame = form.frameGeometry();
    frame.moveCenter(available.center());
    frame.moveLeft(qMax(frame.left(), available.left()));
    frame.moveTop(qMax(frame.top(), available.top()));
    form.move(frame.topLeft());

    form.exec();
}

double contactWindowZoom(QSize available)
{
    const double side = Twips::toPixels(clientSide);
    return qMin(1.0, qMin(available.width() / side, available.height() / side));
}

// A tool window stays off the taskbar whether or not it has an owner; the window draws its
// own picture and has nothing to show in a frame.
FrmAbout::FrmAbout(QWidget *owner, QSize available)
    : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint),
      m_picture(contactBackground()),
      m_details(ContactDetails::labels()),
      m_zoom(contactWindowZoom(available))
{
    //: The contact window's title ("Set the disk picture"), which says nothing of the window. The
    //: window has no frame: a task switcher or a screen reader shows it. A translation names
    //: the window.
    setWindowTitle(tr("设置磁盘图片"));
    // An empty icon of its own, so that the owner's globe is not inherited.
    setWindowIcon(QIcon());
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(zoomed(clientSide), zoomed(clientSide));

    Label1 = addLabel(1);
    Label2 = addLabel(2);
    Label3 = addLabel(3);
    Label4 = addLabel(4);
    Label5 = addLabel(5);
    Label6 = addLabel(6);
    Label7 = addLabel(7);
    Label8 = addLabel(8);
    Label9 = addLabel(9);
    Label10 = addLabel(10);

    Label6->setWordWrap(true);
    fitDescription();
    spaceTranslatedLines();

    connect(Label1, &ClickLabel::clicked, this, &FrmAbout::Label1_Click);
    connect(Label2, &ClickLabel::clicked, this, &FrmAbout::Label2_Click);
    connect(Label3, &ClickLabel::clicked, this, &FrmAbout::Label3_Click);
    connect(Label6, &ClickLabel::clicked, this, &FrmAbout::Label6_Click);
    connect(Label7, &ClickLabel::clicked, this, &FrmAbout::Label7_Click);
    connect(Label9, &ClickLabel::clicked, this, &FrmAbout::Label9_Click);
    connect(Label10, &ClickLabel::clicked, this, &FrmAbout::Label10_Click);

    connect(Label1, &ClickLabel::mouseMoved, this, &FrmAbout::Label1_MouseMove);
    connect(Label2, &ClickLabel::mouseMoved, this, &FrmAbout::Label2_MouseMove);
    connect(Label3, &ClickLabel::mouseMoved, this, &FrmAbout::Label3_MouseMove);
    connect(Label6, &ClickLabel::mouseMoved, this, &FrmAbout::Label6_MouseMove);
    connect(Label7, &ClickLabel::mouseMoved, this, &FrmAbout::Label7_MouseMove);
    connect(Label9, &ClickLabel::mouseMoved, this, &FrmAbout::Label9_MouseMove);
    connect(Label10, &ClickLabel::mouseMoved, this, &FrmAbout::Label10_MouseMove);
}

// Every label takes its clicks, the inert ones too: a click on a label is never a click on
// the picture, which closes the window.
ClickLabel *FrmAbout::addLabel(int number)
{
    const ContactEntry &entry = m_details[number - 1];
    const LabelLayout &layout = labelLayout[number - 1];

    auto *label = new ClickLabel(entry.caption, this);
    label->setObjectName(u"Label%1"_s.arg(number));
    QFont font = gameFont(layout.face, layout.points, FontStyle{.bold = layout.bold});
    if (m_zoom < 1)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * m_zoom)));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    // The author line stands out from the rest.
    palette.setColor(QPalette::WindowText, number == 3 ? authorColour : captionColour);
    label->setPalette(palette);
    label->setToolTip(entry.toolTip);
    label->move(zoomed(layout.left), zoomed(layout.top));
    label->adjustSize();
    return label;
}

int FrmAbout::zoomed(double twips) const
{
    return qRound(twips / Twips::perPixel * m_zoom);
}

// The original's captions fit the places it gives them. A translation's captions differ in
// length: each line of labels keeps its first label's place and shares the room to the right
// edge of the panel evenly between its labels, so that none runs into the next or onto the frame.
void FrmAbout::spaceTranslatedLines()
{
    // The program's own texts: the places as they are.
    if (textScript() == u"Hans")
        return;
    const int rightMargin = zoomed(panelRight);
    for (const std::initializer_list<ClickLabel *> line :
         {std::initializer_list<ClickLabel *>{Label8, Label3, Label5},
          std::initializer_list<ClickLabel *>{Label1, Label9, Label2}}) {
        const int left = (*line.begin())->x();
        const int gaps = int(line.size() - 1);
        int widths = 0;
        // Half an em between captions at least: where a face's letters are too wide for that,
        // the line's type is made smaller until they fit.
        for (;;) {
            widths = 0;
            for (ClickLabel *label : line)
                widths += label->width();
            const int em = (*line.begin())->font().pixelSize();
            if (left + widths + gaps * em / 2 <= rightMargin || em <= minimumPixels)
                break;
            for (ClickLabel *label : line) {
                QFont font = label->font();
                font.setPixelSize(font.pixelSize() - 1);
                label->setFont(font);
                label->adjustSize();
            }
        }
        const int gap = (rightMargin - left - widths) / gaps;
        int x = left;
        for (ClickLabel *label : line) {
            label->move(x, label->y());
            x += label->width() + gap;
        }
    }
}

// A face with taller lines than the named one (Noto CJK) would run the description's last line
// into the caption below it: its type is made smaller until its lines fit the designed room.
void FrmAbout::fitDescription()
{
    const int width = zoomed(wrappedWidth);
    const int room = zoomed(labelLayout[6].top - labelLayout[5].top);
    while (Label6->heightForWidth(width) > room && Label6->font().pixelSize() > minimumPixels) {
        QFont font = Label6->font();
        font.setPixelSize(font.pixelSize() - 1);
        Label6->setFont(font);
    }
    Label6->resize(width, Label6->heightForWidth(width));
}

void FrmAbout::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // At the picture's own size: its shadow on the right and bottom falls outside the window.
    // On a screen too small for it, the whole window is scaled down to the available area.
    QPainter painter(this);
    if (m_zoom < 1) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(m_zoom, m_zoom);
    }
    painter.drawPixmap(0, 0, m_picture);
}

void FrmAbout::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void FrmAbout::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Form_Click();
}

// The window answers no keys: Escape and Enter, which close a dialog, leave it open.
void FrmAbout::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
}

void FrmAbout::showHand(QLabel *label)
{
    // Loaded afresh at every move, as the pointer is set again at every move.
    label->setCursor(QCursor(loadIconResource(HandPointerIcon), 16, 16));
}

QString FrmAbout::GetVersionText()
{
    return versionText(programVersion(), VersionDigits::Padded);
}

void FrmAbout::Form_Load()
{
    //: %1: the version, "2.01.0269".
    Label4->setText(tr("版本：%1").arg(GetVersionText()));
    Label4->adjustSize();
}

void FrmAbout::Form_Click()
{
    close();
}

void FrmAbout::Label1_Click()
{
    try {
        ShellExecute(this, u"open"_s, m_details[0].link);
    } catch (...) {
        // A messenger link that cannot be opened is ignored on purpose: without the messenger
        // there is nothing to offer instead, and the window stays as it was.
    }
}

void FrmAbout::Label2_Click()
{
    ShellExecute(this, u"open"_s, m_details[1].link);
}

void FrmAbout::Label3_Click()
{
    ShellExecute(this, u"open"_s, m_details[2].link);
}

void FrmAbout::Label6_Click()
{
    ShellExecute(this, u"open"_s, m_details[5].link);
}

void FrmAbout::Label7_Click()
{
    ShellExecute(this, u"open"_s, m_details[6].link);
}

void FrmAbout::Label9_Click()
{
    try {
        ShellExecute(this, u"open"_s, m_details[8].link);
    } catch (...) {
        // A messenger link that cannot be opened is ignored on purpose, as for Label1.
    }
}

void FrmAbout::Label10_Click()
{
    ShellExecute(this, u"open"_s, m_details[9].link);
}

void FrmAbout::Label1_MouseMove()
{
    showHand(Label1);
}

void FrmAbout::Label2_MouseMove()
{
    showHand(Label2);
}

void FrmAbout::Label3_MouseMove()
{
    showHand(Label3);
}

void FrmAbout::Label6_MouseMove()
{
    showHand(Label6);
}

void FrmAbout::Label7_MouseMove()
{
    showHand(Label7);
}

void FrmAbout::Label9_MouseMove()
{
    showHand(Label9);
}

void FrmAbout::Label10_MouseMove()
{
    showHand(Label10);
}
