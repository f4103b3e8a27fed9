// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/expo_tab.h"

#include "constants/app_colors.h"
#include "constants/touch_size.h"
#include "custom_widgets/text_style.h"
#include "model/ticket_identity.h"
#include "model/ticket_key.h"
#include "screen/boards/kot_actions.h"
#include "screen/boards/ticket_board.h"
#include "settings/kitchen_settings.h"
#include "settings/login_preferences.h"
#include "utils/console.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// More changes than this in one list are told as a count.
constexpr int kToldOneByOne = 20;

// A ticket's progress as the log tells it: "Grill 0/2, Cold Kitchen 0/1" or "All ready".
QString progressLine(const OrderList &ticket, const QList<ExpoStation> &stations)
{
    // A ticket that is all ready gets the short form; the per-station counts are worked out only
    // while something is still open.
    if (ExpoRules::allReady(ticket))
        return QStringLiteral("All ready");
    QStringList parts;
    for (const StationProgress &station : ExpoRules::progressOf(ticket, stations))
        parts << QStringLiteral("%1 %2/%3").arg(station.station).arg(station.ready).arg(station.owed);
    return parts.join(QStringLiteral(", "));
}

QString chipStyle()
{
    return QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 20px; padding: 0 18px;"
                          " background: white; color: black; }"
                          "QPushButton:checked { background: %1; color: white; }")
        .arg(AppColors::primaryColor.name());
}

} // namespace

std::optional<QList<ExpoStation>> ExpoTab::stationsFromPreferences()
{
    // An empty text and a PreferenceError, whether from reading or from parsing, end the same way:
    // no stations.
    try {
        const QString text = LoginPreferences::readText(LoginPreferences::expoStationsKey);
        if (text.isEmpty())
            return std::nullopt;
        return ExpoRules::stationsFromText(text);
    } catch (const PreferenceError &) {
        return std::nullopt;
    }
}

ExpoTab::ExpoTab(LiveFeed &live, KitchenActions &actions, KitchenSettings &kitchen, QList<ExpoStation> stations,
                 QWidget *parent)
    : QWidget(parent)
    , m_live(live)
    , m_actions(actions)
    , m_stations(std::move(stations))
{
    setObjectName(QStringLiteral("expoTab"));
    QStringList names;
    for (const ExpoStation &station : std::as_const(m_stations))
        names << station.name;
    Console::line(QStringLiteral("expo board: stations ") + names.join(QStringLiteral(", ")));
    m_board = new TicketBoard(CardLook::expo(m_stations), kitchen);
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("expoChips"));
    m_chipRow = new QHBoxLayout(chips);
    m_chipRow->setContentsMargins(16, 8, 16, 0);
    m_chipRow->setSpacing(8);
    // The stretch stays last in the row: chips are inserted in front of it, so they pack to the
    // left.
    m_chipRow->addStretch(1);
    // A shop with many stations scrolls its chips sideways rather than widen the window.
    auto *chipScroll = new QScrollArea;
    chipScroll->setObjectName(QStringLiteral("expoChipScroll"));
    chipScroll->setWidget(chips);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Ignored across, so the width of the chips never counts towards the tab's size; Fixed down,
    // for the height set next.
    chipScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Room for a chip, the row's top margin of 8 and the horizontal bar, so the bar takes no
    // height from the chips when it appears.
    chipScroll->setFixedHeight(TouchSize::minimum + 8 + chipScroll->horizontalScrollBar()->sizeHint().height());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(chipScroll);
    layout->addWidget(m_board, 1);

    connect(&m_live, &LiveFeed::listChanged, this, [this](const TicketList &, const LiveChange &change) {
        tellChanges(change);
        redraw();
    });
    connect(&m_live, &LiveFeed::timersAdvanced, m_board, [this] { m_board->refreshTimers(); });
    // Used here only for its finish question; the board's button goes to this tab's own
    // tapTicketButton.
    m_kotActions = new KotActions(m_live, m_actions, kitchen, this, this);
    // Item statuses are the stations' to change: the board's item choices go nowhere.
    connect(m_board, &TicketBoard::ticketButtonTapped, this, &ExpoTab::tapTicketButton);
    // Makes the first chips and fills the board, but leaves m_told alone: only a listChanged
    // signal starts the log.
    redraw();
}

ExpoTab::~ExpoTab() = default;

LiveChannel *ExpoTab::socket() const
{
    return m_demand ? m_live.channel() : nullptr;
}

void ExpoTab::chooseStation(const QString &station)
{
    // A name without a chip falls back to the empty string, which stands for all stations.
    m_station = m_chipNames.contains(station) ? station : QString();
    // The chips share no button group, so this loop keeps one checked. It also checks again a
    // chosen chip that its own tap has just switched off. setChecked does not emit clicked, so
    // this does not call itself.
    for (QAbstractButton *chip : std::as_const(m_chips))
        chip->setChecked(chip->property("station").toString() == m_station);
    redraw();
}

QString ExpoTab::finishQuestion(const OrderList &ticket, const QList<ExpoStation> &stations)
{
    // Both texts go in through one arg call, so a percent sign in the ticket's name is not taken
    // for a placeholder.
    return tr("%1 is not all ready: %2.\nSend it out anyway?")
        .arg(TicketIdentity(ticket).name(), ExpoRules::openItemsText(ExpoRules::progressOf(ticket, stations)));
}

