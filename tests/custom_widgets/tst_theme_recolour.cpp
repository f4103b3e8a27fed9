// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/submit_button.h"
#include "custom_widgets/tap_check_box.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"
#include "settings/kitchen_settings.h"

#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

// Controls are written with the light theme's colours; a window in another theme shows
// each in the same role of that theme, whether it was there when the theme changed or
// came later, and going back gives the light colours exactly.
class TestThemeRecolour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void controlsFollowEveryTheme_data();
    void controlsFollowEveryTheme();
    void controlsMadeLaterComeInTheTheme();
    void checkBoxesShowTheirBox_data();
    void checkBoxesShowTheirBox();
    void tooltipsAreSheetsOfTheTheme();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<KitchenSettings> m_kitchen;
    std::unique_ptr<QWidget> m_window;
    ThemeRecolour *m_theme = nullptr;
};

namespace {

// A label in the muted words inside a tile styled by a sheet (restyling the tile
// restyles the label), a field styled by a sheet, and a filled button.
struct Controls
{
    QLabel *muted;
    QLabel *sheeted;
    SubmitButton *button;
};

Controls addControls(QWidget *parent)
{
    auto *tile = new QFrame;
    tile->setStyleSheet(QStringLiteral("QFrame { background: %1; }").arg(AppColors::white.name()));
    auto *muted = new QLabel(QStringLiteral("Updated 12:00"), tile);
    normalTextStyle({.color = AppColors::iconGrey}).applyTo(muted);
    auto *sheeted = new QLabel(QStringLiteral("Words"));
    sheeted->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; background: %2; color: %3; }")
                               .arg(AppColors::primaryColor.name(), AppColors::white.name(), AppColors::black.name()));
    auto *button = new SubmitButton(
        8, AppColors::primaryColor, [] {}, QStringLiteral("Done"));
    auto *column = qobject_cast<QVBoxLayout *>(parent->layout());
    column->addWidget(tile);
    column->addWidget(sheeted);
    column->addWidget(button);
    return {muted, sheeted, button};
}

void compareWith(const Controls &controls, const ThemePalette &palette)
{
    QCOMPARE(controls.muted->palette().color(QPalette::WindowText), palette.pageMuted.ink);
    const QString sheet = controls.sheeted->styleSheet();
    QVERIFY2(sheet.contains(QStringLiteral("background: ") + palette.page.fill.name()), qPrintable(sheet));
    QVERIFY2(sheet.contains(QStringLiteral("color: ") + palette.page.ink.name()), qPrintable(sheet));
    QVERIFY2(sheet.contains(QStringLiteral("solid ") + palette.brand.fill.name()), qPrintable(sheet));
    // The button keeps the colour it was given and paints it in the theme.
    QCOMPARE(controls.button->fillColor(), AppColors::primaryColor);
    const QImage shot = controls.button->grab().toImage();
    const QRect box = controls.button->boxRect();
    QCOMPARE(shot.pixelColor(box.left() + 4, box.center().y()), palette.brand.fill);
}

} // namespace

void TestThemeRecolour::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_kitchen = std::make_unique<KitchenSettings>(m_folder->filePath(QStringLiteral("kitchen.ini")));
    m_window = std::make_unique<QWidget>();
    new QVBoxLayout(m_window.get());
    m_theme = new ThemeRecolour(m_window.get(), *m_kitchen);
}

void TestThemeRecolour::cleanup()
{
    m_window.reset();
    m_kitchen.reset();
    m_folder.reset();
}

void TestThemeRecolour::controlsFollowEveryTheme_data()
{
    QTest::addColumn<QList<ThemeName>>("themes");
    QTest::newRow("dark") << QList<ThemeName>{ThemeName::Dark};
    QTest::newRow("high contrast") << QList<ThemeName>{ThemeName::HighContrast};
    // From one dark theme straight to the other: the colours come from the theme before.
    QTest::newRow("dark, then high contrast, then light")
        << QList<ThemeName>{ThemeName::Dark, ThemeName::HighContrast, ThemeName::Light};
    QTest::newRow("high contrast, then dark") << QList<ThemeName>{ThemeName::HighContrast, ThemeName::Dark};
}

