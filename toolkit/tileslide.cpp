// SPDX-License-Identifier: MIT
// Sliding tiles.
#include "tileslide.h"

#include "tilelabel.h"

#include <QDir>
#include <QEasingCurve>
#include <QFile>
#include <QVariantAnimation>

#include <cerrno>
#include <cstdint>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// GTK's settings files hold a few dozen lines; one larger than this is no settings file of a
// desktop's, and is not read at all (nor is one that is no regular file, or cannot be read).
constexpr std::size_t settingsFileLimit = 64 * 1024;

// The whole file when it is a regular file of at most settingsFileLimit bytes. Opened
// non-blocking and checked on what was opened: a FIFO, a device or a folder at the path costs
// nothing. Whatever the file's size, at most the limit and one byte are read, into a buffer of
// that size.
std::optional<QByteArray> readSmallFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> contents;
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
        && std::uint64_t(status.st_size) <= settingsFileLimit) {
        // One byte more than the limit: a file that grew since fstat() is refused as well.
        QByteArray bytes(qsizetype(settingsFileLimit + 1), Qt::Uninitialized);
        qsizetype used = 0;
        bool failed = false;
        while (used < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + used, std::size_t(bytes.size() - used));
            if (got < 0 && errno == EINTR)
                continue;
            failed = got < 0;
            if (got <= 0)
                break;
            used += got;
        }
        if (!failed && used <= qsizetype(settingsFileLimit)) {
            bytes.truncate(used);
            contents = std::move(bytes);
        }
    }
    ::close(fd);
    return contents;
}

// The value of `key` in group `group` of a key file as GLib reads GTK's: "[group]" lines,
// "key=value" lines with blanks around the '=' ignored, '#' comments; of a key given twice in
// its group, the last counts.
std::optional<QByteArray> keyFileValue(const QByteArray &text, QByteArrayView group,
                                       QByteArrayView key)
{
    std::optional<QByteArray> value;
    bool inGroup = false;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype to = text.indexOf('\n', from);
        if (to < 0)
            to = text.size();
        const QByteArray line = text.sliced(from, to - from).trimmed();
        from = to + 1;
        if (line.startsWith('[')) {
            inGroup = line.endsWith(']')
                && QByteArrayView(line).sliced(1, line.size() - 2) == group;
        } else if (inGroup && !line.startsWith('#')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0 && QByteArrayView(line).first(equals).trimmed() == key)
                value = line.sliced(equals + 1).trimmed();
        }
    }
    return value;
}

// GTK's own reading of a boolean in its settings file: true, false, 1 or 0, any case.
std::optional<bool> settingsFileSays(const QString &path)
{
    const std::optional<QByteArray> text = readSmallFile(path);
    if (!text)
        return std::nullopt;
    const QByteArray value =
        keyFileValue(*text, "Settings", "gtk-enable-animations").value_or(QByteArray());
    if (value.compare("false", Qt::CaseInsensitive) == 0 || value == "0")
        return false;
    if (value.compare("true", Qt::CaseInsensitive) == 0 || value == "1")
        return true;
    return std::nullopt; // not set, or not a boolean: GTK would not take it either
}

} // namespace

TileSlide::TileSlide(QObject *parent) : QObject(parent), m_motion(motionWanted())
{
}

bool TileSlide::motionWanted()
{
    // The user's file first, then the system's folders in their order; the first that sets it
    // decides, as GTK itself reads them.
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + u"/.config"_s;
    QStringList folders{home};
    QString system = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (system.isEmpty())
        system = u"/etc/xdg"_s;
    folders += system.split(u':', Qt::SkipEmptyParts);
    for (const QString &folder : std::as_const(folders)) {
        if (const std::optional<bool> says = settingsFileSays(folder + u"/gtk-3.0/settings.ini"_s))
            return *says;
    }
    return true;
}

void TileSlide::start(TileLabel *tile, QPoint drawnFrom)
{
    finish();
    const QPoint travel = drawnFrom - tile->pos();
    if (!m_motion || travel.isNull() || !tile->isVisible())
        return;
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(duration);
        // Fast away, slow in: the eye finds the tile where it settles.
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        m_animation->setEndValue(QPoint(0, 0));
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (m_tile)
                m_tile->setDrawnOffset(value.toPoint());
        });
        connect(m_animation, &QVariantAnimation::finished, this, &TileSlide::arrive);
    }
    m_tile = tile;
    tile->setDrawnOffset(travel);
    m_animation->setStartValue(travel);
    m_animation->start();
}

bool TileSlide::isRunning() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

bool TileSlide::finish()
{
    if (!isRunning())
        return false;
    m_animation->stop();
    arrive();
    return true;
}

void TileSlide::arrive()
{
    if (TileLabel *tile = m_tile) {
        m_tile.clear();
        tile->setDrawnOffset({});
    }
    Q_EMIT finished();
}
