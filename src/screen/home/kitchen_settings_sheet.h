// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme/theme_palette.h"

#include <QWidget>
#include <functional>

class Chime;
class KitchenSettings;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class Stepper;
class SubmitButton;

// "Kitchen settings", a sheet over the home screen: the new-order chime, when
// ticket timers turn amber and red, the card text size, full screen on start, the
// theme and the words that make a card's line stand out.
// Every change goes to KitchenSettings at once, and so takes effect at once.
class KitchenSettingsSheet : public QWidget
{
    Q_OBJECT

public:
    // Changes `settings`; "Play" plays `chime`. Both must outlive the sheet.
    KitchenSettingsSheet(KitchenSettings &settings, Chime &chime, QWidget *parent = nullptr);

    QCheckBox *chimeSwitch() const { return m_chime; }
    Stepper *volumeStepper() const { return m_volume; }
    SubmitButton *playButton() const { return m_play; }
    Stepper *warnAfterStepper() const { return m_warnAfter; }
    Stepper *lateAfterStepper() const { return m_lateAfter; }
    Stepper *textSizeStepper() const { return m_textSize; }
    // Steps through KitchenSettings::languageChoices(), in their order.
    Stepper *languageStepper() const { return m_language; }
    QCheckBox *fullScreenSwitch() const { return m_fullScreen; }
    // One button per theme, the kitchen's checked.
    QAbstractButton *themeButton(ThemeName theme) const;
    QLineEdit *highlightWordsField() const { return m_highlightWords; }
    SubmitButton *doneButton() const { return m_done; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *heading();
    QWidget *chimeSection();
    QWidget *timersSection();
    QWidget *screenSection();
    QWidget *highlightSection();
    QWidget *languageSection();
    QWidget *chimeRow();
    QWidget *volumeRow();
    QWidget *warnAfterRow();
    QWidget *lateAfterRow();
    QWidget *timerNote();
    QWidget *textSizeRow();
    QWidget *languageRow();
    QWidget *fullScreenRow();
    QWidget *themeRow();
    QWidget *doneRow();

    // A stepper that starts at the setting's value and hands every change to `apply`.
    Stepper *settingStepper(const QString &objectName, const QString &name, int min, int max, int step,
                            std::function<QString(int)> text, int value, void (KitchenSettings::*apply)(int));

    KitchenSettings &m_settings;
    Chime &m_chimeSound;
    QCheckBox *m_chime = nullptr;
    Stepper *m_volume = nullptr;
    SubmitButton *m_play = nullptr;
    Stepper *m_warnAfter = nullptr;
    Stepper *m_lateAfter = nullptr;
    Stepper *m_textSize = nullptr;
    Stepper *m_language = nullptr;
    QCheckBox *m_fullScreen = nullptr;
    QButtonGroup *m_themes = nullptr;
    QLineEdit *m_highlightWords = nullptr;
    SubmitButton *m_done = nullptr;
};
