// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/theme_palette.h"

#include <QtMath>

namespace {

// Any alpha in the value is ignored and the colour is opaque, which is why the literals passed
// here can leave out the alpha byte.
QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

// The top byte is the alpha here, so it must be written out: 0x8A000000 is black at 138/255, about
// 54%. A plain 0xRRGGBB value would come out fully transparent.
QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}

// Today's look. Where a text was too faint on its background the fill or the ink of
// that pair is a darker shade of the same hue; marks without words keep the bright one.
ThemePalette lightPalette()
{
    // darkPalette() starts from a copy of this one, so a colour changed here changes the dark
    // theme too unless it is set again there.
    ThemePalette p;
    p.name = ThemeName::Light;
    const QColor white = rgb(0xFFFFFF);
    const QColor black = rgb(0x000000);
    const QColor grey = rgb(0x555A64);
    p.page = {black, white};
    p.pageMuted = {grey, white};
    // The same shade serves as the fill of brand below, where the words are white. The brighter
    // 0x0AA89E is kept for brandMark, which carries no words.
    p.pageBrand = {rgb(0x08857D), white};
    p.pageWarning = {rgb(0xB45309), white};
    p.pageDanger = {rgb(0xC72032), white};
    p.card = {black, white};
    p.cardMuted = {grey, white};
    p.cardWarning = {rgb(0xB45309), white};
    p.cardDanger = {rgb(0xC72032), white};
    p.sheet = {black, rgb(0xF5F7F7)};
    p.sheetMuted = {grey, rgb(0xF5F7F7)};
    p.brand = {white, rgb(0x08857D)};
    p.pending = {white, rgb(0xC72032)};
    p.ready = {white, rgb(0x3A863D)};
    p.allReady = {white, rgb(0x1B6E3A)};
    p.warningStrip = {white, rgb(0xA56A07)};
    p.servedTitle = {white, rgb(0x50727B)};
    p.cancelledTitle = {white, rgb(0x767676)};
    p.cancelledBox = {rgb(0x9E1928), rgb(0xC3C3C3)};
    p.cancelledButton = {black, rgb(0xC3C3C3)};
    p.sectionTab = {white, rgb(0x56332A)};
    p.toast = {white, rgb(0x323232)};
    p.toastAction = {rgb(0x0DDACD), rgb(0x323232)};
    p.successToast = {white, rgb(0x3A863D)};
    p.failureToast = {white, rgb(0xD93C30)};
    p.badgeWarning = {black, rgb(0xF59E0B)};
    p.pickupPreparing = {rgb(0xE4E7EB), rgb(0x161A1F)};
    p.pickupHeading = {rgb(0xB8C0C8), rgb(0x161A1F)};
    p.pickupReady = {white, rgb(0x0B3D2E)};
    p.pickupReadyDim = {rgb(0x9FE3C4), rgb(0x0B3D2E)};
    p.pickupNote = {rgb(0xF59E0B), rgb(0x161A1F)};
    p.brandMark = rgb(0x0AA89E);
    p.warningMark = rgb(0xF59E0B);
    p.liveMark = rgb(0x4CAF50);
    p.idleMark = rgb(0x818181);
    p.dangerMark = rgb(0xC72032);
    // Lines and tints are translucent so that they blend with what lies under them: this is a grey
    // at 0x99, 153/255 or 60%, and the item divider is black at 0x33, or 20%.
    p.divider = rgba(0x99999999u);
    p.itemDivider = rgba(0x33000000u);
    p.cardBorder = black;
    p.disabledFill = rgb(0xA7BBBA);
    p.pressTint = rgba(0x28000000u);
    p.hoverTint = rgba(0x0E000000u);
    p.scrim = rgba(0x8A000000u);
    p.shadow = rgba(0x28000000u);
    p.strokeScale = 1;
    return p;
}

// Dark surfaces, the same meanings: the filled boxes keep their light-theme fills,
// which read as well on a dark page; words on the page turn light.
ThemePalette darkPalette()
{
    // What is not set again below stays as in the light theme, among it brand, pending, ready, the
    // pickup pairs, the marks for brand, warning, live, idle and danger, and the stroke scale.
    ThemePalette p = lightPalette();
    p.name = ThemeName::Dark;
    const QColor page = rgb(0x121417);
    // Cards and sheets get a slightly lighter surface than the page, so they stand out from it; in
    // the light theme card and page are both white.
    const QColor raised = rgb(0x1E2227);
    const QColor ink = rgb(0xE8EAED);
    const QColor muted = rgb(0xA9B0BA);
    p.page = {ink, page};
    p.pageMuted = {muted, page};
    p.pageBrand = {rgb(0x3CC7BC), page};
    p.pageWarning = {rgb(0xF5B041), page};
    p.pageDanger = {rgb(0xFF6B78), page};
    p.card = {ink, raised};
    p.cardMuted = {muted, raised};
    p.cardWarning = {rgb(0xF5B041), raised};
    p.cardDanger = {rgb(0xFF6B78), raised};
    p.sheet = {ink, raised};
    p.sheetMuted = {muted, raised};
    p.cancelledBox = {rgb(0xFF8A94), rgb(0x3A3D42)};
    p.cancelledButton = {ink, rgb(0x3A3D42)};
    p.toast = {rgb(0xFFFFFF), rgb(0x2A2E34)};
    p.toastAction = {rgb(0x5EEAD4), rgb(0x2A2E34)};
    // Dividers and the press and hover tints turn from black or grey to white, since a thin black
    // layer would hardly show on these dark surfaces.
    p.divider = rgba(0x59FFFFFFu);
    p.itemDivider = rgba(0x33FFFFFFu);
    p.cardBorder = rgb(0x5A616B);
    p.disabledFill = rgb(0x3F4A4A);
    p.pressTint = rgba(0x30FFFFFFu);
    p.hoverTint = rgba(0x14FFFFFFu);
    // The scrim stays black but gets denser, 0xB4 or about 71% against 54% in the light theme, as
    // does the shadow below, 0x50 or about 31% against 16%.
    p.scrim = rgba(0xB4000000u);
    p.shadow = rgba(0x50000000u);
    return p;
}

