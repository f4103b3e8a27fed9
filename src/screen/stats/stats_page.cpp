// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/stats/stats_page.h"

#include "constants/app_colors.h"
#include "constants/touch_size.h"
#include "controller/home_controller.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/custom_toast.h"
#include "custom_widgets/custom_widgets.h"
#include "screen/stats/figure_tile.h"
#include "screen/stats/hourly_count_plot.h"
#include "screen/stats/hourly_time_plot.h"
#include "screen/stats/open_age_plot.h"
#include "screen/stats/order_type_plot.h"
#include "settings/kitchen_settings.h"
#include "stats/open_ticket_ages.h"
#include "stats/served_csv.h"
#include "utils/console.h"
#include "utils/date_utility.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows one day's finished tickets as figures and plots, beside a plot of the tickets open now.
// refreshFinished() takes the served tickets from the controller, filters them by category,
// rebuilds the statistics and ends in showDay(), which writes the chosen day to the widgets. The
// open tickets take a path of their own: refreshOpenTickets() counts the live feed's list on a
// timer and whenever that list changes. Both paths write to widgets that the constructor's helpers
// create, so the layout must be built before the first refresh.
QString pageTitle()
{
    return QCoreApplication::translate("StatsPage", "Service statistics");
}

// Arrows drawn as lines, in black, and in the divider's grey when disabled.
QIcon arrowIcon(const QList<QPointF> &head, bool withShaft)
{
    QIcon icon;
    for (const auto &[mode, color] :
         {std::pair{QIcon::Normal, AppColors::black}, std::pair{QIcon::Disabled, AppColors::dividerColor}}) {
        // 56 pixels at a ratio of 2 make a drawing area of 28 by 28, the icon size the buttons
        // use. The arrow points are given in these units.
        QPixmap pixmap(56, 56);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (withShaft)
            painter.drawLine(QPointF(6, 14), QPointF(22, 14));
        painter.drawPolyline(head);
        // Ended before the icon takes the pixmap, which should not be copied while a painter is
        // still at work on it.
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

QToolButton *roundButton(const QString &objectName, const QString &accessibleName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // A round face of 44 in the middle of a fingertip's room: the margin takes taps too.
    button->setStyleSheet(QStringLiteral("QToolButton { margin: 2px; border: none; border-radius: 22px;"
                                         " background: transparent; }"
                                         "QToolButton:hover { background: rgba(0, 0, 0, 14); }"
                                         "QToolButton:pressed { background: rgba(0, 0, 0, 30); }"
                                         "QToolButton:disabled { background: transparent; }"));
    button->setFixedSize(TouchSize::minimum, TouchSize::minimum);
    return button;
}

QString timeText(double seconds)
{
    // A median of an even count can end in half a second: it rounds up.
    return DateUtility::intToTimeLeft(qRound64(seconds));
}

} // namespace

// The category filter is read from the preferences here, and refreshFinished() applies it to each
// list of served tickets.
StatsPage::StatsPage(LiveFeed &live, HomeController &controller, const KitchenSettings &kitchen,
                     const QString &dataFolder, QWidget *parent)
    : QWidget(parent)
    , m_live(live)
    , m_controller(&controller)
    , m_kitchen(kitchen)
    , m_dataFolder(dataFolder)
    , m_filter(CategoryFilter::fromPreferences())
    , m_openTicketsTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("statsPage"));
    setAccessibleName(pageTitle());
    // The background is filled from the palette's Window colour, which is set to white just below.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppColors::white);
    setPalette(background);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 16);
    column->setSpacing(10);
    column->addWidget(header());
    column->addWidget(horizontalDivider(qInf(), {.color = AppColors::dividerColor}));
    column->addWidget(dayChooser());
    column->addWidget(figureRow());
    column->addWidget(unreadableLine());
    // The only row with a stretch, so the plots take all the height that the other rows leave.
    column->addWidget(plotGrid(), 1);

    // Both refreshes need the labels, tiles and plots made above, and fill the page before any
    // signal arrives.
    refreshFinished();
    refreshOpenTickets();
    // Tickets grow older while the list stays the same, so the bands are counted again at
    // intervals: one that was 9 minutes old belongs in the next band soon after.
    m_openTicketsTimer->setInterval(openTicketsRefreshMs);
    // Called without an argument, so that the default for `now` is worked out anew at each
    // timeout.
    connect(m_openTicketsTimer, &QTimer::timeout, this, [this] { refreshOpenTickets(); });
    m_openTicketsTimer->start();
    // The dashed line follows the kitchen's setting at once.
    connect(&m_kitchen, &KitchenSettings::lateAfterMinutesChanged, this,
            [this] { m_hourlyTime->setFigures(m_figures, m_kitchen.lateAfterSeconds()); });
    connect(m_controller, &HomeController::servedTicketsChanged, this, &StatsPage::refreshFinished);
    connect(&m_live, &LiveFeed::listChanged, this, [this] { refreshOpenTickets(); });
    // What is on hand shows at once; fresh lists follow as they come in.
    m_controller->getTabBarLength(QStringLiteral("3"));
    m_live.refresh();
}

