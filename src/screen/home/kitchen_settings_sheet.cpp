// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/home/kitchen_settings_sheet.h"

#include "custom_widgets/app_utils.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/stepper.h"
#include "custom_widgets/tap_check_box.h"
#include "custom_widgets/theme_recolour.h"
#include "settings/kitchen_settings.h"
#include "sound/chime.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lays out the kitchen's settings in two columns of titled sections and ties each control to
// KitchenSettings. The free functions at the top make the plain pieces (labels, sections, rows,
// switches), and the sheet's own methods fill them with controls and connect these. A control
// first takes the stored value and is connected only afterwards, so opening the sheet writes
// nothing back. From then on each change goes to the settings as it is made, which leaves the Done
// button with nothing to save. The chime switch and the theme buttons also follow changes made
// elsewhere.
QLabel *textLabel(const QString &text, const TextStyle &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    return label;
}

// A titled group of rows.
QWidget *section(const QString &objectName, const QString &title, const QList<QWidget *> &rows)
{
    auto *box = new QWidget;
    box->setObjectName(objectName);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // Fingertip-sized rows stand apart by their own height: a small gap keeps every
    // section in a 1024×600 window.
    column->setSpacing(6);
    column->addWidget(textLabel(title, normalTextStyle({.color = AppColors::primaryColor, .fontWeight = 700})));
    for (QWidget *row : rows)
        column->addWidget(row);
    // Spare height gathers under the last row, so the rows stay close together instead of
    // spreading out.
    column->addStretch(1);
    return box;
}

// A label on the left, its control on the right.
QWidget *labelledRow(const QString &label, QWidget *control, QWidget *extra = nullptr)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QLabel *caption = textLabel(label, normalTextStyle());
    caption->setMinimumWidth(120);
    // Ties the caption to its control, so that assistive tools can tell which control the words
    // belong to.
    caption->setBuddy(control);
    // The caption alone stretches. It takes the spare width and so pushes the control, and the
    // extra widget if there is one, to the right edge.
    row->addWidget(caption, 1);
    row->addWidget(control);
    if (extra)
        row->addWidget(extra);
    return box;
}

// The box is returned already set to the stored value and not yet connected. Callers connect it
// after this call, so the first setChecked reaches no setter.
QCheckBox *switchBox(const QString &objectName, const QString &text, bool checked)
{
    auto *box = new TapCheckBox(text);
    box->setObjectName(objectName);
    box->setAccessibleName(text);
    box->setFont(normalTextStyle().font());
    box->setChecked(checked);
    box->setCursor(Qt::PointingHandCursor);
    // The tick takes the accent colour, as on the login form.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, AppColors::primaryColor);
    palette.setColor(QPalette::Base, AppColors::white);
    palette.setColor(QPalette::WindowText, AppColors::black);
    box->setPalette(palette);
    return box;
}

// A free function has no tr() of its own, so the class is named as the context and the words are
// looked up beside the sheet's other texts. 5 gives "5 min".
QString minutesText(int minutes)
{
    return QCoreApplication::translate("KitchenSettingsSheet", "%1 min", "minutes").arg(minutes);
}

// Only "%1" is replaced; the lone percent sign after it stays as it is, so 80 gives "80 %".
QString percentText(int percent)
{
    return QCoreApplication::translate("KitchenSettingsSheet", "%1 %", "a percentage").arg(percent);
}

} // namespace

