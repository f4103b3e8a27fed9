// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/category_filter.h"
#include "controller/live_feed.h"
#include "stats/day_figures.h"
#include "stats/service_statistics.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <optional>

class FigureTile;
class HomeController;
class HourlyCountPlot;
class KitchenSettings;
class HourlyTimePlot;
class OpenAgePlot;
class OrderTypePlot;
class QAbstractButton;
class QLabel;
class QTimer;
class SubmitButton;

// "Service statistics": how the service went, from the finished tickets (the
// "Served KOT" list) and the tickets on the live board, both as this terminal's
// boards see them. One day at a time, the latest first; figures in large type, four
// plots, and the day's tickets as a CSV file. Follows the controller's lists as
// they are fetched again.
class StatsPage : public QWidget
{
    Q_OBJECT

public:
    // Ages move on by themselves: the open-ticket plot is redrawn this often.
    static constexpr int openTicketsRefreshMs = 15000;

    // Follows `live`'s list, `controller`'s finished tickets and `kitchen`'s late
    // level; while on show it wants the live list kept current. The day's CSV goes
    // under `dataFolder`. Each must outlive the page.
    StatsPage(LiveFeed &live, HomeController &controller, const KitchenSettings &kitchen, const QString &dataFolder,
              QWidget *parent = nullptr);
    ~StatsPage() override;

    std::optional<QDate> shownDay() const { return m_day; }
    const DayFigures &figures() const { return m_figures; }
    // Shows the day that many days of the list away (-1: the one before), if any.
    void moveDay(int days);
    // Writes the shown day's tickets under the data folder and says where.
    void exportCsv();
    // Redraws the open-ticket plot for the moment `now`.
    void refreshOpenTickets(const QDateTime &now = QDateTime::currentDateTime());

    QAbstractButton *backButton() const { return m_backButton; }
    SubmitButton *exportButton() const { return m_exportButton; }
    QAbstractButton *previousDayButton() const { return m_previousDay; }
    QAbstractButton *nextDayButton() const { return m_nextDay; }
    QLabel *dayLabel() const { return m_dayLabel; }
    QLabel *unreadableLabel() const { return m_unreadable; }
    FigureTile *finishedTile() const { return m_finished; }
    FigureTile *medianTile() const { return m_median; }
    FigureTile *p90Tile() const { return m_p90; }
    FigureTile *longestTile() const { return m_longest; }
    HourlyCountPlot *hourlyCountPlot() const { return m_hourlyCount; }
    HourlyTimePlot *hourlyTimePlot() const { return m_hourlyTime; }
    OrderTypePlot *orderTypePlot() const { return m_orderType; }
    OpenAgePlot *openAgePlot() const { return m_openAge; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *header();
    QWidget *dayChooser();
    QWidget *figureRow();
    QWidget *unreadableLine();
    QWidget *plotGrid();

    // Reads the finished tickets again and shows the same day, or the latest when
    // the latest was on show or the day is gone.
    void refreshFinished();
    void showDay(std::optional<QDate> day);

    LiveFeed &m_live;
    HomeController *m_controller;
    const KitchenSettings &m_kitchen;
    QString m_dataFolder;
    CategoryFilter m_filter;
    ServiceStatistics m_statistics;
    std::optional<QDate> m_day;
    DayFigures m_figures;
    LiveFeed::Demand m_demand;
    QTimer *m_openTicketsTimer;

    QAbstractButton *m_backButton = nullptr;
    SubmitButton *m_exportButton = nullptr;
    QAbstractButton *m_previousDay = nullptr;
    QAbstractButton *m_nextDay = nullptr;
    QLabel *m_dayLabel = nullptr;
    QLabel *m_unreadable = nullptr;
    FigureTile *m_finished = nullptr;
    FigureTile *m_median = nullptr;
    FigureTile *m_p90 = nullptr;
    FigureTile *m_longest = nullptr;
    HourlyCountPlot *m_hourlyCount = nullptr;
    HourlyTimePlot *m_hourlyTime = nullptr;
    OrderTypePlot *m_orderType = nullptr;
    OpenAgePlot *m_openAge = nullptr;
};
