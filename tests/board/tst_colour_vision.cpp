// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/card_layout.h"
#include "board/card_metrics.h"
#include "board/cue_marks.h"
#include "board/ticket_clock.h"
#include "model/order_list.h"

#include <QTest>
#include <array>
#include <cmath>
#include <numbers>

// A cook who can't tell red from green, or blue from yellow, still tells an ageing
// strip's three states and an item's Pending and Ready apart, on the live board's
// selectors and on the finished boards' fixed boxes, in every theme: by colour where the
// colours stay far enough apart as that cook sees them, else by the shape the card's
// layout adds.
class TestColourVision : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colourDifferenceMatchesPublishedPairs_data();
    void colourDifferenceMatchesPublishedPairs();
    void simulationKeepsGreys_data();
    void simulationKeepsGreys();
    void statesStayDistinguishable_data();
    void statesStayDistinguishable();
};

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Triple = std::array<double, 3>;

// How each colour vision deficiency sees a colour: the Machado–Oliveira–Fernandes
// 2009 simulation at severity 1.0 (full dichromacy), applied to linear RGB.
const Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

const Matrix &deficiency(int index)
{
    static const std::array<const Matrix *, 3> all{&kProtanopia, &kDeuteranopia, &kTritanopia};
    return *all.at(index);
}

const char *deficiencyName(int index)
{
    static const std::array<const char *, 3> names{"protanopia", "deuteranopia", "tritanopia"};
    return names.at(index);
}

double toLinear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

Triple times(const Matrix &matrix, const Triple &vector)
{
    Triple result{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            result[row] += matrix[row][column] * vector[column];
    }
    return result;
}

// The colour as the deficiency sees it, in linear RGB (clipped to the screen's range).
Triple simulated(const QColor &color, const Matrix &matrix)
{
    Triple seen = times(matrix, {toLinear(color.redF()), toLinear(color.greenF()), toLinear(color.blueF())});
    for (double &channel : seen)
        channel = std::clamp(channel, 0.0, 1.0);
    return seen;
}

