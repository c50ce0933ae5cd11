// SPDX-License-Identifier: MIT
#include "regularfile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Opens a path first and judges its type on the descriptor, then reads it within a bound.
// openRegularFile() hands the descriptor of openRegular() to a QFile, while readAtMost() works on
// a descriptor its caller must close. A refusal leaves no descriptor open here.
int openRegular(int folder, const QString &name, Links links, QString *why, int *errnoOut)
{
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::openat(folder, QFile::encodeName(name).constData(), flags);
    if (fd < 0) {
        // Copied at once, since later calls may change errno.
        const int error = errno;
        if (errnoOut)
            *errnoOut = error;
        *why = links == Links::Refuse && error == ELOOP
            ? u"a symbolic link"_s
            : QString::fromLocal8Bit(std::strerror(error));
        return -1;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(fd);
        if (errnoOut)
            *errnoOut = 0;
        *why = S_ISREG(status.st_mode) ? QString::fromLocal8Bit(std::strerror(error))
                                       : u"not a regular file"_s;
        return -1;
    }
    return fd;
}

bool openRegularFile(QFile &file, const QString &path, QString *error, int *errnoOut)
{
    const int fd = openRegular(AT_FDCWD, path, Links::Follow, error, errnoOut);
    if (fd < 0)
        return false;
    // The file closes the descriptor only once this open succeeds; until then it is ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QByteArray> readAtMost(int fd, std::size_t limit)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || std::uint64_t(status.st_size) > limit)
        return std::nullopt;
    // As large as the file says it is, and one byte more, so that a file that grew since
    // fstat() is seen growing: the buffer then grows up to one byte past the limit.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        // A full buffer must grow before the next read: a read of zero bytes returns 0 and would
        // pass for the end of the file. With limit 10 and a file of 4 bytes, the buffer holds 5,
        // then 11; an eleventh byte means too large.
        if (used == bytes.size()) {
            if (used > qsizetype(limit))
                break;
            bytes.resize(qsizetype(limit + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + used, std::size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        used += got;
    }
    if (used > qsizetype(limit))
        return std::nullopt;
    // Drops the tail that was never filled.
    bytes.truncate(used);
    return bytes;
}
