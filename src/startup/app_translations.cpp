// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/app_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

// Loads a shipped language's program catalogue and Qt's own into two translators it owns, and
// installs each one that loads until the destructor removes it. A code outside shipped(), "en"
// among them, installs nothing and is no problem; a missing program catalogue sets m_problem, yet
// Qt's is still tried.
AppTranslations::AppTranslations(const QString &language)
{
    if (!shipped().contains(language))
        return;
    if (m_program.load(QStringLiteral(":/i18n/ravelmoor_kds_%1.qm").arg(language)))
        m_programInstalled = QCoreApplication::installTranslator(&m_program);
    else
        m_problem = QStringLiteral("the %1 translations are missing from the program").arg(language);
    // Qt's own texts (a field's context menu) come with Qt; without them those stay English.
    if (m_toolkit.load(QStringLiteral("qtbase_%1").arg(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_toolkitInstalled = QCoreApplication::installTranslator(&m_toolkit);
}

AppTranslations::~AppTranslations()
{
    // Removed in the reverse order of installing.
    if (m_toolkitInstalled)
        QCoreApplication::removeTranslator(&m_toolkit);
    if (m_programInstalled)
        QCoreApplication::removeTranslator(&m_program);
}

QStringList AppTranslations::shipped()
{
    return {QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr")};
}
