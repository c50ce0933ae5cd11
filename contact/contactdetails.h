// SPDX-License-Identifier: MIT
// The contact window's captions, tooltips and link targets, in one place for a maker to fill in.
#pragma once

#include <QString>

#include <array>

// What one label of the contact window shows and opens.
struct ContactEntry
{
    QString caption;
    QString toolTip; // empty: the label has none
    QString link;    // empty: the label opens nothing
};

// Every value here is a placeholder that reaches no real person or service. Captions keep to
// the width the layout gives them: the positions are fixed and a long caption runs into its
// neighbour.
namespace ContactDetails {

// The two messenger accounts and the site name the messenger shows with a chat request.
inline QString programmingAccount()
{
    return QStringLiteral("10000001");
}

inline QString designAccount()
{
    return QStringLiteral("10000002");
}

inline QString messengerSite()
{
    return QStringLiteral("example.org");
}

inline QString mailAddress()
{
    return QStringLiteral("maker@example.com");
}

// A chat request the messenger's desktop program answers; the same site for every account.
inline QString messengerLink(const QString &account)
{
    return QStringLiteral("tencent://message/?uin=") + account + QStringLiteral("&Site=")
        + messengerSite() + QStringLiteral("&Menu=yes");
}

// Label1 .. Label10, in that order.
inline std::array<ContactEntry, 10> labels()
{
    return {{
        // Label1: first messenger account, for programming questions.
        {QStringLiteral("QQ：") + programmingAccount(),
         QStringLiteral("这个号码专门解答编程方面的问题"),
         messengerLink(programmingAccount())},
        // Label2: mail.
        {QStringLiteral("邮箱：") + mailAddress(),
         QStringLiteral("有事请给我写信，来信必复"),
         QStringLiteral("mailto:") + mailAddress()},
        // Label3: the author line, leading to an introduction.
        {QStringLiteral("作者：示例作者(阿例)→简介"),
         QStringLiteral("查看作者的详细介绍"),
         QStringLiteral("https://blog.example.com/about.html")},
        // Label4: the version line, written when the window loads.
        {QString(), QString(), QString()},
        // Label5: the shop messenger.
        {QStringLiteral("旺旺：exshop"),
         QStringLiteral("购买源代码或设计图片请用旺旺联系"),
         QString()},
        // Label6: a short self-description, three lines.
        {QStringLiteral("示例作者，业余程序员兼平面设计师，喜欢编写益智小游戏，也画图标、"
                        "做界面。承接网页设计、图标绘制和小程序定制，价格公道，交稿及时，"
                        "欢迎光临小店。"),
         QStringLiteral("专业平面设计：网页、图标、界面，欢迎选购"),
         QStringLiteral("https://shop.example.com/")},
        // Label7: microblog.
        {QStringLiteral("微博：https://t.example.org/maker"),
         QStringLiteral("关注我的微博，随时了解最新动态"),
         QStringLiteral("https://t.example.org/maker")},
        // Label8: the mobile messenger.
        {QStringLiteral("微信：exmaker"),
         QStringLiteral("用手机微信也能找到我"),
         QString()},
        // Label9: second messenger account, for graphic design questions.
        {QStringLiteral("QQ：") + designAccount(),
         QStringLiteral("这个号码专门解答平面设计方面的问题"),
         messengerLink(designAccount())},
        // Label10: personal space.
        {QStringLiteral("个人空间：https://space.example.org/maker"),
         QStringLiteral("空间内容每天更新，欢迎来访"),
         QStringLiteral("https://space.example.org/maker")},
    }};
}

} // namespace ContactDetails