StatsPage::~StatsPage() = default;

// Steps by position in the list of days, not by the calendar. If the list holds the 3rd, the 4th
// and the 7th, one step on from the 4th shows the 7th. A step past either end does nothing, and
// neither does a call while no day is on show.
void StatsPage::moveDay(int days)
{
    const qsizetype index = m_day ? m_statistics.days().indexOf(*m_day) + days : -1;
    if (m_day && index >= 0 && index < m_statistics.days().size())
        showDay(m_statistics.days().at(index));
}

// Writes the tickets of the day on show. They come from m_statistics, which holds only tickets
// that passed the category filter, so the file covers the same tickets as the figures.
void StatsPage::exportCsv()
{
    if (!m_day)
        return;
    const QString &dataFolder = m_dataFolder;
    // A missing folder becomes a result with an error text, so that it is reported by the same
    // lines as a failed write.
    const ServedCsv::Written written =
        dataFolder.isEmpty() ? ServedCsv::Written{{}, tr("the system names no documents folder")}
                             : ServedCsv::write(dataFolder, *m_day, ServedCsv::text(m_statistics.ticketsOf(*m_day)));
    if (written.ok()) {
        CustomToast::showSuccessCustomToast(this, tr("Saved %1", "a toast: the file written").arg(written.path));
        return;
    }
    Console::line(QStringLiteral("export error: %1").arg(written.error));
    CustomToast::showFailedCustomToast(this, tr("Export failed: %1").arg(written.error));
}

void StatsPage::refreshOpenTickets(const QDateTime &now)
{
    m_openAge->setCounts(OpenTicketAges::count(m_live.tickets(), now));
}

void StatsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // While the page covers the live board, it wants the live list in its place, so
    // that the open-ticket plot stays current.
    if (!m_demand)
        m_demand = m_live.demand();
}

void StatsPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised, and the
    // page is still the one in use. The demand is kept then and released only when the program
    // itself hides the page. showEvent() asks for a new one only if none is held, so coming back
    // from such a hide does not ask twice.
    if (event->spontaneous())
        return;
    m_demand.release();
}

QWidget *StatsPage::header()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("statsHeader"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    QToolButton *back = roundButton(QStringLiteral("backButton"), tr("Back to the board"));
    back->setIcon(arrowIcon({{13, 7}, {6, 14}, {13, 21}}, true));
    back->setIconSize(QSize(28, 28));
    connect(back, &QToolButton::clicked, this, [this] { AppUtils::goBack(this); });
    m_backButton = back;
    row->addWidget(back);
    row->addWidget(horizontalBox({.width = 10}));

    auto *title = new QLabel(pageTitle());
    title->setObjectName(QStringLiteral("statsTitle"));
    normalTextStyle({.fontSize = 26, .fontWeight = 600}).applyTo(title);
    row->addWidget(title);
    row->addStretch(1);

    m_exportButton = submitButton(10, AppColors::primaryColor, [this] { exportCsv(); }, tr("Export CSV"),
                                  {.borderColor = std::nullopt,
                                   .height = 44,
                                   .textStyle = normalTextStyle({.color = AppColors::white, .fontWeight = 600}),
                                   .width = 160});
    m_exportButton->setObjectName(QStringLiteral("exportCsvButton"));
    m_exportButton->setAccessibleName(tr("Export CSV"));
    row->addWidget(m_exportButton);
    return bar;
}