// The two references are set before the body runs, because the section methods called there
// already read the settings.
KitchenSettingsSheet::KitchenSettingsSheet(KitchenSettings &settings, Chime &chime, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_chimeSound(chime)
{
    setObjectName(QStringLiteral("kitchenSettingsSheet"));
    setAccessibleName(tr("Kitchen settings"));
    // Leaves what lies outside the rounded shape drawn by paintEvent see-through; otherwise the
    // top corners would show as filled squares.
    setAttribute(Qt::WA_TranslucentBackground);

    // Two columns that each take the height they need: the screen section's rows do not
    // have to match the highlight words' beside them.
    auto *sections = new QHBoxLayout;
    sections->setSpacing(40);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    for (QVBoxLayout *side : {left, right}) {
        side->setSpacing(14);
        // Equal stretch gives both columns the same share of the spare width.
        sections->addLayout(side, 1);
    }
    left->addWidget(chimeSection());
    left->addWidget(screenSection());
    left->addWidget(languageSection());
    // The highlight words under the timers, beside the screen section: a row of their
    // own would not leave a 1024×600 window room for the sheet.
    right->addWidget(timersSection());
    right->addWidget(highlightSection());
    // The slack goes below the last section of each column, so the shorter column keeps to the top
    // instead of spreading to match the taller one.
    left->addStretch();
    right->addStretch();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 12, 28, 12);
    column->setSpacing(10);
    column->addWidget(heading());
    // The sections were made without a parent. Adding their layout to the one installed on the
    // sheet makes the sheet their parent, and so their owner.
    column->addLayout(sections);
    column->addWidget(doneRow());
}

// Makes the stepper for a setting that is a plain number. The link runs one way: the stepper
// writes to the setting but does not follow a change made elsewhere while the sheet is open.
Stepper *KitchenSettingsSheet::settingStepper(const QString &objectName, const QString &name, int min, int max,
                                              int step, std::function<QString(int)> text, int value,
                                              void (KitchenSettings::*apply)(int))
{
    auto *stepper = new Stepper(name, min, max, step, std::move(text));
    stepper->setObjectName(objectName);
    // Must come before the connect below, so that showing the stored value cannot call the setter.
    stepper->setValue(value);
    connect(stepper, &Stepper::valueChanged, &m_settings, apply);
    return stepper;
}

void KitchenSettingsSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    // The shape runs 20 pixels past the bottom edge, as far as its corner radius, so the lower
    // curves fall outside the widget and only the top corners look round. On a sheet 500 high the
    // shape ends at 520 and its lower curves start at 500.
    sheet.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 20), 20, 20);
    painter.fillPath(sheet, ThemeRecolour::fill(this, AppColors::white));
}

QWidget *KitchenSettingsSheet::heading()
{
    QLabel *title = textLabel(tr("Kitchen settings"), normalTextStyle({.fontSize = 22, .fontWeight = 700}));
    title->setObjectName(QStringLiteral("settingsTitle"));
    return title;
}

QWidget *KitchenSettingsSheet::chimeSection()
{
    // The row methods do more than return a widget: each also sets the member that its accessor
    // hands out, which is null until then.
    return section(QStringLiteral("chimeSection"), tr("New-order chime"), {chimeRow(), volumeRow()});
}

QWidget *KitchenSettingsSheet::timersSection()
{
    return section(QStringLiteral("timersSection"), tr("Ticket timers"), {warnAfterRow(), lateAfterRow(), timerNote()});
}

QWidget *KitchenSettingsSheet::screenSection()
{
    return section(QStringLiteral("screenSection"), tr("Screen", "the settings about the screen"),
                   {textSizeRow(), themeRow(), fullScreenRow()});
}

QWidget *KitchenSettingsSheet::languageSection()
{
    return section(QStringLiteral("languageSection"), tr("Language"), {languageRow()});
}

