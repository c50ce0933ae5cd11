// SPDX-License-Identifier: MIT
// One of our catalogues from the build, installed for a test's while.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTranslator>

#include <memory>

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
