// SPDX-License-Identifier: MIT
// Font look-up with fallbacks.
#include "fonts.h"

#include "twips.h"

#include <QStringList>

namespace {

QStringList families(FontFace face)
{
    using namespace Qt::Literals::StringLiterals;
    switch (face) {
    case FontFace::Song:
        return {u"宋体"_s, u"SimSun"_s, u"NSimSun"_s, u"AR PL UMing CN"_s, u"AR PL UMing TW"_s,
                u"Noto Serif CJK SC"_s, u"Source Han Serif SC"_s};
    case FontFace::NewSong:
        return {u"新宋体"_s, u"NSimSun"_s, u"SimSun"_s, u"AR PL UMing CN"_s, u"AR PL UMing TW"_s,
                u"Noto Serif CJK SC"_s, u"Source Han Serif SC"_s};
    case FontFace::Hei:
        return {u"黑体"_s, u"SimHei"_s, u"WenQuanYi Zen Hei"_s, u"Noto Sans CJK SC"_s,
                u"Source Han Sans SC"_s, u"Droid Sans Fallback"_s};
    }
    Q_UNREACHABLE();
}

} // namespace

QFont gameFont(FontFace face, double points, FontStyle style)
{
    QFont font;
    font.setFamilies(families(face));
    font.setStyleHint(face == FontFace::Hei ? QFont::SansSerif : QFont::Serif);
    font.setPixelSize(Twips::pointsToPixels(points));
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // The Song stand-in carries heavy hinting programs; running them costs a window's worth of
    // memory at start for no visible gain at these sizes.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
