// SPDX-License-Identifier: MIT
// Opening the window system.
#include "displayguard.h"

#include "terminaltext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the user reads on the terminal: "pexilo: " and the failure of each window system tried,
// in the order tried, joined by "; ".
const QString noDisplayText = u"no display to open: DISPLAY is not set"_s;
const QString cannotOpenText = u"cannot open display %1 (%2)"_s;
const QString noWaylandText = u"cannot connect to the Wayland display %1 (%2)"_s;
const QString noWaylandInText = u"cannot connect to the Wayland display %1 in %2 (%3)"_s;
const QString noRuntimeFolderText =
    u"cannot connect to the Wayland display %1 (%2): XDG_RUNTIME_DIR is not set"_s;
const QString notAbsoluteRuntimeText =
    u"cannot connect to the Wayland display %1 (%2): XDG_RUNTIME_DIR %3 is not an absolute path"_s;
const QString noPluginText = u"there is no window system %1 (%2)"_s;
const QString pluginFailedText = u"the window system %1 (%2) could not be started"_s;
const QString noPlatformText = u"the window system could not be started"_s;
const QString moreText = u"and %1 more window systems that could not be started"_s;
constexpr qsizetype shownFailures = 3;

// Library messages passed on after a start are cut at this many characters.
constexpr qsizetype heldLength = 300;

// What Qt says on the way, in its own words.
const QString couldNotConnect = u"could not connect to display"_s;         // qt.qpa.xcb
const QString noWlDisplay = u"Failed to create wl_display"_s;               // the Wayland plugin
const QString couldNotLoad = u"Could not load the Qt platform plugin \""_s; // qt.qpa.plugin
const QString couldNotFind = u"Could not find the Qt platform plugin \""_s; // qt.qpa.plugin

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
    bool platformFailure; // a plugin tried on the way failed: no news once another started
};

// A platform plugin Qt tried and could not start, in the order tried.
struct FailedPlatform
{
    QString name;
    bool found; // the plugin is installed, it failed to start
};

// What the command line and the environment ask for. Read as bytes, so that what is shown of it
// is exactly what was given.
struct Request
{
    QString platformOption; // -platform or --platform as given: it decides, not QT_QPA_PLATFORM
    QByteArray platforms;   // its value, or QT_QPA_PLATFORM's
    QString displayOption;  // -display or --display as given
    QString display;        // its value, or DISPLAY's
};

std::mutex mutex; // the message handlers may be called from Qt's threads
QtMessageHandler previous = nullptr;
QList<HeldMessage> *held = nullptr;
Request request;
QList<FailedPlatform> failed;
bool waylandRefused = false; // the Wayland plugin could not connect
QString waylandReason;       // why, as the system says it
bool displayRefused = false; // the X11 plugin could not connect

QString environmentText(const char *name)
{
    return argumentText(qgetenv(name).constData());
}

// A platform asked for: its name as Qt reads it (the part before any ':' of its arguments) and
// as it is shown, with bytes that are no UTF-8 kept.
struct AskedPlatform
{
    QStringList read; // Qt reads the environment's bytes as Latin-1, the command line's as UTF-8
    QString shown;
};

QList<AskedPlatform> askedPlatforms()
{
    QList<AskedPlatform> asked{{{u"wayland"_s}, u"wayland"_s}, {{u"xcb"_s}, u"xcb"_s}};
    for (const QByteArray &entry : request.platforms.split(';')) {
        const qsizetype colon = entry.indexOf(':');
        const QByteArray name = colon < 0 ? entry : entry.left(colon);
        asked.append({{QString::fromLocal8Bit(name), QString::fromLatin1(name)},
                      argumentText(name.constData())});
    }
    return asked;
}

// The name of the plugin a qt.qpa.plugin message is about, as it was asked for where one fits
// (Qt shows it in lower case, and a name can hold quotes), else up to the quote that ends it.
QString failedName(const QString &text, const QString &prefix)
{
    QString best;
    qsizetype bestLength = -1;
    for (const AskedPlatform &platform : askedPlatforms()) {
        for (const QString &read : platform.read) {
            if (read.size() > bestLength
                && text.startsWith(prefix + read + u"\" in \""_s, Qt::CaseInsensitive)) {
                best = platform.shown;
                bestLength = read.size();
            }
        }
    }
    if (bestLength < 0)
        best = text.mid(prefix.size()).section(u"\" in \""_s, 0, 0);
    return best;
}

QString requestSource()
{
    if (!request.platformOption.isEmpty())
        return request.platformOption;
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? u"QT_QPA_PLATFORM"_s
                                                         : u"the default"_s;
}

