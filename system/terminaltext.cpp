// SPDX-License-Identifier: MIT
// Text from outside made safe to print.
#include "terminaltext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/uio.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The length of the valid UTF-8 sequence at `bytes` (at most `available` long), 0 when there is
// none: no overlong forms, no surrogates, nothing above U+10FFFF.
int validSequence(const unsigned char *bytes, std::size_t available, char32_t &point)
{
    const unsigned char lead = bytes[0];
    int length = 0;
    // The smallest code point that needs this many bytes. A decoded value below it is an overlong
    // form: E0 80 80 gives 0, under 0x800, and is refused.
    char32_t lowest = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, point = lead & 0x07;
    } else {
        // Continuation bytes cannot lead, C0 and C1 could only start overlong forms, and F5
        // upwards would pass U+10FFFF.
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (std::size_t(length) > available)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        point = (point << 6) | (bytes[i] & 0x3F);
    }
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

// Returns an empty string for a character that may be printed as it is; escapedText() relies on
// that. The backslash has its own escape so that a typed \n differs from a real line break.
QString escapeOf(char32_t point)
{
    switch (point) {
    case u'\n':
        return u"\\n"_s;
    case u'\t':
        return u"\\t"_s;
    case u'\r':
        return u"\\r"_s;
    case 0x1B:
        return u"\\e"_s;
    case u'\\':
        return u"\\\\"_s;
    }
    // A lone surrogate from argumentText(): the byte as it came.
    if (point >= 0xDC80 && point <= 0xDCFF)
        return u"\\x%1"_s.arg(uint(point - 0xDC00), 2, 16, QChar(u'0'));
    if (point < 0x20 || point == 0x7F)
        return u"\\x%1"_s.arg(uint(point), 2, 16, QChar(u'0'));
    switch (QChar::category(point)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return u"\\u{%1}"_s.arg(uint(point), 4, 16, QChar(u'0'));
    default:
        return QString();
    }
}

} // namespace

// `bytes` must be a null-terminated string, since its length is taken with strlen().
QString argumentText(const char *bytes)
{
    const auto *at = reinterpret_cast<const unsigned char *>(bytes);
    std::size_t left = std::strlen(bytes);
    QString text;
    // Enough for the whole result: no sequence has more UTF-16 units than it has bytes.
    text.reserve(qsizetype(left));
    while (left > 0) {
        char32_t point = 0;
        int length = validSequence(at, left, point);
        if (length == 0) {
            // Only one byte is consumed, so decoding resumes at the very next one: C3 28 becomes
            // U+DCC3 and then "(". ASCII is accepted above, so the result lies in U+DC80 to
            // U+DCFF, the range escapeOf() turns back into bytes.
            point = 0xDC00 + at[0];
            length = 1;
        }
        if (QChar::requiresSurrogates(point)) {
            text += QChar(QChar::highSurrogate(point));
            text += QChar(QChar::lowSurrogate(point));
        } else {
            text += QChar(char16_t(point));
        }
        at += length;
        left -= std::size_t(length);
    }
    return text;
}

namespace {

// The escaped text, cut at `limit` characters; `total` receives its full length in characters.
QString escapedText(QStringView text, qsizetype limit, qsizetype &total)
{
    QString shown;
    qsizetype characters = 0;
    total = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++total) {
        char32_t point = text[i].unicode();
        // A surrogate without its partner stays a character of its own and reaches escapeOf()
        // unpaired.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size()
            && text[i + 1].isLowSurrogate();
        if (pair)
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
        // Past the limit the loop goes on only to count. The limit applies to source characters,
        // not printed ones: a line break counts once though its escape prints two.
        if (characters < limit) {
            const QString escape = escapeOf(point);
            shown += escape.isEmpty() ? text.mid(i, pair ? 2 : 1).toString() : escape;
            ++characters;
        }
        if (pair)
            ++i;
    }
    return shown;
}

QString lengthMark(qsizetype total, qsizetype limit)
{
    return total > limit ? u"... (%1 characters)"_s.arg(total) : QString();
}

} // namespace

QString quoteForTerminal(QStringView text, qsizetype limit)
{
    qsizetype total = 0;
    const QString shown = escapedText(text, limit, total);
    // The mark stands outside the quotes, so it cannot be taken for part of the text.
    return u'\'' + shown + u'\'' + lengthMark(total, limit);
}

QString lineForTerminal(QStringView text, qsizetype limit)
{
    qsizetype total = 0;
    const QString shown = escapedText(text, limit, total);
    return shown + lengthMark(total, limit);
}

namespace {
constexpr char lineStart[] = "pexilo: ";
}

QString terminalLine(QStringView text)
{
    QString line = QString::fromLatin1(lineStart);
    line += text;
    return line;
}

bool tellTerminal(QStringView text)
{
    const QByteArray line = (terminalLine(text) + u'\n').toLocal8Bit();
    const bool written = std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr)
        == std::size_t(line.size());
    // The flush comes first in the condition so that it runs even after a short write.
    return std::fflush(stderr) == 0 && written;
}

bool tellTerminalFromExit(const char *text)
{
    char lineEnd[] = "\n";
    // The size less one leaves out the terminating null. The casts are there because iovec has no
    // const pointer; writev() only reads the parts.
    iovec parts[] = {{const_cast<char *>(lineStart), sizeof lineStart - 1},
                     {const_cast<char *>(text), std::strlen(text)},
                     {lineEnd, 1}};
    const ssize_t whole = ssize_t(parts[0].iov_len + parts[1].iov_len + parts[2].iov_len);
    ssize_t written;
    // Repeats only when a signal interrupted the call before anything was written. A partial write
    // is not continued; it makes the result false.
    do {
        written = writev(STDERR_FILENO, parts, 3);
    } while (written < 0 && errno == EINTR);
    return written == whole;
}
