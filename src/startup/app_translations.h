// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTranslator>

// The screens' language, installed for the whole application while this lives: the
// program's own texts (built into it) and Qt's for its standard controls. English is
// the language the texts are written in, so it installs nothing.
class AppTranslations
{
public:
    // `language` is a code the kitchen settings resolved: "en", "de", "es" or "fr".
    explicit AppTranslations(const QString &language);
    ~AppTranslations();
    AppTranslations(const AppTranslations &) = delete;
    AppTranslations &operator=(const AppTranslations &) = delete;

    // The languages the program's own texts come in, English aside.
    static QStringList shipped();
    // Empty when all is well, else what could not be loaded.
    QString problem() const { return m_problem; }

private:
    QTranslator m_program;
    QTranslator m_toolkit;
    bool m_programInstalled = false;
    bool m_toolkitInstalled = false;
    QString m_problem;
};