QWidget *KitchenSettingsSheet::highlightSection()
{
    // connect needs a pointer, and the lambda below copies this one, so it reaches the settings
    // without going through the sheet.
    KitchenSettings *settings = &m_settings;
    m_highlightWords = new QLineEdit(KitchenSettings::highlightWordsText(settings->highlightWords()));
    m_highlightWords->setObjectName(QStringLiteral("highlightWordsField"));
    m_highlightWords->setAccessibleName(tr("Highlight words"));
    m_highlightWords->setPlaceholderText(tr("None: no line is highlighted"));
    m_highlightWords->setFont(normalTextStyle().font());
    m_highlightWords->setMinimumHeight(48);
    // A list longer than the field reads from its first word.
    m_highlightWords->setCursorPosition(0);
    m_highlightWords->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 0 12px;"
                       " background: white; color: black; }"
                       "QLineEdit:focus { border: 2px solid %2; }")
            .arg(AppColors::buttonDisableColour.name(), AppColors::primaryColor.name()));
    // Every edit is in force at once; the text is tidied only once the cook is done
    // with it, so that a comma just typed is not taken away.
    connect(m_highlightWords, &QLineEdit::textEdited, settings, [settings](const QString &text) {
        // textEdited comes from the user's typing and not from setText, so the tidying below does
        // not come back through here.
        settings->setHighlightWords(KitchenSettings::highlightWordsFrom(text));
    });
    // Sent on Enter or when the field loses focus. The text is rebuilt from the words the settings
    // now hold, so the field ends up showing what was understood from the typing rather than the
    // typing itself.
    connect(m_highlightWords, &QLineEdit::editingFinished, this, [this] {
        m_highlightWords->setText(KitchenSettings::highlightWordsText(m_settings.highlightWords()));
        // setText leaves the cursor at the end, which would scroll a long list to its last word.
        m_highlightWords->setCursorPosition(0);
    });
    QLabel *note = textLabel(tr("Comma-separated. A choice or customisation line that holds one of "
                                "these words stands out in bold with a warning mark, and so does its "
                                "dish in the all-day counts."),
                             normalTextStyle({.color = AppColors::iconGrey, .fontSize = 13}));
    note->setObjectName(QStringLiteral("highlightNote"));
    // Without wrapping, the whole note would ask for one long line and widen the sheet.
    note->setWordWrap(true);
    return section(QStringLiteral("highlightSection"), tr("Highlight on cards"), {m_highlightWords, note});
}

QWidget *KitchenSettingsSheet::chimeRow()
{
    KitchenSettings *settings = &m_settings;
    m_chime = switchBox(QStringLiteral("chimeSwitch"), tr("Chime when a new ticket arrives"), settings->chimeEnabled());
    // The switch and the setting are connected both ways. This does not go round in circles,
    // because a check box sends toggled only when its state really changes: a value that comes
    // back to a box already showing it stops there.
    connect(m_chime, &QCheckBox::toggled, settings, &KitchenSettings::setChimeEnabled);
    // The header's speaker button turns the same setting.
    connect(settings, &KitchenSettings::chimeEnabledChanged, m_chime, &QCheckBox::setChecked);
    return m_chime;
}

QWidget *KitchenSettingsSheet::volumeRow()
{
    // Volume starts at 0, so silence can also be reached here while the chime switch stays on.
    m_volume = settingStepper(QStringLiteral("volumeStepper"), tr("Volume"), 0, KitchenSettings::maxVolumePercent, 10,
                              percentText, m_settings.chimeVolumePercent(), &KitchenSettings::setChimeVolumePercent);

    // No volume is handed to sample: the stepper has already put its value in the settings by the
    // time the button is pressed.
    m_play = submitButton(8, AppColors::white, [this] { m_chimeSound.sample(); }, tr("Play"),
                          {.borderColor = AppColors::primaryColor,
                           .height = 44,
                           .textStyle = normalTextStyle({.color = AppColors::primaryColor, .fontWeight = 600}),
                           .width = 76});
    m_play->setObjectName(QStringLiteral("playChimeButton"));
    m_play->setAccessibleName(tr("Play the chime"));
    m_play->setToolTip(tr("Play the chime at this volume"));
    m_play->setCursor(Qt::PointingHandCursor);
    return labelledRow(tr("Volume"), m_volume, m_play);
}