void TestThemeRecolour::controlsFollowEveryTheme()
{
    QFETCH(QList<ThemeName>, themes);
    const Controls controls = addControls(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    compareWith(controls, ThemePalette::light());
    QSignalSpy applied(m_theme, &ThemeRecolour::applied);
    for (ThemeName theme : themes) {
        m_kitchen->setTheme(theme);
        const ThemePalette palette = ThemePalette::of(theme);
        QCOMPARE(m_window->palette().color(QPalette::Window), palette.page.fill);
        QCOMPARE(m_window->palette().color(QPalette::WindowText), palette.page.ink);
        compareWith(controls, palette);
    }
    QCOMPARE(applied.size(), themes.size());
}

void TestThemeRecolour::controlsMadeLaterComeInTheTheme()
{
    m_kitchen->setTheme(ThemeName::Dark);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Made, measured outside the window, then put in it: as a page is.
    auto *page = new QWidget;
    page->setLayout(new QVBoxLayout);
    const Controls controls = addControls(page);
    page->ensurePolished();
    (void)page->sizeHint();
    m_window->layout()->addWidget(page);
    page->show();
    compareWith(controls, ThemePalette::of(ThemeName::Dark));
    m_kitchen->setTheme(ThemeName::Light);
    compareWith(controls, ThemePalette::light());
}

void TestThemeRecolour::checkBoxesShowTheirBox_data()
{
    QTest::addColumn<ThemeName>("theme");
    // The light theme keeps the toolkit's own faint outline, as it always looked.
    QTest::newRow("dark") << ThemeName::Dark;
    QTest::newRow("high contrast") << ThemeName::HighContrast;
}

// An unticked box is only its outline: it must stand out from what is around it (3:1,
// as any shape a cook has to find).
void TestThemeRecolour::checkBoxesShowTheirBox()
{
    QFETCH(ThemeName, theme);
    m_kitchen->setTheme(theme);
    auto *box = new TapCheckBox(QStringLiteral("Full screen on start"));
    m_window->layout()->addWidget(box);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QImage shot = box->grab().toImage();
    const int scale = shot.width() / box->width();
    const QColor around = shot.pixelColor((indicator.left() - 2) * scale, indicator.center().y() * scale);
    qreal best = 1;
    for (int x = indicator.left(); x <= indicator.right(); ++x) {
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            best = qMax(best, contrastRatio(shot.pixelColor(x * scale, y * scale), around));
    }
    QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("the box's outline reaches only %1:1").arg(best, 0, 'f', 2)));
}

// A tooltip is a small sheet laid over the page: the sheet's words and background of the
// window's theme, not the toolkit's own.
void TestThemeRecolour::tooltipsAreSheetsOfTheTheme()
{
    auto *control = new QLabel(QStringLiteral("Words"));
    m_window->layout()->addWidget(control);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (ThemeName theme : {ThemeName::Dark, ThemeName::HighContrast, ThemeName::Light}) {
        m_kitchen->setTheme(theme);
        const ThemePalette palette = ThemePalette::of(theme);
        QToolTip::showText(control->mapToGlobal(QPoint(4, 4)), ThemePalette::wordOf(theme), control);
        QWidget *tip = nullptr;
        QTRY_VERIFY([&tip] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->inherits("QTipLabel") && widget->isVisible())
                    tip = widget;
            }
            return tip != nullptr;
        }());
        QCOMPARE(tip->palette().color(QPalette::ToolTipBase), palette.sheet.fill);
        QCOMPARE(tip->palette().color(QPalette::ToolTipText), palette.sheet.ink);
        // What it paints behind its words.
        const QImage shot = tip->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, 2), palette.sheet.fill);
        QToolTip::hideText();
    }
}

QTEST_MAIN(TestThemeRecolour)
#include "tst_theme_recolour.moc"