QString waylandFailure()
{
    // As the Wayland client library finds its socket: WAYLAND_DISPLAY, wayland-0 where it is not
    // set, inside XDG_RUNTIME_DIR unless the name is an absolute path.
    const bool named = !qgetenv("WAYLAND_DISPLAY").isEmpty();
    const QString socket = named ? environmentText("WAYLAND_DISPLAY") : u"wayland-0"_s;
    const QString source = named ? u"WAYLAND_DISPLAY"_s : u"WAYLAND_DISPLAY not set"_s;
    QString line;
    if (socket.startsWith(u'/')) {
        line = noWaylandText.arg(quoteForTerminal(socket), source);
    } else {
        const QString runtime = environmentText("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return noRuntimeFolderText.arg(quoteForTerminal(socket), source);
        if (!runtime.startsWith(u'/'))
            return notAbsoluteRuntimeText.arg(quoteForTerminal(socket), source,
                                              quoteForTerminal(runtime));
        line = noWaylandInText.arg(quoteForTerminal(socket), quoteForTerminal(runtime), source);
    }
    if (!waylandReason.isEmpty())
        line += u": "_s + lineForTerminal(waylandReason, quotedLength);
    return line;
}

QString xcbFailure()
{
    if (request.display.isEmpty())
        return noDisplayText;
    return cannotOpenText.arg(quoteForTerminal(request.display),
                              request.displayOption.isEmpty() ? u"DISPLAY"_s
                                                              : request.displayOption);
}

// One line for every window system tried, in the order tried.
QString failureLine()
{
    QStringList parts;
    for (const FailedPlatform &platform : std::as_const(failed)) {
        const QString name = platform.name.toLower();
        if (name.startsWith(u"wayland"_s) && waylandRefused)
            parts << waylandFailure();
        else if (name == u"xcb"_s && displayRefused)
            parts << xcbFailure();
        else
            parts << (platform.found ? pluginFailedText : noPluginText)
                         .arg(quoteForTerminal(platform.name), requestSource());
    }
    parts.removeDuplicates();
    // However many were asked for, one line of a readable length.
    if (parts.size() > shownFailures) {
        const qsizetype more = parts.size() - shownFailures;
        parts.resize(shownFailures);
        parts << moreText.arg(more);
    }
    return terminalLine(parts.isEmpty() ? noPlatformText : parts.join(u"; "_s));
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::unique_lock lock(mutex);
    if (!held) {
        lock.unlock();
        previous(type, context, text);
        return;
    }
    const QByteArray category(context.category ? context.category : "");
    if (type == QtFatalMsg) {
        // While the QApplication is made, a fatal message is a window system that cannot start:
        // Qt's verdict when none could, else a plugin's own reason.
        QString line = failureLine();
        if (!text.contains(u"platform plugin"_s)) {
            // The plugin being started is the next one asked for after those that failed.
            const QList<AskedPlatform> asked = askedPlatforms().mid(2);
            const QString starting = failed.size() < asked.size()
                ? pluginFailedText.arg(quoteForTerminal(asked[failed.size()].shown), requestSource())
                : noPlatformText;
            const QString reason = starting + u": "_s + lineForTerminal(text, heldLength);
            line = failed.isEmpty() ? terminalLine(reason) : line + u"; "_s + reason;
        }
        line += u'\n';
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        // Not abort(): the failure is the environment's, not a fault worth a core file.
        std::_Exit(1);
    }
    bool platformFailure = false;
    if (category == "qt.qpa.xcb" && text.startsWith(couldNotConnect)) {
        displayRefused = true;
        platformFailure = true;
    } else if (text.startsWith(noWlDisplay)) {
        waylandRefused = true;
        platformFailure = true;
        const qsizetype open = text.indexOf(u'(');
        if (open >= 0 && text.endsWith(u')'))
            waylandReason = text.mid(open + 1, text.size() - open - 2);
    } else if (category == "qt.qpa.plugin") {
        platformFailure = true;
        if (text.startsWith(couldNotLoad))
            failed.append({failedName(text, couldNotLoad), true});
        else if (text.startsWith(couldNotFind))
            failed.append({failedName(text, couldNotFind), false});
    }
    held->append({type, category, text, platformFailure});
}

// The Wayland client library writes its own errors (a runtime folder missing, a socket name too
// long) straight to standard error; it gets a handler of ours where it is installed. The library
// is the one the Wayland plugin loads later: the same copy, so the handler holds for it.
void handleWaylandLog(const char *format, va_list arguments)
{
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    const QString text = QString::fromLocal8Bit(buffer).trimmed();
    std::unique_lock lock(mutex);
    if (held) {
        held->append({QtWarningMsg, "wayland", text, true});
        return;
    }
    lock.unlock();
    tellTerminal(u"wayland: "_s + lineForTerminal(text, heldLength));
}

void catchWaylandLog()
{
    void *library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return;
    using Handler = void (*)(const char *, va_list);
    using SetHandler = void (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "wl_log_set_handler_client")))
        set(handleWaylandLog);
    // Left loaded: the plugin uses it, and the handler must stay for the library's lifetime.
}

Request requestOf(int argc, char **argv)
{
    Request result;
    result.platforms = qgetenv("QT_QPA_PLATFORM");
    result.display = environmentText("DISPLAY");
    // As Qt reads its options: anywhere on the command line, one dash or two.
    for (int i = 1; i + 1 < argc; ++i) {
        const char *option = argv[i];
        if (std::strncmp(option, "--", 2) == 0 && option[2] != '\0')
            ++option;
        if (std::strcmp(option, "-platform") == 0) {
            result.platformOption = QString::fromLatin1(argv[i]);
            result.platforms = argv[i + 1];
        } else if (std::strcmp(option, "-display") == 0) {
            result.displayOption = QString::fromLatin1(argv[i]);
            result.display = argumentText(argv[i + 1]);
        }
    }
    return result;
}

} // namespace

DisplayGuard::DisplayGuard(int argc, char **argv)
{
    const std::lock_guard lock(mutex);
    request = requestOf(argc, argv);
    failed.clear();
    waylandRefused = displayRefused = false;
    waylandReason.clear();
    held = new QList<HeldMessage>;
    previous = qInstallMessageHandler(handleMessage);
    catchWaylandLog();
}

DisplayGuard::~DisplayGuard()
{
    QList<HeldMessage> messages;
    {
        const std::lock_guard lock(mutex);
        messages = std::move(*held);
        delete held;
        held = nullptr;
    }
    qInstallMessageHandler(previous);
    // A window system started: the failures of those tried before it are no news.
    for (const HeldMessage &message : std::as_const(messages)) {
        if (message.platformFailure)
            continue;
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previous(message.type, context, lineForTerminal(message.text, heldLength));
    }
}
