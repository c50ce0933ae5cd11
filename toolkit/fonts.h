// SPDX-License-Identifier: MIT
// The game's fonts, asked for by their Chinese names and falling back to installed faces of the
// script the texts are written in.
#pragma once

#include <QFont>

enum class FontFace {
    Song,    // 宋体
    NewSong, // 新宋体
    Hei,     // 黑体
};

struct FontStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // The tiles' numbers: the face named whatever the language of the texts, so that the
    // digits keep their look.
    bool numerals = false;
};

// The script the player's texts are written in, as the loaded catalogue says: "Hans" for the
// program's own Simplified Chinese, "Hant" for Traditional Chinese, "Latn" for English.
QString textScript();

// A font of the named face and style, sized in points at 96 dots per inch so that text keeps
// its place in the twip layout on every screen. The families asked for follow textScript():
// for Chinese the named face, then the first installed face of the same kind (Song for 宋体 and
// 新宋体, Hei for 黑体) drawn for that script (Traditional faces first for Traditional text,
// Debian's Noto CJK of the other script last); for English a sans face for the Latin letters
// with the Chinese face behind it. Where none is installed, any face at all.
QFont gameFont(FontFace face, double points, FontStyle style = {});

// Gives Qt's own windows (the message boxes) the Chinese faces of textScript() behind the
// desktop's face: fontconfig's own fallback for Chinese may be a face drawn for another script
// (Noto Sans CJK JP where Noto CJK alone is installed). Called once the catalogue is loaded.
void setApplicationFontForScript();

// How far below a label's top edge the named faces put the baseline, in ems. Stand-in faces have
// a taller ascent; text that must sit where the named face puts it is drawn from here.
inline constexpr double namedFaceAscent = 0.86;
