<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ContactDetails</name>
    <message>
        <source>QQ：%1</source>
        <translation>QQ: %1</translation>
    </message>
    <message>
        <source>这个号码专门解答编程方面的问题</source>
        <translation>Ask me about programming here</translation>
    </message>
    <message>
        <source>邮箱：%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>有事请给我写信，来信必复</source>
        <translation>Write to me about anything: I answer every email</translation>
    </message>
    <message>
        <source>作者：示例作者(阿例)→简介</source>
        <translation>About me →</translation>
    </message>
    <message>
        <source>查看作者的详细介绍</source>
        <translation>Read more about the author</translation>
    </message>
    <message>
        <source>旺旺：%1</source>
        <translation>Wangwang: %1</translation>
    </message>
    <message>
        <source>购买源代码或设计图片请用旺旺联系</source>
        <translation>To buy source code or artwork, message me on Wangwang</translation>
    </message>
    <message>
        <source>示例作者，业余程序员兼平面设计师，喜欢编写益智小游戏，也画图标、做界面。承接网页设计、图标绘制和小程序定制，价格公道，交稿及时，欢迎光临小店。</source>
        <translation>Hobby programmer and graphic designer: puzzle games, icons and web pages made to order. Visit my shop!</translation>
    </message>
    <message>
        <source>专业平面设计：网页、图标、界面，欢迎选购</source>
        <translation>Graphic design for web pages, icons and interfaces</translation>
    </message>
    <message>
        <source>微博：%1</source>
        <translation>Weibo: %1</translation>
    </message>
    <message>
        <source>关注我的微博，随时了解最新动态</source>
        <translation>Follow me on Weibo for the latest news</translation>
    </message>
    <message>
        <source>微信：%1</source>
        <translation>WeChat: %1</translation>
    </message>
    <message>
        <source>用手机微信也能找到我</source>
        <translation>You can also find me on WeChat on your phone</translation>
    </message>
    <message>
        <source>这个号码专门解答平面设计方面的问题</source>
        <translation>Ask me about graphic design here</translation>
    </message>
    <message>
        <source>个人空间：%1</source>
        <translation>Blog: %1</translation>
    </message>
    <message>
        <source>空间内容每天更新，欢迎来访</source>
        <translation>Updated every day: come and visit</translation>
    </message>
</context>
<context>
    <name>Fonts</name>
    <message>
        <source>Hans</source>
        <extracomment>The script the texts of this catalogue are written in, never shown: &quot;Hans&quot; (Simplified Chinese), &quot;Hant&quot; (Traditional Chinese) or &quot;Latn&quot; (a language in Latin letters). It picks the faces of the game&apos;s fonts.</extracomment>
        <translation>Latn</translation>
    </message>
</context>
<context>
    <name>FrmAbout</name>
    <message>
        <source>设置磁盘图片</source>
        <extracomment>The contact window&apos;s title (&quot;Set the disk picture&quot;), which says nothing of the window. The window has no frame: a task switcher or a screen reader shows it. A translation names the window.</extracomment>
        <translation>Contact the Author</translation>
    </message>
    <message>
        <source>版本：%1</source>
        <extracomment>%1: the version, &quot;2.01.0269&quot;.</extracomment>
        <translation>Version: %1</translation>
    </message>
