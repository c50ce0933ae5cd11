// SPDX-License-Identifier: MIT
// One of our catalogues from the build, installed for a test's while.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <utility>

// Installed for as long as it lives; none for "". The build's catalogues are in the folder
// PEXILO_CATALOGUE_FOLDER names.
class Catalogue
{
public:
    explicit Catalogue(const QString &name)
    {
        if (name.isEmpty())
            return;
        m_translator = std::make_unique<QTranslator>();
        const QString path = QDir(qEnvironmentVariable("PEXILO_CATALOGUE_FOLDER"))
                                 .filePath(QStringLiteral("pexilo_") + name + QStringLiteral(".qm"));
        QVERIFY2(m_translator->load(path), qPrintable(path));
        QVERIFY(QCoreApplication::installTranslator(m_translator.get()));
    }
    ~Catalogue()
    {
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
    }
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;

private:
    std::unique_ptr<QTranslator> m_translator;
};

// The languages a layout is checked in: the program's own texts, the longest (English) and
// another script (Traditional Chinese); a row's name and its catalogue ("" for none).
inline const std::pair<const char *, QString> layoutLanguages[] = {
    {"own texts", QString()},
    {"English", QStringLiteral("en")},
    {"Traditional Chinese", QStringLiteral("zh_TW")},
};

// A test's rows, one for each of layoutLanguages, in the column "catalogue".
inline void addLayoutLanguageRows()
{
    QTest::addColumn<QString>("catalogue");
    for (const auto &[name, catalogue] : layoutLanguages)
        QTest::newRow(name) << catalogue;
}