// Builds the row without a day in it. showDay() writes the label and decides whether the two
// buttons are visible and enabled, so it has to run before the row makes sense.
QWidget *StatsPage::dayChooser()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dayChooser"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    auto *previous = roundButton(QStringLiteral("previousDayButton"), tr("Previous day"));
    previous->setIcon(arrowIcon({{17, 7}, {10, 14}, {17, 21}}, false));
    previous->setIconSize(QSize(28, 28));
    connect(previous, &QToolButton::clicked, this, [this] { moveDay(-1); });
    m_previousDay = previous;

    m_dayLabel = new QLabel;
    m_dayLabel->setObjectName(QStringLiteral("dayLabel"));
    m_dayLabel->setTextFormat(Qt::PlainText);
    normalTextStyle({.fontSize = 18, .fontWeight = 600}).applyTo(m_dayLabel);

    auto *next = roundButton(QStringLiteral("nextDayButton"), tr("Next day"));
    next->setIcon(arrowIcon({{11, 7}, {18, 14}, {11, 21}}, false));
    next->setIconSize(QSize(28, 28));
    connect(next, &QToolButton::clicked, this, [this] { moveDay(1); });
    m_nextDay = next;

    row->addWidget(previous);
    row->addWidget(m_dayLabel);
    row->addWidget(next);
    row->addStretch(1);
    return box;
}

QWidget *StatsPage::figureRow()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("figureRow"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_finished = new FigureTile(QStringLiteral("finishedFigure"), tr("Tickets finished"));
    m_median = new FigureTile(QStringLiteral("medianFigure"), tr("Median ticket time"));
    m_p90 = new FigureTile(QStringLiteral("p90Figure"), tr("90th percentile ticket time"));
    m_longest = new FigureTile(QStringLiteral("longestFigure"), tr("Longest ticket"));
    // Equal stretches give the four tiles the same share of the width, whatever the length of
    // their figures.
    for (FigureTile *tile : {m_finished, m_median, m_p90, m_longest})
        row->addWidget(tile, 1);
    return box;
}

// Starts without text. showDay() fills it and hides it when there is nothing to report.
QWidget *StatsPage::unreadableLine()
{
    m_unreadable = new QLabel;
    m_unreadable->setObjectName(QStringLiteral("unreadableLine"));
    m_unreadable->setTextFormat(Qt::PlainText);
    normalTextStyle({.color = AppColors::iconGrey}).applyTo(m_unreadable);
    return m_unreadable;
}

// The plots are made empty. showDay() fills the first three, and refreshOpenTickets() the fourth.
QWidget *StatsPage::plotGrid()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("plotGrid"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    m_hourlyCount = new HourlyCountPlot;
    m_hourlyTime = new HourlyTimePlot;
    m_orderType = new OrderTypePlot;
    m_openAge = new OpenAgePlot;
    grid->addWidget(m_hourlyCount, 0, 0);
    grid->addWidget(m_hourlyTime, 0, 1);
    grid->addWidget(m_orderType, 1, 0);
    grid->addWidget(m_openAge, 1, 1);
    return box;
}