void ExpoTab::tapTicketButton(const std::shared_ptr<OrderList> &ticket)
{
    // A finished ticket can stay on the board for a while; tapping it again must not finish it
    // twice.
    if (!ticket || ticket->stage == TicketStage::Finish)
        return;
    // Only the items decide here, not whether the stage is Pending or Complete: unlike the live
    // board's button, this one never marks a ticket ready.
    if (ExpoRules::allReady(*ticket))
        m_actions.finish(ticket);
    else
        m_kotActions->askToFinish(TicketIdentity(*ticket), finishQuestion(*ticket, m_stations));
}

void ExpoTab::redraw()
{
    // The chips come first: refreshing them can clear m_station, which the ordering below reads.
    refreshChips();
    // Only an empty live list shows the no-data picture; a narrowing that matches nothing still
    // goes through showTickets.
    if (m_live.tickets().isEmpty())
        m_board->showNoData();
    else
        m_board->showTickets(ExpoRules::boardOrder(m_live.tickets(), m_stations, m_station));
}

void ExpoTab::tellChanges(const LiveChange &change)
{
    const TicketList &tickets = m_live.tickets();
    // The first list after a sign-in or a restart is what the kitchen has, not news.
    if (tickets.isEmpty() && !m_toldFirst)
        return;
    QStringList lines;
    // The whole list is compared when it was replaced or when nothing is known yet; otherwise just
    // the keys the change names.
    const bool whole = change.replaced || !m_toldFirst;
    // Only the tickets the change names are worked out again: a board of a thousand
    // costs the screen's thread the same as one of ten.
    QSet<QString> touched;
    if (!whole) {
        touched = QSet<QString>(change.added.cbegin(), change.added.cend());
        touched.unite(QSet<QString>(change.changed.cbegin(), change.changed.cend()));
        // A key that is both removed and added or changed is still listed, so it is compared below
        // instead of being told as gone.
        for (const QString &key : change.removed) {
            if (const auto told = m_told.constFind(key); told != m_told.cend() && !touched.contains(key)) {
                lines << told->first + QStringLiteral(" gone");
                m_told.erase(told);
            }
        }
    }
    QHash<QString, QPair<QString, QString>> now;
    if (whole)
        now.reserve(tickets.size());
    for (const std::shared_ptr<OrderList> &ticket : tickets) {
        // Every named ticket has been found, so the rest of the list need not be walked: with one
        // changed ticket in third place, the loop stops at the fourth.
        if (!whole && touched.isEmpty())
            break;
        const QString key = TicketKey::of(*ticket);
        // Taking the key out as it is found is what lets the check above end the loop early.
        if (!whole && !touched.remove(key))
            continue;
        const QString name = TicketIdentity(*ticket).name();
        const QString line = progressLine(*ticket, m_stations);
        // An unknown key gives an empty text, so a new ticket is told too, as soon as it has
        // progress to tell. A change of name alone is stored but not told.
        if (m_toldFirst && m_told.value(key).second != line)
            lines << name + QLatin1Char(' ') + line;
        (whole ? now : m_told).insert(key, {name, line});
    }
    if (whole) {
        if (m_toldFirst) {
            // Must run before m_told is replaced, as only the old table still has the names of the
            // tickets that went.
            for (auto told = m_told.cbegin(); told != m_told.cend(); ++told) {
                if (!now.contains(told.key()))
                    lines << told->first + QStringLiteral(" gone");
            }
        }
        m_told = std::move(now);
    }
    m_toldFirst = true;
    // 20 lines are written one by one; 21 become the single line "21 tickets changed". Tickets
    // that are gone count as well.
    if (lines.size() > kToldOneByOne) {
        Console::line(QStringLiteral("expo board: %1 tickets changed").arg(lines.size()));
        return;
    }
    for (const QString &line : std::as_const(lines))
        Console::line(QStringLiteral("expo board: ") + line);
}

void ExpoTab::refreshChips()
{
    const QStringList names = ExpoRules::stationNames(m_live.tickets(), m_stations);
    // With no stations at all both name lists are empty and equal, yet the "All stations" chip
    // still has to be made the first time.
    if (names == m_chipNames && !m_chips.isEmpty())
        return;
    m_chipNames = names;
    // Later: the chip tapped may be the one still telling of its tap.
    for (QAbstractButton *old : std::as_const(m_chips)) {
        // Deletion waits for the event loop, so the old chips are hidden now or they would show
        // beside the new ones.
        old->hide();
        old->deleteLater();
    }
    m_chips.clear();
    // A station that went from the list takes its narrowing with it.
    if (!m_chipNames.contains(m_station))
        m_station.clear();
    const auto chip = [this](const QString &text, const QString &station) {
        auto *button = new QPushButton(text);
        button->setObjectName(QStringLiteral("expoChip"));
        button->setProperty("station", station);
        button->setCheckable(true);
        button->setChecked(station == m_station);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(TouchSize::minimum);
        button->setFont(normalTextStyle({.fontWeight = 600}).font());
        button->setStyleSheet(chipStyle());
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, station] { chooseStation(station); });
        // m_chips holds only the new chips, so they take places 0, 1, 2 and so on, ahead of old
        // ones awaiting deletion and of the stretch.
        m_chipRow->insertWidget(int(m_chips.size()), button);
        m_chips.append(button);
    };
    // Its empty station equals an empty m_station, so this chip is the checked one while nothing
    // is narrowed.
    chip(tr("All stations"), QString());
    for (const QString &name : std::as_const(m_chipNames))
        chip(name, name);
}

void ExpoTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show that comes while the demand is still held, as after minimising, must not ask for a
    // second one.
    if (!m_demand)
        m_demand = m_live.demand();
}

void ExpoTab::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising: the demand is kept, so
    // the list stays current.
    if (event->spontaneous())
        return;
    m_demand.release();
}
