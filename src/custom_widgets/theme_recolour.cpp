// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/theme_recolour.h"

#include "custom_widgets/submit_button.h"
#include "settings/kitchen_settings.h"
#include "theme/theme_colour_map.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QToolTip>
#include <QWidget>
#include <array>

namespace {

// The theme a control was last put in; a control not yet seen is in the light one.
const char *const kThemeProperty = "kdsTheme";

ThemeName themeOf(const QWidget *widget)
{
    if (!widget)
        return ThemeName::Light;
    const QVariant value = widget->property(kThemeProperty);
    return value.isValid() ? ThemeName(value.toInt()) : ThemeName::Light;
}

// From the light theme to each theme, made once: the palettes never change.
const ThemeColourMap &fromLight(ThemeName name)
{
    static const std::array<ThemeColourMap, 3> maps{
        ThemeColourMap(ThemePalette::light(), ThemePalette::of(ThemeName::Light)),
        ThemeColourMap(ThemePalette::light(), ThemePalette::of(ThemeName::Dark)),
        ThemeColourMap(ThemePalette::light(), ThemePalette::of(ThemeName::HighContrast))};
    return maps.at(std::size_t(name));
}

// Hex colours in a style sheet: #rgb, #rrggbb, #aarrggbb.
const QRegularExpression &hexColour()
{
    static const QRegularExpression pattern(QStringLiteral("#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})\\b"));
    return pattern;
}

QString recolouredSheet(const QString &sheet, const ThemeColourMap &map)
{
    if (sheet.isEmpty())
        return sheet;
    // A style sheet's named white and black are the page's, as the light theme had them.
    QString text = sheet;
    text.replace(QRegularExpression(QStringLiteral("\\bbackground: white\\b")), QStringLiteral("background: #ffffff"));
    text.replace(QRegularExpression(QStringLiteral("\\bcolor: black\\b")), QStringLiteral("color: #000000"));
    QString result;
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = hexColour().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += text.mid(from, match.capturedStart() - from);
        // What comes before says whether it is a text's colour.
        const QString lead = text.mid(qMax<qsizetype>(0, match.capturedStart() - 12), 12);
        const bool isInk = lead.contains(QLatin1String("color:")) && !lead.contains(QLatin1String("-color:"));
        const QColor colour(match.captured());
        const QColor mapped = isInk ? map.ink(colour) : map.fill(colour);
        result += mapped.alpha() == 255 ? mapped.name() : mapped.name(QColor::HexArgb);
        from = match.capturedEnd();
    }
    result += text.mid(from);
    return result;
}

// A picture's strokes and fills are its words: they take the ink of the same pair.
QIcon themedIcon(const QString &svgFile, const ThemeColourMap &map, const QSize &size)
{
    QFile file(svgFile);
    if (svgFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QString light = QString::fromUtf8(file.readAll());
    QString themed;
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = hexColour().globalMatch(light);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        themed += light.mid(from, match.capturedStart() - from) + map.ink(QColor(match.captured())).name();
        from = match.capturedEnd();
    }
    themed += light.mid(from);
    QSvgRenderer renderer(themed.toUtf8());
    QIcon icon;
    // Drawn at each size it is shown at, not scaled: a scaled stroke turns faint.
    for (const int scale : {1, 2}) {
        QImage picture(size * scale, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

const char *const kIconProperty = "kdsIconFile";

// Takes the colours `widget` set itself (the rest it inherits) through `map`; says
// whether its style sheet changed.
bool recolourOwn(QWidget *widget, const ThemeColourMap &map, bool withSheet = true)
{
    QPalette colours = widget->palette();
    bool changed = false;
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        if (colours.isBrushSet(QPalette::Active, role)) {
            colours.setColor(role, map.ink(colours.color(QPalette::Active, role)));
            changed = true;
        }
    }
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        if (colours.isBrushSet(QPalette::Active, role)) {
            colours.setColor(role, map.fill(colours.color(QPalette::Active, role)));
            changed = true;
        }
    }
    // The sheet first: setting one restyles the control.
    bool sheetChanged = false;
    const QString sheet = widget->styleSheet();
    if (withSheet && !sheet.isEmpty()) {
        const QString themed = recolouredSheet(sheet, map);
        if (themed != sheet) {
            widget->setStyleSheet(themed);
            sheetChanged = true;
        }
    }
    if (changed)
        widget->setPalette(colours);
    return sheetChanged;
}

} // namespace

ThemeRecolour::ThemeRecolour(QWidget *window, const KitchenSettings &kitchen)
    : QObject(window)
    , m_window(window)
    , m_kitchen(kitchen)
    , m_palette(ThemePalette::light())
{
    setObjectName(QStringLiteral("themeRecolour"));
    connect(&kitchen, &KitchenSettings::themeChanged, this, &ThemeRecolour::apply);
    // Controls made later are put in the theme before they are first painted.
    qApp->installEventFilter(this);
    apply();
}

void ThemeRecolour::apply()
{
    m_palette = m_kitchen.palette();
    if (!m_window)
        return;
    // A palette, not a style sheet: a sheet on the window would restyle every control in
    // it, the painted selectors' toolkit look among them.
    m_window->setPalette(m_palette.widgetPalette());
    // Tooltips are windows of their own and take their colours from here, not from ours.
    QToolTip::setPalette(m_palette.widgetPalette());
    recolour(m_window);
    for (QWidget *child : m_window->findChildren<QWidget *>())
        recolour(child);
    Q_EMIT applied(m_palette);
}

void ThemeRecolour::recolour(QWidget *widget) const
{
    const ThemeName was = themeOf(widget);
    if (was == m_palette.name && widget->property(kThemeProperty).isValid())
        return;
    widget->setProperty(kThemeProperty, int(m_palette.name));
    if (auto *button = qobject_cast<SubmitButton *>(widget))
        button->setTheme(m_palette);
    if (was == m_palette.name)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->property(kIconProperty).isValid())
        setIcon(button, button->property(kIconProperty).toString());
    const ThemeColourMap map(ThemePalette::of(was), m_palette);
    if (widget != m_window && recolourOwn(widget, map)) {
        // A new style sheet restyles what the control holds, which puts back the palettes
        // they had when first styled: the light theme's. They are taken from there again.
        const ThemeColourMap fromLight(ThemePalette::light(), m_palette);
        for (QWidget *child : widget->findChildren<QWidget *>())
            recolourOwn(child, fromLight, false);
    }
    QEvent changed(changedEvent());
    QCoreApplication::sendEvent(widget, &changed);
    widget->update();
}

QEvent::Type ThemeRecolour::changedEvent()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QColor ThemeRecolour::ink(const QWidget *widget, const QColor &light)
{
    return fromLight(themeOf(widget)).ink(light);
}

QColor ThemeRecolour::fill(const QWidget *widget, const QColor &light)
{
    return fromLight(themeOf(widget)).fill(light);
}

void ThemeRecolour::setIcon(QAbstractButton *button, const QString &svgFile)
{
    button->setProperty(kIconProperty, svgFile);
    button->setIcon(themedIcon(svgFile, fromLight(themeOf(button)), button->iconSize()));
}

ThemePalette ThemeRecolour::paletteOf(const QWidget *widget)
{
    return ThemePalette::of(themeOf(widget));
}

bool ThemeRecolour::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Polish || type == QEvent::ParentChange) && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (m_window && widget->window() == m_window) {
            recolour(widget);
            // A page made and measured before it joined the window was polished
            // outside it: it and what it holds come in now.
            if (type == QEvent::ParentChange) {
                for (QWidget *child : widget->findChildren<QWidget *>())
                    recolour(child);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