void StatsPage::refreshFinished()
{
    QList<FinishedTicket> finished;
    // Without a controller or a list, `finished` stays empty and the page is rebuilt from no
    // tickets, which clears the figures of an earlier list.
    if (m_controller && m_controller->servedTickets()) {
        for (const FinishedTicket &ticket : *m_controller->servedTickets()) {
            if (m_filter.matchesIds(ticket.categoryIds()))
                finished.append(ticket);
        }
    }
    // Asked before m_statistics is replaced, since it concerns the old latest day. With the 4th on
    // show as the latest, a first ticket from the 5th moves the page on to the 5th. With the 3rd
    // on show, the page stays where the user left it.
    const bool latestOnShow = !m_day || m_day == m_statistics.latestDay();
    m_statistics = ServiceStatistics(std::move(finished));
    // m_day is read only when `latestOnShow` is false, and then it surely has a value. A chosen
    // day that is no longer in the new statistics gives way to the latest one.
    showDay(latestOnShow || !m_statistics.days().contains(*m_day) ? m_statistics.latestDay() : m_day);
}

// Keeps the day and its figures in m_day and m_figures before it writes them to the widgets.
// moveDay() and exportCsv() work from the stored day, and a change of the late limit redraws the
// time plot from the stored figures.
void StatsPage::showDay(std::optional<QDate> day)
{
    m_day = day;
    if (day) {
        m_figures = m_statistics.figuresFor(*day);
    } else {
        m_figures = DayFigures();
        // With no day to show, the tickets that belong to none are still counted, so the line
        // about unreadable times can explain an otherwise empty page.
        m_figures.unreadable = m_statistics.withoutDay();
    }

    // The index stays -1 without a day, which disables both buttons below. On the first of three
    // days only the next button works, and on the last only the previous one.
    const qsizetype index = day ? m_statistics.days().indexOf(*day) : -1;
    // With a single day there is nowhere to go, so the arrows are hidden and not just disabled.
    const bool severalDays = m_statistics.days().size() > 1;
    m_previousDay->setVisible(severalDays);
    m_nextDay->setVisible(severalDays);
    m_previousDay->setEnabled(index > 0);
    m_nextDay->setEnabled(index >= 0 && index + 1 < m_statistics.days().size());
    // Noon stands for the day, because midnight can be missing on a date when the clocks change.
    m_dayLabel->setText(day ? DateUtility::getDayHeading(QDateTime(*day, QTime(12, 0)), m_kitchen.locale())
                            : tr("No finished tickets yet"));
    m_exportButton->setEnabled(day.has_value());
    // Set together with the enabled state, so the button looks disabled exactly when exportCsv()
    // would have no day to write.
    m_exportButton->setFillColor(day ? AppColors::primaryColor : AppColors::buttonDisableColour);

    const TimeSummary &overall = m_figures.overall;
    // English keeps its plain digits; another language groups them its own way.
    const QLocale locale = m_kitchen.locale();
    m_finished->setFigure(DateUtility::isEnglish(locale) ? QString::number(overall.count)
                                                         : locale.toString(overall.count));
    // A day without tickets has no times, so the tiles show a dash and not a time of zero. Leaving
    // out the note also removes the ticket named under the longest time of the day before.
    if (overall.count == 0) {
        for (FigureTile *tile : {m_median, m_p90, m_longest})
            tile->setFigure(QStringLiteral("–"));
    } else {
        m_median->setFigure(timeText(overall.medianSeconds));
        m_p90->setFigure(timeText(double(overall.p90Seconds)));
        m_longest->setFigure(timeText(double(m_figures.longestSeconds)), m_figures.longestKotId);
    }
    const int unreadable = m_figures.unreadable;
    // The line gives up its room in the column while every ticket has readable times.
    m_unreadable->setVisible(unreadable > 0);
    m_unreadable->setText(unreadable == 1 ? tr("1 ticket without readable times")
                                          : tr("%n tickets without readable times", "", unreadable));

    m_hourlyCount->setFigures(m_figures);
    // The late limit is read from the settings at each call, so a newly shown day is measured
    // against the current one.
    m_hourlyTime->setFigures(m_figures, m_kitchen.lateAfterSeconds());
    m_orderType->setFigures(m_figures);
}