QWidget *KitchenSettingsSheet::warnAfterRow()
{
    // The lowest value is a word, not a number of minutes. It is caught here, before minutesText
    // would put "min" after it.
    const auto text = [](int minutes) {
        return minutes == KitchenSettings::warnAfterOff ? tr("Off") : minutesText(minutes);
    };
    // The range begins at warnAfterOff, so turning the warning off is one end of the same stepper
    // and needs no switch of its own.
    m_warnAfter = settingStepper(QStringLiteral("warnAfterStepper"), tr("Warn after"), KitchenSettings::warnAfterOff,
                                 KitchenSettings::maxMinutes, 1, text, m_settings.warnAfterMinutes(),
                                 &KitchenSettings::setWarnAfterMinutes);
    return labelledRow(tr("Warn after"), m_warnAfter);
}

QWidget *KitchenSettingsSheet::lateAfterRow()
{
    // Begins at minMinutes and uses minutesText directly: unlike the warning, this limit has no
    // "Off" to step down to.
    m_lateAfter = settingStepper(QStringLiteral("lateAfterStepper"), tr("Late after"), KitchenSettings::minMinutes,
                                 KitchenSettings::maxMinutes, 1, minutesText, m_settings.lateAfterMinutes(),
                                 &KitchenSettings::setLateAfterMinutes);
    return labelledRow(tr("Late after"), m_lateAfter);
}

QWidget *KitchenSettingsSheet::timerNote()
{
    QLabel *note = textLabel(tr("A ticket's timer turns amber once it has been in the kitchen for "
                                "\u201CWarn after\u201D, and red at \u201CLate after\u201D."),
                             normalTextStyle({.color = AppColors::iconGrey, .fontSize = 13}));
    note->setObjectName(QStringLiteral("timerNote"));
    note->setWordWrap(true);
    // Caps the width, so the sentence wraps into a few short lines and does not set the width of
    // its column.
    note->setMaximumWidth(360);
    return note;
}

QWidget *KitchenSettingsSheet::textSizeRow()
{
    m_textSize = settingStepper(QStringLiteral("textSizeStepper"), tr("Card text size"),
                                KitchenSettings::minTextSizePercent, KitchenSettings::maxTextSizePercent, 10,
                                percentText, m_settings.textSizePercent(), &KitchenSettings::setTextSizePercent);
    return labelledRow(tr("Card text size"), m_textSize);
}

QWidget *KitchenSettingsSheet::languageRow()
{
    // The stepper deals in whole numbers, and each is a position in this list. Both lambdas keep
    // their own copy of it, so a number means the same language when it is shown and when it is
    // stored.
    const QStringList choices = KitchenSettings::languageChoices();
    // Each language by its own name, so that a cook finds theirs whatever is on show.
    const auto name = [choices](int index) {
        // value() gives an empty string for a position outside the list instead of failing; that
        // would end at the last return.
        const QString code = choices.value(index);
        if (code == KitchenSettings::systemLanguage)
            return tr("System", "the language of the computer's system");
        if (code == QLatin1String("de"))
            return QStringLiteral("Deutsch");
        if (code == QLatin1String("es"))
            return QStringLiteral("Espa\u00F1ol");
        if (code == QLatin1String("fr"))
            return QStringLiteral("Fran\u00E7ais");
        // The fallback for every code not named above. A language added to languageChoices needs
        // its own case, or its step would read "English" too.
        return QStringLiteral("English");
    };
    // Positions count from 0, so five choices would give the range 0 to 4. settingStepper does not
    // fit here, because the position has to be turned into a code before it is stored.
    m_language = new Stepper(tr("Language"), 0, int(choices.size()) - 1, 1, name);
    m_language->setObjectName(QStringLiteral("languageStepper"));
    // indexOf gives -1 for a stored language that is not in the list; qMax turns that into 0, the
    // first choice. The stored value stays as it is until the cook steps, since the connect comes
    // after.
    m_language->setValue(int(qMax<qsizetype>(0, choices.indexOf(m_settings.language()))));
    connect(m_language, &Stepper::valueChanged, &m_settings,
            [this, choices](int index) { m_settings.setLanguage(choices.value(index)); });
    m_language->setToolTip(tr("A new language shows from the next start"));

    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(labelledRow(tr("Screens in", "the language the screens are shown in"), m_language));
    QLabel *note = textLabel(tr("A new language shows from the next start"),
                             normalTextStyle({.color = AppColors::iconGrey, .fontSize = 13}));
    note->setObjectName(QStringLiteral("languageNote"));
    note->setWordWrap(true);
    column->addWidget(note);
    return box;
}

