// SPDX-License-Identifier: MIT
// The game's fonts, asked for by their Chinese names and falling back to installed CJK faces.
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
};

// A font of the named face and style, sized in points at 96 dots per inch so that text keeps
// its place in the twip layout on every screen. Where the face is missing, the first installed
// face of the same kind (Song for 宋体 and 新宋体, Hei for 黑体) serves, then any face at all.
QFont gameFont(FontFace face, double points, FontStyle style = {});

// How far below a label's top edge the named faces put the baseline, in ems. Stand-in faces have
// a taller ascent; text that must sit where the named face puts it is drawn from here.
inline constexpr double namedFaceAscent = 0.86;