// Black on white, the status colours saturated and dark enough for white words at 7:1
// (amber is the one bright enough to carry black words), every stroke twice as heavy.
ThemePalette highContrastPalette()
{
    // Starts from an empty palette, not from the light one, so a role added to ThemePalette has to
    // be set here as well; nothing is inherited.
    ThemePalette p;
    p.name = ThemeName::HighContrast;
    const QColor white = rgb(0xFFFFFF);
    const QColor black = rgb(0x000000);
    p.page = {black, white};
    p.pageMuted = {rgb(0x333333), white};
    p.pageBrand = {rgb(0x005F58), white};
    p.pageWarning = {rgb(0x7A3800), white};
    p.pageDanger = {rgb(0xA00000), white};
    p.card = {black, white};
    p.cardMuted = {rgb(0x333333), white};
    p.cardWarning = {rgb(0x7A3800), white};
    p.cardDanger = {rgb(0xA00000), white};
    p.sheet = {black, white};
    p.sheetMuted = {rgb(0x333333), white};
    p.brand = {white, rgb(0x005F58)};
    p.pending = {white, rgb(0xB00000)};
    p.ready = {white, rgb(0x006400)};
    p.allReady = {white, rgb(0x004D1A)};
    // By contrastRatio(), black on this amber reaches about 11.5, while white would stay under 2.
    p.warningStrip = {black, rgb(0xFFB000)};
    p.servedTitle = {white, rgb(0x003F4F)};
    p.cancelledTitle = {white, rgb(0x4A4A4A)};
    p.cancelledBox = {rgb(0xA00000), white};
    p.cancelledButton = {black, rgb(0xD0D0D0)};
    p.sectionTab = {white, rgb(0x56332A)};
    p.toast = {white, black};
    p.toastAction = {rgb(0x00E0D0), black};
    p.successToast = {white, rgb(0x006400)};
    p.failureToast = {white, rgb(0xB00000)};
    p.badgeWarning = {black, rgb(0xFFB000)};
    p.pickupPreparing = {white, black};
    p.pickupHeading = {white, black};
    p.pickupReady = {white, rgb(0x003D1F)};
    p.pickupReadyDim = {rgb(0x9FE3C4), rgb(0x003D1F)};
    p.pickupNote = {rgb(0xFFB000), black};
    p.brandMark = rgb(0x005F58);
    p.warningMark = rgb(0xFFB000);
    p.liveMark = rgb(0x008000);
    p.idleMark = rgb(0x4A4A4A);
    p.dangerMark = rgb(0xB00000);
    // Opaque, where the other two themes use translucent dividers: a line blended with its
    // background would lose contrast.
    p.divider = black;
    p.itemDivider = black;
    p.cardBorder = black;
    p.disabledFill = rgb(0x8A8A8A);
    p.pressTint = rgba(0x40000000u);
    p.hoverTint = rgba(0x18000000u);
    p.scrim = rgba(0xC8000000u);
    // Alpha 0 makes the shadow invisible.
    p.shadow = rgba(0x00000000u);
    p.strokeScale = 2;
    return p;
}

// Turns an sRGB channel from 0 to 1 into linear light, as the luminance weights need it: a
// straight line near black, a power curve above. Half of full value, 0.5, gives only about 0.214.
qreal channel(qreal value)
{
    return value <= 0.04045 ? value / 12.92 : qPow((value + 0.055) / 1.055, 2.4);
}

} // namespace

// Builds the palette anew on each call and returns it by value. Light leaves the switch for the
// return at the end, which also covers a value outside the enum.
ThemePalette ThemePalette::of(ThemeName name)
{
    switch (name) {
    case ThemeName::Light: break;
    case ThemeName::Dark: return darkPalette();
    case ThemeName::HighContrast: return highContrastPalette();
    }
    return lightPalette();
}

