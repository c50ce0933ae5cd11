// SPDX-License-Identifier: MIT
// The game window's texts and design.
#include "gametexts.h"

#include "appfacts.h"

using namespace Qt::Literals::StringLiterals;

namespace GameTexts {

QString designCaption()
{
    return u"Pexilo"_s;
}

QString countCaption(int moves)
{
    // No move yet in this deal: the caption the deal gave.
    if (moves == 0)
        return designCaption();
    return u"Pexilo-"_s + u"已走 "_s + QString::number(moves) + u" 步"_s;
}

QString runningText()
{
    return u"游戏已运行，请检查！"_s;
}

QString winText()
{
    return u" 恭喜您，您过关了"_s;
}

QString winTitle()
{
    return u"提示"_s;
}

QString rulesText()
{
    return u"将数字从1至8依次排列,\r\n\r\n每过一局得1分."_s;
}

QString rulesTitle()
{
    return u"说明"_s;
}

QString versionBoxText()
{
    return u"Pexilo 作者：示例作者　创作于 2008年1月1日　最后修订于 2026年12月13日"_s
        + u"\r\n\r\n"_s + u"版本 "_s + versionText(programVersion(), VersionDigits::AsTheyAre);
}

QString versionTitle()
{
    return u"版权"_s;
}

QString keysText()
{
    return u"方向键：把空格旁边的方块滑进空格\r\n"
           u"H：提示一步，来得及算出最短解法时走它的第一步，否则走一步好棋\r\n"
           u"Ctrl+Z：撤销上一步\r\n"
           u"Ctrl+Y 或 Ctrl+Shift+Z：重做刚撤销的一步\r\n"
           u"F1：显示这些按键"_s;
}

QString keysTitle()
{
    return u"按键"_s;
}

QString linkCaption()
{
    return u"作者信息"_s;
}

QString menuCaption()
{
    return u"主菜单"_s;
}

QString explainCaption()
{
    return u"Pexilo说明"_s;
}

QString aboutCaption()
{
    return u"关于Pexilo"_s;
}

QString quitCaption()
{
    return u"退  出"_s;
}

QString boardName()
{
    return u"棋盘"_s;
}

QString emptyCellText(int row, int column)
{
    return u"空格在第 %1 行第 %2 列"_s.arg(row).arg(column);
}

QString movedTileText(const QString &tile, int row, int column)
{
    return u"移动了 %1，"_s.arg(tile) + emptyCellText(row, column);
}

} // namespace GameTexts

const Design &designFor(int side)
{
    static const Design form1{5535, 3360, 26.25, 3720, 1440, 2040, 2640,
                              u"4X4 布局"_s, u"3X3 布局"_s, 3840, 600};
    static const Design form3{4215, 2535, 42, 2640, 720, 1320, 1920,
                              u"3X3 布局"_s, u"4X4 布局"_s, 2760, 240};
    return side == 4 ? form1 : form3;
}
