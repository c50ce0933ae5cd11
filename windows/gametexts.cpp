// SPDX-License-Identifier: MIT
// The game window's texts and design.
#include "gametexts.h"

#include "appfacts.h"
#include "fonts.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

// Every text goes through the catalogue of the player's language under the context "GameTexts";
// the sources are the game's own texts, shown as they are when no catalogue is loaded. Comments
// starting "//:" are for the translators: lupdate copies them into the .ts files.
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
    //: The caption once moves have been made in a deal: %n is their count. Keep "Pexilo" at
    //: the front, as the caption at a deal is "Pexilo" alone.
    return QCoreApplication::translate("GameTexts", "Pexilo-已走 %n 步", nullptr, moves);
}

QString runningText()
{
    //: A second copy of the game was started; its box is titled with the program's name.
    return QCoreApplication::translate("GameTexts", "游戏已运行，请检查！");
}

QString runningTitle()
{
    // The program's own texts title it with the executable's name, as the game always has; a
    // translation with the program's name, as its readers expect a box to be titled.
    return textScript() == u"Hans" ? executableName() : designCaption();
}

QString winText()
{
    //: The board is solved. The leading space sets the text off the box's icon: keep it.
    return QCoreApplication::translate("GameTexts", " 恭喜您，您过关了");
}

QString winTitle()
{
    //: The title of the box that says the board is solved ("Notice"): a translation may put
    //: what its readers expect of such a box.
    return QCoreApplication::translate("GameTexts", "提示");
}

QString rulesText()
{
    //: The rules box, first paragraph ("Put the numbers from 1 to 8 in order"). It says 1 to 8
    //: on the 4x4 board too: a translation says what the player is to do on either board.
    return QCoreApplication::translate("GameTexts", "将数字从1至8依次排列,") + u"\r\n\r\n"_s
        //: The rules box, second paragraph ("Every game won scores a point"). The game keeps no
        //: score: a translation says what does happen, a new deal.
        + QCoreApplication::translate("GameTexts", "每过一局得1分.");
}

QString rulesTitle()
{
    //: The title of the rules box.
    return QCoreApplication::translate("GameTexts", "说明");
}

QString versionBoxText()
{
    //: The credits line of the version box: the author, when the game was written and when it
    //: was last revised. One line: the box grows to show it whole.
    return QCoreApplication::translate("GameTexts", "Pexilo 作者：示例作者　创作于 2008年1月1日　"
                                                    "最后修订于 2026年12月13日")
        + u"\r\n\r\n"_s
        //: %1: the version, "2.1.269".
        + QCoreApplication::translate("GameTexts", "版本 %1")
              .arg(versionText(programVersion(), VersionDigits::AsTheyAre));
}

QString versionTitle()
{
    //: The title of the version box ("Copyright"). The box holds no copyright notice: a
    //: translation names what it shows.
    return QCoreApplication::translate("GameTexts", "版权");
}

QString keysText()
{
    // A text a line, each a line of the box.
    return QStringList{
        //: F1's box, a line a key.
        QCoreApplication::translate("GameTexts", "方向键：把空格旁边的方块滑进空格"),
        //: The hint key, in plain words: the game makes a move toward the solution.
        QCoreApplication::translate("GameTexts",
                                    "H：提示一步，来得及算出最短解法时走它的第一步，否则走一步好棋"),
        QCoreApplication::translate("GameTexts", "Ctrl+Z：撤销上一步"),
        QCoreApplication::translate("GameTexts", "Ctrl+Y 或 Ctrl+Shift+Z：重做刚撤销的一步"),
        QCoreApplication::translate("GameTexts", "F1：显示这些按键"),
    }.join(u"\r\n"_s);
}

QString keysTitle()
{
    //: The title of F1's box.
    return QCoreApplication::translate("GameTexts", "按键");
}

QString linkCaption()
{
    //: The link that opens the contact window. Short: on the 3x3 window it has room for about
    //: four Chinese characters or six Latin letters.
    return QCoreApplication::translate("GameTexts", "作者信息");
}

QString menuCaption()
{
    //: The title of the menu a right click on a tile opens (most desktops do not show it).
    return QCoreApplication::translate("GameTexts", "主菜单");
}

QString explainCaption()
{
    //: The menu's first item: opens the rules box.
    return QCoreApplication::translate("GameTexts", "Pexilo说明");
}

QString aboutCaption()
{
    //: The menu's second item: opens the version box.
    return QCoreApplication::translate("GameTexts", "关于Pexilo");
}

QString quitCaption()
{
    //: The button that ends the game. The two spaces space out a two-character caption.
    return QCoreApplication::translate("GameTexts", "退  出");
}

QString boardName()
{
    //: What a screen reader calls the board.
    return QCoreApplication::translate("GameTexts", "棋盘");
}

QString emptyCellText(int row, int column)
{
    //: For screen readers: %1 the row, counted from the top, %2 the column, counted from the
    //: left, both from 1.
    return QCoreApplication::translate("GameTexts", "空格在第 %1 行第 %2 列").arg(row).arg(column);
}

QString movedTileText(const QString &tile, int row, int column)
{
    //: For screen readers, after a move by key: %1 the number of the tile moved, then where the
    //: empty cell is, %2 its row and %3 its column, counted from 1.
    return QCoreApplication::translate("GameTexts", "移动了 %1，空格在第 %2 行第 %3 列")
        .arg(tile, QString::number(row), QString::number(column));
}

} // namespace GameTexts

Design designFor(int side)
{
    //: A button: a new deal on the 4x4 board. The buttons are 97 pixels wide, in a 9-point
    //: type: about twelve Latin letters.
    const QString four = QCoreApplication::translate("GameTexts", "4X4 布局");
    //: A button: a new deal on the 3x3 board (97 pixels wide).
    const QString three = QCoreApplication::translate("GameTexts", "3X3 布局");
    if (side == 4)
        return {5535, 3360, 26.25, 3720, 1440, 2040, 2640, four, three, 3840, 600};
    return {4215, 2535, 42, 2640, 720, 1320, 1920, three, four, 2760, 240};
}