QWidget *KitchenSettingsSheet::fullScreenRow()
{
    KitchenSettings *settings = &m_settings;
    m_fullScreen = switchBox(QStringLiteral("fullScreenSwitch"), tr("Full screen on start"), settings->fullScreen());
    // Only stores the choice. Nothing here changes the window that is open now.
    connect(m_fullScreen, &QCheckBox::toggled, settings, &KitchenSettings::setFullScreen);
    return m_fullScreen;
}

QWidget *KitchenSettingsSheet::themeRow()
{
    KitchenSettings *settings = &m_settings;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("themeChoice"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The group belongs to the box and goes with it. The box's layout, not the group, places the
    // buttons.
    m_themes = new QButtonGroup(box);
    // Checking one button unchecks the others, so the code below only ever checks and need not
    // clear the old choice.
    m_themes->setExclusive(true);
    const QList<std::pair<ThemeName, QString>> choices{{ThemeName::Light, tr("Light", "a theme")},
                                                       {ThemeName::Dark, tr("Dark", "a theme")},
                                                       {ThemeName::HighContrast, tr("High contrast", "a theme")}};
    for (const auto &[theme, caption] : choices) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("theme_") + ThemePalette::wordOf(theme));
        button->setText(caption);
        button->setAccessibleName(tr("Theme: %1").arg(caption));
        button->setCheckable(true);
        button->setChecked(theme == settings->theme());
        button->setFont(normalTextStyle({.fontSize = 14, .fontWeight = 600}).font());
        button->setMinimumSize(48, 48);
        button->setCursor(Qt::PointingHandCursor);
        // Checked in the brand's fill; the words say which is which, not the fill alone.
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: 1px solid %1; background: %2; color: %3;"
                           " padding: 0 10px; }"
                           "QToolButton:checked { background: %1; color: %2; }")
                .arg(AppColors::primaryColor.name(), AppColors::white.name(), AppColors::black.name()));
        // The theme's enum value serves as the button's id, and the two handlers below and
        // themeButton rely on it. The value -1 could not be used: the group takes it as a request
        // to pick an id itself.
        m_themes->addButton(button, int(theme));
        row->addWidget(button);
    }
    // idClicked answers a click, not setChecked, so a theme that arrives through the handler below
    // is not sent to the settings a second time.
    connect(m_themes, &QButtonGroup::idClicked, settings, [settings](int id) { settings->setTheme(ThemeName(id)); });
    connect(settings, &KitchenSettings::themeChanged, this, [this](ThemeName theme) {
        // button() is null for a theme that has no button here; the row then keeps the choice it
        // shows.
        if (QAbstractButton *button = m_themes->button(int(theme)))
            button->setChecked(true);
    });
    return labelledRow(tr("Theme", "the colours of every screen"), box);
}

QAbstractButton *KitchenSettingsSheet::themeButton(ThemeName theme) const
{
    // The group exists once themeRow has run. A theme without a button gives null as well, so
    // callers have to be ready for it.
    return m_themes ? m_themes->button(int(theme)) : nullptr;
}

QWidget *KitchenSettingsSheet::doneRow()
{
    // Only closes the sheet. There is no cancel beside it, as the changes are already in force.
    m_done = submitButton(8, AppColors::primaryColor, [this] { AppUtils::goBack(this); }, tr("Done"),
                          {.borderColor = std::nullopt,
                           .height = 44,
                           .textStyle = normalTextStyle({.color = AppColors::white, .fontWeight = 600}),
                           .width = 140});
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setAccessibleName(tr("Done"));
    m_done->setCursor(Qt::PointingHandCursor);
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(m_done);
    return box;
}
