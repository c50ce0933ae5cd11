// SPDX-License-Identifier: MIT
// Opening the display.
#include "displayguard.h"

#include "terminaltext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the user reads on the terminal.
const QString cannotOpenText = u"pexilo: cannot open display %1"_s;
const QString noDisplayText = u"pexilo: no display to open: DISPLAY is not set"_s;
const QString noPlatformText = u"pexilo: the window system could not be started"_s;

// What Qt's X11 plugin says when the display does not answer: the display's name follows.
const QString couldNotConnect = u"could not connect to display"_s;

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previous = nullptr;
QList<HeldMessage> *held = nullptr;
bool displayRefused = false; // the X11 plugin could not connect
QString displayTried;        // to this display; empty when none was set

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QByteArray category(context.category ? context.category : "");
    if (type == QtFatalMsg && text.contains(u"platform plugin"_s)) {
        QString line;
        if (displayRefused && !displayTried.isEmpty())
            line = cannotOpenText.arg(quoteForTerminal(displayTried));
        else if (displayRefused)
            line = noDisplayText;
        else {
            // Not a display we can name: what the plugins said is the best explanation there is.
            for (const HeldMessage &message : std::as_const(*held)) {
                const QMessageLogContext plugin(nullptr, 0, nullptr, message.category.constData());
                previous(message.type, plugin, message.text);
            }
            line = noPlatformText;
        }
        std::fputs((line + u'\n').toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        // Not abort(): the failure is the environment's, not a fault worth a core file.
        std::_Exit(1);
    }
    if (category.startsWith("qt.qpa.")) {
        if (category == "qt.qpa.xcb" && text.startsWith(couldNotConnect)) {
            displayRefused = true;
            displayTried = text.mid(couldNotConnect.size()).trimmed();
        }
        held->append({type, category, text});
        return;
    }
    previous(type, context, text);
}

} // namespace

DisplayGuard::DisplayGuard()
{
    held = new QList<HeldMessage>;
    previous = qInstallMessageHandler(handleMessage);
}

DisplayGuard::~DisplayGuard()
{
    qInstallMessageHandler(previous);
    const QList<HeldMessage> messages = std::move(*held);
    delete held;
    held = nullptr;
    for (const HeldMessage &message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previous(message.type, context, message.text);
    }
}
