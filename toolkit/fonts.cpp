// SPDX-License-Identifier: MIT
// Font look-up with fallbacks.
#include "fonts.h"

#include "twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <array>
#include <optional>

namespace {

using namespace Qt::Literals::StringLiterals;

enum class Script { Simplified, Traditional, Latin };

Script currentScript()
{
    const QString script = textScript();
    if (script == u"Hant")
        return Script::Traditional;
    if (script == u"Latn")
        return Script::Latin;
    return Script::Simplified;
}

// The faces of a kind for Chinese text, the named face first, then the stand-ins drawn for the
// script, then Debian's Noto CJK of the other script, which still has every character.
QStringList chineseFamilies(FontFace face, Script script)
{
    const bool traditional = script == Script::Traditional;
    switch (face) {
    case FontFace::Song:
    case FontFace::NewSong: {
        QStringList named = face == FontFace::Song
            ? QStringList{u"宋体"_s, u"SimSun"_s, u"NSimSun"_s}
            : QStringList{u"新宋体"_s, u"NSimSun"_s, u"SimSun"_s};
        if (traditional)
            return QStringList{u"新細明體"_s, u"PMingLiU"_s, u"MingLiU"_s, u"AR PL UMing TW"_s,
                               u"Noto Serif CJK TC"_s, u"Source Han Serif TC"_s}
                + named + QStringList{u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s};
        return named
            + QStringList{u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s, u"Source Han Serif SC"_s,
                          u"AR PL UMing TW"_s, u"Noto Serif CJK TC"_s};
    }
    case FontFace::Hei:
        if (traditional)
            return {u"微軟正黑體"_s, u"Microsoft JhengHei"_s, u"Noto Sans CJK TC"_s,
                    u"Source Han Sans TC"_s, u"黑体"_s, u"SimHei"_s, u"WenQuanYi Zen Hei"_s,
                    u"Noto Sans CJK SC"_s, u"Droid Sans Fallback"_s};
        return {u"黑体"_s, u"SimHei"_s, u"WenQuanYi Zen Hei"_s, u"Noto Sans CJK SC"_s,
                u"Source Han Sans SC"_s, u"Noto Sans CJK TC"_s, u"Droid Sans Fallback"_s};
    }
    Q_UNREACHABLE();
}

// Sans faces for English text: the Song stand-ins' Latin letters are a typewriter's.
const QStringList latinFamilies{u"DejaVu Sans"_s, u"Liberation Sans"_s, u"Noto Sans"_s,
                                u"FreeSans"_s, u"Arial"_s};

// Every family name fontconfig knows, in every language it lists them, case-folded: the names
// Qt's own matching accepts. Listed without substitution, which costs a fraction of asking for
// one missing name.
QSet<QString> installedFamilyNames()
{
    QSet<QString> names;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *name = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch;
             ++k)
            names.insert(QString::fromUtf8(reinterpret_cast<const char *>(name)).toCaseFolded());
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return names;
}

// The first installed family of `wanted` alone, or, where none is installed, the whole list
// for Qt's fallbacks to choose from. Handed the whole list, Qt sorts fontconfig's fallbacks for
// every missing name of every font it loads; it would pick the same first installed family in
// the end.
QStringList firstInstalled(const QStringList &wanted)
{
    static const QSet<QString> installed = installedFamilyNames();
    for (const QString &name : wanted) {
        if (installed.contains(name.toCaseFolded()))
            return {name};
    }
    return wanted;
}

// The families of a face for a script, found once per process.
const QStringList &resolvedFamilies(FontFace face, Script script)
{
    static std::array<std::array<std::optional<QStringList>, 3>, 3> resolved;
    std::optional<QStringList> &families =
        resolved.at(static_cast<size_t>(script)).at(static_cast<size_t>(face));
    if (!families) {
        if (script == Script::Latin) {
            // The Latin face draws the letters, the Chinese face what it lacks.
            families = firstInstalled(latinFamilies)
                + firstInstalled(chineseFamilies(face, Script::Simplified));
        } else {
            families = firstInstalled(chineseFamilies(face, script));
        }
    }
    return *families;
}

} // namespace

void setApplicationFontForScript()
{
    Script script = currentScript();
    if (script == Script::Latin)
        script = Script::Simplified;
    QFont font = QApplication::font();
    font.setFamilies(QStringList{font.family()}
                     + firstInstalled(chineseFamilies(FontFace::Hei, script)
                                      + chineseFamilies(FontFace::Song, script)));
    QApplication::setFont(font);
}

QString textScript()
{
    //: The script the texts of this catalogue are written in, never shown: "Hans" (Simplified
    //: Chinese), "Hant" (Traditional Chinese) or "Latn" (a language in Latin letters). It picks
    //: the faces of the game's fonts.
    return QCoreApplication::translate("Fonts", "Hans");
}

QFont gameFont(FontFace face, double points, FontStyle style)
{
    const Script script = style.numerals ? Script::Simplified : currentScript();
    QFont font;
    font.setFamilies(resolvedFamilies(face, script));
    font.setStyleHint(face == FontFace::Hei || script == Script::Latin ? QFont::SansSerif
                                                                       : QFont::Serif);
    font.setPixelSize(Twips::pointsToPixels(points));
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // The Song stand-in carries heavy hinting programs; running them costs a window's worth of
    // memory at start for no visible gain at these sizes.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
