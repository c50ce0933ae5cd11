// SPDX-License-Identifier: MIT
// Text from outside (arguments, paths from the environment) made safe to print on a terminal.
#pragma once

#include <QString>
#include <QStringView>

// Decodes an argument as UTF-8, keeping every byte that is no part of valid UTF-8 as the lone
// surrogate U+DC00 + byte, so that quoteForTerminal() can show it as \xNN instead of a guess.
QString argumentText(const char *bytes);

// The text between single quotes, on one line and readable: control characters, invisible
// format characters (bidi overrides among them), line and paragraph separators and bytes that
// were no valid UTF-8 are shown as escapes (\n, \t, \e, \xNN, \u{NNNN}), a backslash as \\;
// a text longer than `limit` characters is cut there and marked "..." with its full length.
constexpr qsizetype quotedLength = 60; // characters of outside input shown, by default
QString quoteForTerminal(QStringView text, qsizetype limit = quotedLength);

// A line of someone else's text (a library's message) made safe the same way, without the
// quotes: escaped, on one line, cut at `limit` characters and marked "..." with its length.
QString lineForTerminal(QStringView text, qsizetype limit);

// The program's word on the terminal: "pexilo: " before one line of text (outside text in it
// quoted or made safe as above, by the caller).
QString terminalLine(QStringView text);
// Writes terminalLine(text) and a line break on standard error at once. Returns whether it was
// written whole.
bool tellTerminal(QStringView text);
// The same line for an exit handler or a signal handler, from a fixed text of the program's own:
// one writev() of the parts, with no allocation, no lock and nothing a static destructor that
// has already run may have freed. Returns whether it was written whole.
bool tellTerminalFromExit(const char *text);
