// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <optional>

// The kitchen's looks: today's light one, a dark one for dim kitchens and glare, and a
// high-contrast one in black and white with the status colours at full strength.
enum class ThemeName { Light, Dark, HighContrast };

// A text colour and the background it is read on. Every text the screens draw sits on
// one of a palette's pairs, so that checking the pairs checks every text.
struct InkOn
{
    QColor ink;
    QColor fill;

    bool operator==(const InkOn &other) const = default;
};

// One theme's colours by what they mean, not by how they look. Screens and the painted
// board take their colours from here only, so a theme change is a change of palette.
struct ThemePalette
{
    ThemeName name = ThemeName::Light;

    // Words on the page: plain, secondary, in the brand colour, warnings (allergy
    // words) and alarms (failed changes, cancelled quantities).
    InkOn page;
    InkOn pageMuted;
    InkOn pageBrand;
    InkOn pageWarning;
    InkOn pageDanger;
    // A card's body and the sheets and dialogs laid over a page.
    InkOn card;
    InkOn cardMuted;
    InkOn cardWarning;
    InkOn cardDanger;
    InkOn sheet;
    InkOn sheetMuted;
    // Filled boxes with their words: the brand's buttons, selected tab and running
    // strip; Pending (and late), Ready, getting old; the finished boards' title strips;
    // the cancelled box and button; the section tabs; the dark toasts.
    InkOn brand;
    InkOn pending;
    InkOn ready;
    // The expo's ticket whose every station is done: apart from the Ready selector.
    InkOn allReady;
    InkOn warningStrip;
    InkOn servedTitle;
    InkOn cancelledTitle;
    InkOn cancelledBox;
    InkOn cancelledButton;
    InkOn sectionTab;
    InkOn toast;
    InkOn toastAction;
    InkOn successToast;
    InkOn failureToast;
    InkOn badgeWarning;
    // The guests' pick-up screen, dark in every theme but high contrast: the numbers
    // being prepared, the headings, the called numbers and their dimmed blink on the
    // ready panel, the link's note.
    InkOn pickupPreparing;
    InkOn pickupHeading;
    InkOn pickupReady;
    InkOn pickupReadyDim;
    InkOn pickupNote;

    // Shapes without words.
    QColor brandMark;    // focus rings, progress bars, plot lines, spinners
    QColor warningMark;  // the allergy mark, the amber dot
    QColor liveMark;     // the live link's dot
    QColor idleMark;     // a link that is neither live nor failing
    QColor dangerMark;   // cancel strokes, the failing link's dot, late plot lines
    QColor divider;      // lines between parts of a page
    QColor itemDivider;  // lines between a card's items
    QColor cardBorder;   // the outline of a card that is not filled
    QColor disabledFill; // a button that can't be pressed yet (its words are not read)
    QColor pressTint;    // laid over what a finger holds down
    QColor hoverTint;
    QColor scrim; // behind a dialog
    QColor shadow;
    // Multiplies the width of borders, dividers and marks: heavier in high contrast.
    int strokeScale = 1;

    // The contrast a text needs against its background in this theme.
    qreal minimumContrast() const { return name == ThemeName::HighContrast ? 7.0 : 4.5; }

    static ThemePalette of(ThemeName name);
    static ThemePalette light() { return of(ThemeName::Light); }

    // Every text pair, named, as the screens use them.
    struct NamedPair
    {
        const char *name;
        InkOn ThemePalette::*pair;
    };
    static const QList<NamedPair> &textPairs();

    // The setting's words for the themes: light, dark, high-contrast.
    static QString wordOf(ThemeName name);
    static std::optional<ThemeName> fromWord(const QString &word);
    static const QList<ThemeName> &all();

    // What plain controls inherit from the window: page colours, fields, selections.
    QPalette widgetPalette() const;

    bool operator==(const ThemePalette &other) const = default;
};

// WCAG relative luminance of a colour (its alpha is not looked at).
qreal relativeLuminance(const QColor &colour);
// WCAG contrast ratio between two colours, 1 … 21.
qreal contrastRatio(const QColor &first, const QColor &second);