// Linear sRGB to CIELAB, white point D65.
Triple toLab(const Triple &linear)
{
    static const Matrix toXyz{
        {{0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.0721750}, {0.0193339, 0.1191920, 0.9503041}}};
    const Triple xyz = times(toXyz, linear);
    const auto f = [](double t) {
        constexpr double delta = 6.0 / 29.0;
        return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
    };
    const double fx = f(xyz[0] / 0.95047);
    const double fy = f(xyz[1] / 1.0);
    const double fz = f(xyz[2] / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// The CIEDE2000 colour difference of two CIELAB colours.
double deltaE2000(const Triple &first, const Triple &second)
{
    const auto [l1, a1, b1] = first;
    const auto [l2, a2, b2] = second;
    const double meanChroma = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const auto pow7 = [](double value) { return std::pow(value, 7); };
    const double g = 0.5 * (1 - std::sqrt(pow7(meanChroma) / (pow7(meanChroma) + pow7(25))));
    const double a1p = (1 + g) * a1;
    const double a2p = (1 + g) * a2;
    const double c1 = std::hypot(a1p, b1);
    const double c2 = std::hypot(a2p, b2);
    const auto hue = [](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double degrees = std::atan2(b, a) * 180 / std::numbers::pi;
        return degrees < 0 ? degrees + 360 : degrees;
    };
    const double h1 = hue(b1, a1p);
    const double h2 = hue(b2, a2p);
    const bool grey = c1 * c2 == 0;
    double hueStep = grey ? 0 : h2 - h1;
    if (hueStep > 180)
        hueStep -= 360;
    else if (hueStep < -180)
        hueStep += 360;
    const double deltaL = l2 - l1;
    const double deltaC = c2 - c1;
    const double deltaH = 2 * std::sqrt(c1 * c2) * std::sin(radians(hueStep / 2));
    const double meanL = (l1 + l2) / 2;
    const double meanC = (c1 + c2) / 2;
    double meanH = h1 + h2;
    if (!grey) {
        if (std::abs(h1 - h2) <= 180)
            meanH = (h1 + h2) / 2;
        else
            meanH = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) + 0.24 * std::cos(radians(2 * meanH))
                     + 0.32 * std::cos(radians(3 * meanH + 6)) - 0.20 * std::cos(radians(4 * meanH - 63));
    const double rotation = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double rc = 2 * std::sqrt(pow7(meanC) / (pow7(meanC) + pow7(25)));
    const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    const double sc = 1 + 0.045 * meanC;
    const double sh = 1 + 0.015 * meanC * t;
    const double rt = -std::sin(radians(2 * rotation)) * rc;
    const double l = deltaL / sl;
    const double c = deltaC / sc;
    const double h = deltaH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// About 2 is a difference a trained eye just sees between two patches side by side in
// good light. A cook reads one strip or one selector at a time, across the pass, under
// kitchen light, and must name its state, not merely notice that two patches differ:
// colour alone is trusted only at ten times that. Closer pairs must differ in shape.
constexpr double kDistinctAtAGlance = 20;

// What a state looks like on a card: its colour and the shape cues laid out for it,
// placed relative to the part they mark.
struct Look
{
    QColor color;
    QList<std::pair<CardPart, QRect>> cues;
};

CardMetrics metrics()
{
    QFont bold;
    bold.setBold(true);
    return CardMetrics(QFont(), bold, [](const QStringList &, const QString &) { return QSize(98, 27); });
}

OrderList ticketWith(const QList<ItemStatus> &statuses)
{
    OrderList ticket;
    ticket.orderId = QStringLiteral("101");
    ticket.kotId = QStringLiteral("KOT-1");
    ticket.orderType = QStringLiteral("Dine In");
    SectionData section;
    section.sectionName = QStringLiteral("Grill");
    section.itemList.emplace();
    for (ItemStatus status : statuses) {
        ItemList item;
        item.itemName = QStringLiteral("Paneer Tikka");
        item.quantity = QStringLiteral("1");
        item.status = status;
        section.itemList->append(item);
    }
    ticket.sectionData = QList<SectionData>{section};
    return ticket;
}

Look stripLook(StripTone tone, const ThemePalette &theme)
{
    const CardGeometry card =
        CardLayout::compute(ticketWith({}), CardLook::live(theme), CategoryFilter(), metrics(), 300);
    const QRect strip = card.first(CardPart::TimerStrip)->rect;
    const InkOn &colours = stripColoursOf(tone, theme);
    Look look{colours.fill, {}};
    for (const CardRun &mark : CueMarks::onStrip(strip, tone, metrics(), colours.ink.rgba()))
        look.cues.append({mark.part, mark.rect.translated(-strip.topLeft())});
    return look;
}

// An item's status box, laid out on a card of `look` among items of other statuses:
// the live board's selector, or a finished board's read-only box.
Look boxLook(ItemStatus status, const CardLook &cardLook)
{
    const QList<ItemStatus> statuses{ItemStatus::Pending, ItemStatus::Ready};
    const CardGeometry card = CardLayout::compute(ticketWith(statuses), cardLook, CategoryFilter(), metrics(), 300);
    const int item = int(statuses.indexOf(status));
    Look look;
    QRect selector;
    for (const CardRun &run : card.runs) {
        if (run.item != item)
            continue;
        if (run.part == CardPart::StatusSelector || run.part == CardPart::StatusBox) {
            look.color = QColor::fromRgba(run.color);
            selector = run.rect;
        } else if (run.part == CardPart::CueBar || run.part == CardPart::CueRing) {
            look.cues.append({run.part, run.rect.translated(-selector.topLeft())});
        }
    }
    return look;
}

// The fixed boxes: "Pending" on the pending board, the final word on the served board.
Look lookOf(const QString &state, const ThemePalette &theme)
{
    if (state == QLatin1String("on time"))
        return stripLook(StripTone::Running, theme);
    if (state == QLatin1String("warning"))
        return stripLook(StripTone::Warning, theme);
    if (state == QLatin1String("late"))
        return stripLook(StripTone::Late, theme);
    if (state == QLatin1String("Pending box"))
        return boxLook(ItemStatus::Pending, CardLook::pending(theme));
    if (state == QLatin1String("served box"))
        return boxLook(ItemStatus::Ready, CardLook::finished(3, theme));
    return boxLook(state == QLatin1String("Ready") ? ItemStatus::Ready : ItemStatus::Pending, CardLook::live(theme));
}

} // namespace

void TestColourVision::colourDifferenceMatchesPublishedPairs_data()
{
    QTest::addColumn<Triple>("first");
    QTest::addColumn<Triple>("second");
    QTest::addColumn<double>("difference");

    // Pairs from the published CIEDE2000 test data (Sharma, Wu and Dalal), chosen to
    // reach its hue rotation, a grey and a large lightness step.
    QTest::newRow("blue, rotation term") << Triple{50, 2.6772, -79.7751} << Triple{50, 0, -82.7485} << 2.0425;
    QTest::newRow("from grey") << Triple{50, 0, 0} << Triple{50, -1, 2} << 2.3669;
    QTest::newRow("large step") << Triple{50, 2.5, 0} << Triple{73, 25, -18} << 27.1492;
    QTest::newRow("green") << Triple{60.2574, -34.0099, 36.2677} << Triple{60.4626, -34.1751, 39.4387} << 1.2644;
}

// The difference measure the next tests rely on gives the published answers.
void TestColourVision::colourDifferenceMatchesPublishedPairs()
{
    QFETCH(Triple, first);
    QFETCH(Triple, second);
    QFETCH(double, difference);
    QVERIFY2(std::abs(deltaE2000(first, second) - difference) < 5e-4,
             qPrintable(QString::number(deltaE2000(first, second))));
    QVERIFY(std::abs(deltaE2000(second, first) - difference) < 5e-4);
}

void TestColourVision::simulationKeepsGreys_data()
{
    QTest::addColumn<int>("deficiency");
    for (int index = 0; index < 3; ++index)
        QTest::newRow(deficiencyName(index)) << index;
}

// A dichromat sees black, greys and white as everyone does: a mistyped matrix entry
// tints them.
void TestColourVision::simulationKeepsGreys()
{
    QFETCH(int, deficiency);
    for (const QColor &grey : {QColor(Qt::black), QColor(0x77, 0x77, 0x77), QColor(Qt::white)}) {
        const Triple seen = simulated(grey, ::deficiency(deficiency));
        const Triple plain = simulated(grey, Matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
        QVERIFY2(deltaE2000(toLab(seen), toLab(plain)) < 0.01, qPrintable(grey.name()));
    }
}

void TestColourVision::statesStayDistinguishable_data()
{
    QTest::addColumn<ThemeName>("theme");
    QTest::addColumn<int>("deficiency");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    const QList<std::pair<QString, QString>> pairs{{"on time", "warning"},        {"on time", "late"},
                                                   {"warning", "late"},           {"Pending", "Ready"},
                                                   {"Pending box", "served box"}, {"Ready", "Pending box"}};
    for (ThemeName theme : ThemePalette::all()) {
        for (int index = 0; index < 3; ++index) {
            for (const auto &[first, second] : pairs) {
                QTest::addRow("%s, %s: %s / %s", qPrintable(ThemePalette::wordOf(theme)), deficiencyName(index),
                              qPrintable(first), qPrintable(second))
                    << theme << index << first << second;
            }
        }
    }
}

void TestColourVision::statesStayDistinguishable()
{
    QFETCH(ThemeName, theme);
    QFETCH(int, deficiency);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const ThemePalette palette = ThemePalette::of(theme);
    const Look one = lookOf(first, palette);
    const Look other = lookOf(second, palette);
    QVERIFY(one.color.isValid() && other.color.isValid());
    const Matrix &sees = ::deficiency(deficiency);
    const double difference = deltaE2000(toLab(simulated(one.color, sees)), toLab(simulated(other.color, sees)));
    const bool shapesDiffer = one.cues != other.cues;
    QVERIFY2(difference >= kDistinctAtAGlance || shapesDiffer,
             qPrintable(QStringLiteral("%1 and %2 are %3 apart as seen, with the same shape")
                            .arg(one.color.name(), other.color.name())
                            .arg(difference, 0, 'f', 1)));
}

QTEST_MAIN(TestColourVision)
#include "tst_colour_vision.moc"