// The order matters: ThemeColourMap lets the first pair with a given colour win, so moving an
// entry can change how shared colours are mapped. Pointers to members let one list read the same
// role from any palette. A new pair must be entered by hand, or the map won't take its colours
// from here.
const QList<ThemePalette::NamedPair> &ThemePalette::textPairs()
{
    static const QList<NamedPair> pairs{
        {"page", &ThemePalette::page},
        {"pageMuted", &ThemePalette::pageMuted},
        {"pageBrand", &ThemePalette::pageBrand},
        {"pageWarning", &ThemePalette::pageWarning},
        {"pageDanger", &ThemePalette::pageDanger},
        {"card", &ThemePalette::card},
        {"cardMuted", &ThemePalette::cardMuted},
        {"cardWarning", &ThemePalette::cardWarning},
        {"cardDanger", &ThemePalette::cardDanger},
        {"sheet", &ThemePalette::sheet},
        {"sheetMuted", &ThemePalette::sheetMuted},
        {"brand", &ThemePalette::brand},
        {"pending", &ThemePalette::pending},
        {"ready", &ThemePalette::ready},
        {"allReady", &ThemePalette::allReady},
        {"warningStrip", &ThemePalette::warningStrip},
        {"servedTitle", &ThemePalette::servedTitle},
        {"cancelledTitle", &ThemePalette::cancelledTitle},
        {"cancelledBox", &ThemePalette::cancelledBox},
        {"cancelledButton", &ThemePalette::cancelledButton},
        {"sectionTab", &ThemePalette::sectionTab},
        {"toast", &ThemePalette::toast},
        {"toastAction", &ThemePalette::toastAction},
        {"successToast", &ThemePalette::successToast},
        {"failureToast", &ThemePalette::failureToast},
        {"badgeWarning", &ThemePalette::badgeWarning},
        {"pickupPreparing", &ThemePalette::pickupPreparing},
        {"pickupHeading", &ThemePalette::pickupHeading},
        {"pickupReady", &ThemePalette::pickupReady},
        {"pickupReadyDim", &ThemePalette::pickupReadyDim},
        {"pickupNote", &ThemePalette::pickupNote},
    };
    return pairs;
}

QString ThemePalette::wordOf(ThemeName name)
{
    switch (name) {
    case ThemeName::Light: break;
    case ThemeName::Dark: return QStringLiteral("dark");
    case ThemeName::HighContrast: return QStringLiteral("high-contrast");
    }
    return QStringLiteral("light");
}

std::optional<ThemeName> ThemePalette::fromWord(const QString &word)
{
    // Compares with wordOf(), so the words are spelled in one place and a theme missing from all()
    // can't be found. The match is exact: "dark" gives Dark, while "Dark" or an empty text gives
    // none.
    for (ThemeName name : all()) {
        if (word == wordOf(name))
            return name;
    }
    return std::nullopt;
}

const QList<ThemeName> &ThemePalette::all()
{
    static const QList<ThemeName> names{ThemeName::Light, ThemeName::Dark, ThemeName::HighContrast};
    return names;
}

// Fills Qt's roles from the theme's pairs, keeping the ink and fill of a pair together (Window
// with WindowText, Highlight with HighlightedText), so that standard widgets show word and
// background colours that belong together.
QPalette ThemePalette::widgetPalette() const
{
    QPalette palette;
    palette.setColor(QPalette::Window, page.fill);
    palette.setColor(QPalette::WindowText, page.ink);
    palette.setColor(QPalette::Base, page.fill);
    palette.setColor(QPalette::AlternateBase, sheet.fill);
    palette.setColor(QPalette::Text, page.ink);
    palette.setColor(QPalette::PlaceholderText, pageMuted.ink);
    palette.setColor(QPalette::Button, page.fill);
    palette.setColor(QPalette::ButtonText, page.ink);
    palette.setColor(QPalette::BrightText, brand.ink);
    palette.setColor(QPalette::Highlight, brand.fill);
    palette.setColor(QPalette::HighlightedText, brand.ink);
    palette.setColor(QPalette::Link, pageBrand.ink);
    // Visited links get the same ink as new ones on purpose of the role being set at all: left
    // out, it would keep Qt's own default colour, whatever the theme.
    palette.setColor(QPalette::LinkVisited, pageBrand.ink);
    palette.setColor(QPalette::ToolTipBase, sheet.fill);
    palette.setColor(QPalette::ToolTipText, sheet.ink);
    palette.setColor(QPalette::Mid, divider);
    palette.setColor(QPalette::Dark, divider);
    palette.setColor(QPalette::Shadow, shadow);
    // These must come after the calls above: setColor() without a group sets the role for all
    // groups, Disabled included, and would overwrite the muted ink.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, pageMuted.ink);
    palette.setColor(QPalette::Disabled, QPalette::Text, pageMuted.ink);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, pageMuted.ink);
    return palette;
}

qreal relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    // The weights add up to 1, so black gives 0 and white 1, with green counting most. Alpha plays
    // no part: a translucent black counts as black, so blend such a colour with its background
    // before measuring it.
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

qreal contrastRatio(const QColor &first, const QColor &second)
{
    const qreal a = relativeLuminance(first);
    const qreal b = relativeLuminance(second);
    // The lighter colour goes on top, so the order of the arguments doesn't matter and the result
    // is at least 1. Black and white give 1.05 / 0.05 = 21, and the 0.05 also keeps black from
    // causing a division by zero.
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}
