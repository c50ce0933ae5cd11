// SPDX-License-Identifier: MIT
// Font look-up with fallbacks.
#include "fonts.h"

#include "twips.h"

#include <QSet>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <array>
#include <optional>

namespace {

QStringList namedFamilies(FontFace face)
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

// The face's first installed family alone, found once per process. Handed the whole list, Qt
// sorts fontconfig's fallbacks for every missing name of every font it loads; it would pick the
// same first installed family in the end. Where none is installed the whole list goes, and Qt's
// fallbacks choose.
const QStringList &resolvedFamilies(FontFace face)
{
    static std::array<std::optional<QStringList>, 3> resolved;
    std::optional<QStringList> &families = resolved.at(static_cast<size_t>(face));
    if (!families) {
        static const QSet<QString> installed = installedFamilyNames();
        const QStringList wanted = namedFamilies(face);
        families = wanted;
        for (const QString &name : wanted) {
            if (installed.contains(name.toCaseFolded())) {
                families = QStringList{name};
                break;
            }
        }
    }
    return *families;
}

} // namespace

QFont gameFont(FontFace face, double points, FontStyle style)
{
    QFont font;
    font.setFamilies(resolvedFamilies(face));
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
