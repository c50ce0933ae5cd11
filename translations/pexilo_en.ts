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
        <translation>This account answers questions about programming</translation>
    </message>
    <message>
        <source>邮箱：%1</source>
        <translation>Mail: %1</translation>
    </message>
    <message>
        <source>有事请给我写信，来信必复</source>
        <translation>Write to me about anything: every letter gets an answer</translation>
    </message>
    <message>
        <source>作者：示例作者(阿例)→简介</source>
        <translation>By Example Author → About</translation>
    </message>
    <message>
        <source>查看作者的详细介绍</source>
        <translation>Read more about the author</translation>
    </message>
    <message>
        <source>旺旺：%1</source>
        <translation>Shop: %1</translation>
    </message>
    <message>
        <source>购买源代码或设计图片请用旺旺联系</source>
        <translation>To buy source code or designs, contact me on Wangwang</translation>
    </message>
    <message>
        <source>示例作者，业余程序员兼平面设计师，喜欢编写益智小游戏，也画图标、做界面。承接网页设计、图标绘制和小程序定制，价格公道，交稿及时，欢迎光临小店。</source>
        <translation>Example Author, hobby programmer and graphic designer: puzzle games, icons, interfaces. Web design and small programs to order, fair prices, on time!</translation>
    </message>
    <message>
        <source>专业平面设计：网页、图标、界面，欢迎选购</source>
        <translation>Professional graphic design: web pages, icons, interfaces. Come and see!</translation>
    </message>
    <message>
        <source>微博：%1</source>
        <translation>Weibo: %1</translation>
    </message>
    <message>
        <source>关注我的微博，随时了解最新动态</source>
        <translation>Follow me on Weibo for all the latest news</translation>
    </message>
    <message>
        <source>微信：%1</source>
        <translation>WeChat: %1</translation>
    </message>
    <message>
        <source>用手机微信也能找到我</source>
        <translation>You can find me on WeChat on your phone too</translation>
    </message>
    <message>
        <source>这个号码专门解答平面设计方面的问题</source>
        <translation>This account answers questions about graphic design</translation>
    </message>
    <message>
        <source>个人空间：%1</source>
        <translation>My space: %1</translation>
    </message>
    <message>
        <source>空间内容每天更新，欢迎来访</source>
        <translation>New things every day: come and visit</translation>
    </message>
</context>
<context>
    <name>FrmAbout</name>
    <message>
        <source>设置磁盘图片</source>
        <extracomment>The contact window&apos;s title (&quot;Set the disk picture&quot;). The window has no frame: only a task switcher or a screen reader shows it.</extracomment>
        <translation>Set Disk Picture</translation>
    </message>
    <message>
        <source>版本：%1</source>
        <extracomment>%1: the version, &quot;2.01.0269&quot;.</extracomment>
        <translation>Version: %1</translation>
    </message>
</context>
</TS>