</context>
<context>
    <name>GameTexts</name>
    <message numerus="yes">
        <source>Pexilo-已走 %n 步</source>
        <extracomment>The caption once moves have been made in a deal: %n is their count. Keep &quot;Pexilo&quot; at the front, as the caption at a deal is &quot;Pexilo&quot; alone.</extracomment>
        <translation>
            <numerusform>Pexilo – %n move</numerusform>
            <numerusform>Pexilo – %n moves</numerusform>
        </translation>
    </message>
    <message>
        <source>游戏已运行，请检查！</source>
        <extracomment>A second copy of the game was started; its box is titled with the program&apos;s name.</extracomment>
        <translation>Pexilo is already running.</translation>
    </message>
    <message>
        <source> 恭喜您，您过关了</source>
        <extracomment>The board is solved. The leading space sets the text off the box&apos;s icon: keep it.</extracomment>
        <translation> Congratulations, you solved the puzzle!</translation>
    </message>
    <message>
        <source>提示</source>
        <extracomment>The title of the box that says the board is solved (&quot;Notice&quot;): a translation may put what its readers expect of such a box.</extracomment>
        <translation>Well Done</translation>
    </message>
    <message>
        <source>将数字从1至8依次排列,</source>
        <extracomment>The rules box, first paragraph (&quot;Put the numbers from 1 to 8 in order&quot;). It says 1 to 8 on the 4x4 board too: a translation says what the player is to do on either board.</extracomment>
        <translation>Slide the tiles until the numbers are in order, with the empty cell last.</translation>
    </message>
    <message>
        <source>每过一局得1分.</source>
        <translation>Each solved puzzle starts a new game.</translation>
    </message>
    <message>
        <source>说明</source>
        <extracomment>The title of the rules box.</extracomment>
        <translation>How to Play</translation>
    </message>
    <message>
        <source>Pexilo 作者：示例作者&#x3000;创作于 2008年1月1日&#x3000;最后修订于 2026年12月13日</source>
        <extracomment>The credits line of the version box: the author, when the game was written and when it was last revised. One line: the box grows to show it whole.</extracomment>
        <translation>Pexilo by Example Author. Written 1 Jan 2008, updated 13 Dec 2026.</translation>
    </message>
    <message>
        <source>版本 %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>版权</source>
        <extracomment>The title of the version box (&quot;Copyright&quot;). The box holds no copyright notice: a translation names what it shows.</extracomment>
        <translation>About Pexilo</translation>
    </message>
    <message>
        <source>方向键：把空格旁边的方块滑进空格</source>
        <extracomment>F1&apos;s box, a line a key.</extracomment>
        <translation>Arrow keys: slide a tile into the empty cell</translation>
    </message>
    <message>
        <source>H：提示一步，来得及算出最短解法时走它的第一步，否则走一步好棋</source>
        <extracomment>The hint key, in plain words: the game makes a move toward the solution.</extracomment>
        <translation>H: make a hint move toward the solution</translation>
    </message>
    <message>
        <source>Ctrl+Z：撤销上一步</source>
        <translation>Ctrl+Z: undo a move</translation>
    </message>
    <message>
        <source>Ctrl+Y 或 Ctrl+Shift+Z：重做刚撤销的一步</source>
        <translation>Ctrl+Y or Ctrl+Shift+Z: redo a move</translation>
    </message>
    <message>
        <source>F1：显示这些按键</source>
        <translation>F1: show this list</translation>
    </message>
    <message>
        <source>按键</source>
        <extracomment>The title of F1&apos;s box.</extracomment>
        <translation>Keys</translation>
    </message>
    <message>
        <source>作者信息</source>
        <extracomment>The link that opens the contact window. Short: on the 3x3 window it has room for about four Chinese characters or six Latin letters.</extracomment>
        <translation>Author</translation>
    </message>
    <message>
        <source>主菜单</source>
        <extracomment>The title of the menu a right click on a tile opens (most desktops do not show it).</extracomment>
        <translation>Main Menu</translation>
    </message>
    <message>
        <source>Pexilo说明</source>
        <extracomment>The menu&apos;s first item: opens the rules box.</extracomment>
        <translation>How to Play Pexilo</translation>
    </message>
    <message>
        <source>关于Pexilo</source>
        <extracomment>The menu&apos;s second item: opens the version box.</extracomment>
        <translation>About Pexilo</translation>
    </message>
    <message>
        <source>退  出</source>
        <extracomment>The button that ends the game. The two spaces space out a two-character caption.</extracomment>
        <translation>Quit</translation>
    </message>
    <message>
        <source>棋盘</source>
        <extracomment>What a screen reader calls the board.</extracomment>
        <translation>Board</translation>
    </message>
    <message>
        <source>空格在第 %1 行第 %2 列</source>
        <extracomment>For screen readers: %1 the row, counted from the top, %2 the column, counted from the left, both from 1.</extracomment>
        <translation>The empty cell is in row %1, column %2</translation>
    </message>
    <message>
        <source>移动了 %1，空格在第 %2 行第 %3 列</source>
        <extracomment>For screen readers, after a move by key: %1 the number of the tile moved, then where the empty cell is, %2 its row and %3 its column, counted from 1.</extracomment>
        <translation>Moved %1. The empty cell is in row %2, column %3</translation>
    </message>
    <message>
        <source>4X4 布局</source>
        <extracomment>A button: a new deal on the 4x4 board. The buttons are 97 pixels wide, in a 9-point type: about twelve Latin letters.</extracomment>
        <translation>4×4 Board</translation>
    </message>
    <message>
        <source>3X3 布局</source>
        <extracomment>A button: a new deal on the 3x3 board (97 pixels wide).</extracomment>
        <translation>3×3 Board</translation>
    </message>
</context>
</TS>
