// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/theme_palette.h"

#include <QTest>

// Every text the screens draw sits on one of the palette's named pairs; each pair is
// readable in each theme: 4.5:1, 7:1 in high contrast.
class TestThemePalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contrastMatchesKnownPairs_data();
    void contrastMatchesKnownPairs();
    void everyTextPairIsReadable_data();
    void everyTextPairIsReadable();
    void themesDiffer();
};

void TestThemePalette::contrastMatchesKnownPairs_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");

    // The measure's own ends, and greys whose ratios on white are widely quoted.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on white") << QColor(Qt::white) << QColor(Qt::white) << 1.0;
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("#595959 on white") << QColor(0x59, 0x59, 0x59) << QColor(Qt::white) << 7.0;
    // Pure red: the green channel weighs most, red less, blue least.
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    QTest::newRow("blue on black") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
}

void TestThemePalette::contrastMatchesKnownPairs()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(contrastRatio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(contrastRatio(first, second))));
    QCOMPARE(contrastRatio(second, first), contrastRatio(first, second));
}

void TestThemePalette::everyTextPairIsReadable_data()
{
    QTest::addColumn<ThemeName>("theme");
    QTest::addColumn<int>("pair");
    for (ThemeName theme : ThemePalette::all()) {
        const auto &pairs = ThemePalette::textPairs();
        for (int index = 0; index < pairs.size(); ++index) {
            QTest::addRow("%s: %s", qPrintable(ThemePalette::wordOf(theme)), pairs.at(index).name) << theme << index;
        }
    }
}

void TestThemePalette::everyTextPairIsReadable()
{
    QFETCH(ThemeName, theme);
    QFETCH(int, pair);
    const ThemePalette palette = ThemePalette::of(theme);
    const InkOn &colours = palette.*(ThemePalette::textPairs().at(pair).pair);
    // A see-through colour has no one contrast: what shows through decides it.
    QVERIFY2(colours.ink.isValid() && colours.ink.alpha() == 255, qPrintable(colours.ink.name(QColor::HexArgb)));
    QVERIFY2(colours.fill.isValid() && colours.fill.alpha() == 255, qPrintable(colours.fill.name(QColor::HexArgb)));
    const qreal ratio = contrastRatio(colours.ink, colours.fill);
    QVERIFY2(ratio >= palette.minimumContrast(),
             qPrintable(
                 QStringLiteral("%1 on %2: %3:1").arg(colours.ink.name(), colours.fill.name()).arg(ratio, 0, 'f', 2)));
}

// A theme that fell back to another's colours would pass the test above unseen.
void TestThemePalette::themesDiffer()
{
    const ThemePalette light = ThemePalette::of(ThemeName::Light);
    const ThemePalette dark = ThemePalette::of(ThemeName::Dark);
    const ThemePalette high = ThemePalette::of(ThemeName::HighContrast);
    QCOMPARE(light.name, ThemeName::Light);
    QCOMPARE(dark.name, ThemeName::Dark);
    QCOMPARE(high.name, ThemeName::HighContrast);
    QVERIFY(relativeLuminance(dark.page.fill) < relativeLuminance(dark.page.ink));
    QVERIFY(relativeLuminance(light.page.fill) > relativeLuminance(light.page.ink));
    QCOMPARE(high.page.fill, QColor(Qt::white));
    QCOMPARE(high.page.ink, QColor(Qt::black));
    QVERIFY(high.strokeScale > light.strokeScale);
}

QTEST_MAIN(TestThemePalette)
#include "tst_theme_palette.moc"
