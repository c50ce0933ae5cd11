// SPDX-License-Identifier: MIT
// The contact window's captions, tooltips and link targets, in one place for a maker to fill in.
#pragma once

#include <QCoreApplication>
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

// Label1 .. Label10, in that order, in the player's language. Accounts and addresses go into the
// captions as %1, so that filling them in leaves the catalogues as they are.
inline std::array<ContactEntry, 10> labels()
{
    const QString microblog = QStringLiteral("https://t.example.org/maker");
    const QString space = QStringLiteral("https://space.example.org/maker");
    return {{
        // Label1: first messenger account, for programming questions.
        {QCoreApplication::translate("ContactDetails", "QQ：%1").arg(programmingAccount()),
         QCoreApplication::translate("ContactDetails", "这个号码专门解答编程方面的问题"),
         messengerLink(programmingAccount())},
        // Label2: mail.
        {QCoreApplication::translate("ContactDetails", "邮箱：%1").arg(mailAddress()),
         QCoreApplication::translate("ContactDetails", "有事请给我写信，来信必复"),
         QStringLiteral("mailto:") + mailAddress()},
        // Label3: the author line, leading to an introduction.
        {QCoreApplication::translate("ContactDetails", "作者：示例作者(阿例)→简介"),
         QCoreApplication::translate("ContactDetails", "查看作者的详细介绍"),
         QStringLiteral("https://blog.example.com/about.html")},
        // Label4: the version line, written when the window loads.
        {QString(), QString(), QString()},
        // Label5: the shop messenger.
        {QCoreApplication::translate("ContactDetails", "旺旺：%1").arg(QStringLiteral("exshop")),
         QCoreApplication::translate("ContactDetails", "购买源代码或设计图片请用旺旺联系"),
         QString()},
        // Label6: a short self-description, three lines.
        {QCoreApplication::translate("ContactDetails",
                                     "示例作者，业余程序员兼平面设计师，喜欢编写益智小游戏，也画图标、"
                                     "做界面。承接网页设计、图标绘制和小程序定制，价格公道，交稿及时，"
                                     "欢迎光临小店。"),
         QCoreApplication::translate("ContactDetails", "专业平面设计：网页、图标、界面，欢迎选购"),
         QStringLiteral("https://shop.example.com/")},
        // Label7: microblog.
        {QCoreApplication::translate("ContactDetails", "微博：%1").arg(microblog),
         QCoreApplication::translate("ContactDetails", "关注我的微博，随时了解最新动态"),
         microblog},
        // Label8: the mobile messenger.
        {QCoreApplication::translate("ContactDetails", "微信：%1").arg(QStringLiteral("exmaker")),
         QCoreApplication::translate("ContactDetails", "用手机微信也能找到我"),
         QString()},
        // Label9: second messenger account, for graphic design questions.
        {QCoreApplication::translate("ContactDetails", "QQ：%1").arg(designAccount()),
         QCoreApplication::translate("ContactDetails", "这个号码专门解答平面设计方面的问题"),
         messengerLink(designAccount())},
        // Label10: personal space.
        {QCoreApplication::translate("ContactDetails", "个人空间：%1").arg(space),
         QCoreApplication::translate("ContactDetails", "空间内容每天更新，欢迎来访"),
         space},
    }};
}

} // namespace ContactDetails
