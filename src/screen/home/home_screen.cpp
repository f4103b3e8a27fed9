// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/home/home_screen.h"

#include "constants/app_colors.h"
#include "controller/finish_undo.h"
#include "controller/home_controller.h"
#include "controller/kept_lists.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/custom_toast.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/eliding_label.h"
#include "custom_widgets/theme_recolour.h"
#include "screen/boards/expo_tab.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/pending_tab.h"
#include "screen/boards/served_page.h"
#include "screen/home/home_keys.h"
#include "screen/home/home_tab.h"
#include "screen/home/kept_list_band.h"
#include "screen/home/kitchen_settings_sheet.h"
#include "screen/home/live_link_chip.h"
#include "screen/home/logout_dialog.h"
#include "screen/home/minute_clock.h"
#include "screen/home/undo_toasts.h"
#include "screen/outbox/outbox_badge.h"
#include "screen/outbox/outbox_sheet.h"
#include "screen/stats/stats_page.h"
#include "settings/kitchen_settings.h"
#include "settings/login_preferences.h"
#include "sound/chime.h"
#include "utils/console.h"
#include "utils/date_utility.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pairs a caption with the status id that picks the tab's count, change signal and board. The
// titles stay within Latin-1, since the constructor turns them into QString with fromLatin1().
struct TabEntry
{
    const char *title;
    int statusId;
};

constexpr TabEntry kTabs[HomeScreen::tabCount] = {
    {QT_TRANSLATE_NOOP("HomeScreen", "KOT"), 0},          {QT_TRANSLATE_NOOP("HomeScreen", "Served KOT"), 3},
    {QT_TRANSLATE_NOOP("HomeScreen", "Pending KOT"), 1},  {QT_TRANSLATE_NOOP("HomeScreen", "Cancel KOT"), 5},
    {QT_TRANSLATE_NOOP("HomeScreen", "Cancel Items"), 4},
};

// The list or model each count reads, by status id: its change is the only thing a
// caption watches (the live list's is the feed's).
using ChangeSignal = void (HomeController::*)();
ChangeSignal countChangedSignal(int statusId)
{
    switch (statusId) {
    case 1: return &HomeController::pendingKotListChanged;
    case 3: return &HomeController::servedTicketsChanged;
    case 4: return &HomeController::cancelItemsCountChanged;
    case 5: return &HomeController::cancelKotCountChanged;
    default: return nullptr;
    }
}

std::optional<QString> countText(std::optional<qsizetype> count)
{
    if (!count)
        return std::nullopt;
    return QString::number(*count);
}

// A clock face with two hands.
class ClockIcon : public QWidget
{
public:
    ClockIcon()
    {
        setObjectName(QStringLiteral("clockIcon"));
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(ThemeRecolour::ink(this, AppColors::iconGrey), 2, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const QRectF face = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.drawEllipse(face);
        const QPointF centre = face.center();
        painter.drawLine(centre, centre + QPointF(0, -face.height() * 0.3));
        painter.drawLine(centre, centre + QPointF(face.width() * 0.22, face.height() * 0.12));
    }
};

// A round, borderless icon button of the header.
QToolButton *roundIconButton(const QString &objectName, const QString &accessibleName, const QString &icon)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setIconSize(QSize(28, 28));
    ThemeRecolour::setIcon(button, icon);
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 24px; background: transparent; }"
                                         "QToolButton:hover { background: rgba(0, 0, 0, 14); }"
                                         "QToolButton:pressed { background: rgba(0, 0, 0, 30); }"));
    return button;
}

// A thin line with a soft shadow under it, between the header and the tabs.
class ShadowLine : public QWidget
{
public:
    ShadowLine()
    {
        setObjectName(QStringLiteral("shadowLine"));
        setFixedHeight(5);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1), ThemeRecolour::fill(this, AppColors::dividerColor));
        QLinearGradient shadow(0, 1, 0, height());
        shadow.setColorAt(0, QColor(0, 0, 0, 40));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRect(0, 1, width(), height() - 1), shadow);
    }
};

} // namespace

// Gives -1 for an index outside the table, so callers may pass an unchecked one: 4 gives status 4,
// 5 gives -1.
int HomeScreen::statusIdOfTab(int index)
{
    return index >= 0 && index < tabCount ? kTabs[index].statusId : -1;
}

HomeScreen::HomeScreen(const Parts &parts, QWidget *parent)
    : QWidget(parent)
    , m_controller(&parts.boards)
    , m_parts(parts)
    , m_expoStations(ExpoTab::stationsFromPreferences())
{
    setObjectName(QStringLiteral("HomeScreen"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppColors::white);
    setPalette(background);

    for (int index = 0; index < tabCount; ++index)
        m_tabList.append(TabModel{index == m_selectedTab, tr(kTabs[index].title)});

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(appbar());
    m_layout->addWidget(shadowLine());
    m_keptListBand = new KeptListBand;
    m_layout->addWidget(m_keptListBand);
    m_layout->addWidget(tabRow());
    m_layout->addWidget(horizontalDivider(qInf(), {.color = AppColors::dividerColor}));
    redraw();

    // Without this the date text would stand still between draws, and a screen that
    // runs all day would show a wrong time.
    m_minuteClock = new MinuteClock(this);
    connect(m_minuteClock, &MinuteClock::minuteStarted, this, &HomeScreen::refreshDate);

    // Signed in with a shop: what waits in the outbox (from before a restart, too) goes,
    // and the boards' lists are kept.
    Outbox *outbox = &m_parts.outbox;
    outbox->setSending(true);
    m_parts.kept.setKeeping(true);
    connect(&m_parts.live, &LiveFeed::keptListChanged, this, &HomeScreen::refreshKeptListBand);
    connect(m_controller, &HomeController::keptListsChanged, this, &HomeScreen::refreshKeptListBand);
    connect(outbox, &Outbox::refused, this, &HomeScreen::reportRefusal);
    // The kitchen's own paces for the safety refresh and for calling a change stuck.
    KitchenSettings *kitchen = &m_parts.kitchen;
    const auto followLiveRefresh = [this, kitchen] { m_parts.live.setRefreshSeconds(kitchen->liveRefreshSeconds()); };
    const auto followStuckAfter = [outbox, kitchen] {
        outbox->setStuckAfterMs(qint64(kitchen->stuckAfterMinutes()) * 60 * 1000);
    };
    followLiveRefresh();
    followStuckAfter();
    connect(kitchen, &KitchenSettings::liveRefreshSecondsChanged, this, followLiveRefresh);
    // With this screen as the context, a screen made after a logout does not add a second.
    connect(kitchen, &KitchenSettings::stuckAfterMinutesChanged, this, followStuckAfter);

    // The chime starts afresh with this screen: the list it is about to fetch is
    // what the kitchen already has, not news.
    const bool expo = m_expoStations.has_value();
    m_parts.chime.follow(m_parts.live, expo);
    // The expo follows the stations' marks as they are made.
    m_parts.live.setFetchesOnUpdates(expo);

    // Hands-free work: the keys of a keyboard or bump bar, and the finishes that can
    // still be taken back.
    new HomeKeys(this, KeyBindings(kitchen->filePath()), m_parts.undo, *kitchen);
    new UndoToasts(&m_parts.undo, this);

    setTabBarLength();
    m_parts.live.refresh();
    getData();
}

// Nothing to release by hand: the widgets are children of the screen, and the controller was
// handed to the registry so that it outlives this screen.
HomeScreen::~HomeScreen() = default;

std::optional<QString> HomeScreen::getTabBarLength(int statusId) const
{
    switch (statusId) {
    case 0: return QString::number(m_parts.live.tickets().size());
    case 1: return QString::number(m_controller->pendingKotList().size());
    case 3: {
        const auto &served = m_controller->servedTickets();
        return countText(served ? std::optional(served->size()) : std::nullopt);
    }
    case 4: return countText(m_controller->cancelItemsCount());
    case 5: return countText(m_controller->cancelKotCount());
    default: return std::nullopt;
    }
}

void HomeScreen::setTabBarLength()
{
    // These are the ids of kTabs from index 1 on, in tab order; a new counted tab needs its id
    // here as well.
    for (const char *statusId : {"3", "1", "5", "4"})
        m_controller->getTabBarLength(QString::fromLatin1(statusId));
}

// Reading the name may throw. Either way the redraw follows, so a failed read also clears a name
// shown earlier.
void HomeScreen::getData()
{
    try {
        m_terminalName = LoginPreferences::readText(LoginPreferences::terminalNameKey);
    } catch (const PreferenceError &error) {
        // A missing name only leaves the header without it.
        m_terminalName.clear();
        Console::line(QStringLiteral("shared prefs error: %1").arg(QString::fromLocal8Bit(error.what())));
    }
    redraw();
}

void HomeScreen::selectTab(int index)
{
    if (index < 0 || index >= tabCount)
        return;
    m_selectedTab = index;
    for (TabModel &tab : m_tabList)
        tab.isSelected = false;
    m_tabList[index].isSelected = true;
    m_controller->getData(QString::number(statusIdOfTab(index)));
    redraw();
}

void HomeScreen::showLogoutDialog()
{
    const qsizetype waiting = m_parts.outbox.size();
    AppUtils::showDialogueBox(this, new LogoutDialog([this] { logout(); }, waiting > 0
                                                                               ? LogoutDialog::waitingQuestion(waiting)
                                                                               : LogoutDialog::question));
}

void HomeScreen::showOutboxSheet()
{
    AppUtils::showModalBottomSheet(this, new OutboxSheet(&m_parts.outbox, m_parts.kitchen));
}

void HomeScreen::openStats()
{
    AppUtils::goToNextPage(this, new StatsPage(m_parts.live, *m_controller, m_parts.kitchen, m_parts.dataFolder));
}

void HomeScreen::openKitchenSettings()
{
    AppUtils::showModalBottomSheet(this, new KitchenSettingsSheet(m_parts.kitchen, m_parts.chime));
}

// Both the tab widths and the choice between the full date and the time alone depend on the
// screen's width.
void HomeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeTabs();
    refreshDate();
}

// Statuses 3, 4 and 5 share the finished kind, and so one ServedPage. An unknown id, -1 included,
// lands there too.
HomeScreen::BoardKind HomeScreen::boardKindOf(int statusId)
{
    switch (statusId) {
    case 0: return BoardKind::Live;
    case 1: return BoardKind::Pending;
    default: return BoardKind::Finished;
    }
}

QWidget *HomeScreen::appbar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("appbar"));
    m_appbar = bar;
    bar->installEventFilter(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(0);

    auto *logo = new QSvgWidget(QStringLiteral(":/assets/kdsLogo.svg"));
    logo->setObjectName(QStringLiteral("kdsLogo"));
    logo->setFixedSize(52, 52);
    row->addWidget(logo);
    row->addWidget(horizontalBox({.width = 16}));

    // The name gives up width first: everything right of it keeps its size.
    m_terminalLabel = new ElidingLabel;
    m_terminalLabel->setObjectName(QStringLiteral("terminalName"));
    normalTextStyle({.fontSize = 26, .fontWeight = 600}).applyTo(m_terminalLabel);
    row->addWidget(m_terminalLabel);
    row->addStretch(1);

    row->addWidget(statsButton());
    row->addWidget(horizontalBox({.width = 8}));
    row->addWidget(countsButton());
    row->addWidget(chimeButton());
    row->addWidget(settingsButton());
    row->addWidget(horizontalBox({.width = 12}));
    row->addWidget(clockIcon());
    row->addWidget(horizontalBox({.width = 8}));
    m_dateLabel = new QLabel;
    m_dateLabel->setObjectName(QStringLiteral("dateText"));
    m_dateLabel->setTextFormat(Qt::PlainText);
    normalTextStyle().applyTo(m_dateLabel);
    row->addWidget(m_dateLabel);
    row->addWidget(horizontalBox({.width = 16}));
    row->addWidget(liveLinkChip());
    row->addWidget(horizontalBox({.width = 8}));
    row->addWidget(outboxBadge());
    row->addWidget(horizontalBox({.width = 12}));
    row->addWidget(verticalDivider());
    row->addWidget(horizontalBox({.width = 12}));

    QToolButton *logout =
        roundIconButton(QStringLiteral("logoutButton"), tr("Logout"), QStringLiteral(":/assets/logOutIcon.svg"));
    connect(logout, &QToolButton::clicked, this, &HomeScreen::showLogoutDialog);
    m_logoutButton = logout;
    row->addWidget(logout);
    return bar;
}

QAbstractButton *HomeScreen::statsButton()
{
    SubmitButton *button = submitButton(
        20, AppColors::white, [this] { openStats(); }, tr("Stats", "a button: opens the service statistics"),
        {.borderColor = AppColors::primaryColor,
         .height = 40,
         .textStyle = normalTextStyle({.color = AppColors::primaryColor, .fontWeight = 600}),
         .width = 96});
    button->setObjectName(QStringLiteral("statsButton"));
    button->setAccessibleName(tr("Service statistics"));
    button->setToolTip(tr("Service statistics"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

OutboxBadge *HomeScreen::outboxBadge()
{
    auto *badge = new OutboxBadge(&m_parts.outbox);
    connect(badge, &OutboxBadge::clicked, this, &HomeScreen::showOutboxSheet);
    return badge;
}

QAbstractButton *HomeScreen::chimeButton()
{
    QToolButton *button = roundIconButton(QStringLiteral("chimeButton"), QString(), QString());
    KitchenSettings *settings = &m_parts.kitchen;
    auto show = [button](bool enabled) {
        ThemeRecolour::setIcon(button, enabled ? QStringLiteral(":/assets/speaker.svg")
                                               : QStringLiteral(":/assets/speaker_muted.svg"));
        const QString name = enabled ? tr("Mute the new-order chime") : tr("Turn the new-order chime on");
        button->setAccessibleName(name);
        button->setToolTip(name);
    };
    show(settings->chimeEnabled());
    connect(settings, &KitchenSettings::chimeEnabledChanged, button, show);
    connect(button, &QToolButton::clicked, settings,
            [settings] { settings->setChimeEnabled(!settings->chimeEnabled()); });
    return button;
}

QAbstractButton *HomeScreen::settingsButton()
{
    QToolButton *button =
        roundIconButton(QStringLiteral("settingsButton"), tr("Kitchen settings"), QStringLiteral(":/assets/gear.svg"));
    connect(button, &QToolButton::clicked, this, &HomeScreen::openKitchenSettings);
    return button;
}

QAbstractButton *HomeScreen::countsButton()
{
    QToolButton *button =
        roundIconButton(QStringLiteral("countsButton"), QString(), QStringLiteral(":/assets/counts.svg"));
    // Lit while the panel is shown.
    button->setCheckable(true);
    button->setStyleSheet(button->styleSheet()
                          + QStringLiteral("QToolButton:checked { background: rgba(10, 168, 158, 40); }"));
    KitchenSettings *settings = &m_parts.kitchen;
    auto show = [button](bool shown) {
        button->setChecked(shown);
        const QString name = shown ? tr("Hide the all-day counts") : tr("Show the all-day counts");
        button->setAccessibleName(name);
        button->setToolTip(name);
    };
    show(settings->allDayCountsShown());
    connect(settings, &KitchenSettings::allDayCountsShownChanged, button, show);
    // The setting decides; the button only follows it.
    connect(button, &QToolButton::clicked, settings, [settings, button] {
        settings->setAllDayCountsShown(!settings->allDayCountsShown());
        button->setChecked(settings->allDayCountsShown());
    });
    return button;
}

QWidget *HomeScreen::liveLinkChip()
{
    return new LiveLinkChip(m_parts.live.linkStatus());
}

QWidget *HomeScreen::clockIcon()
{
    return new ClockIcon;
}

QWidget *HomeScreen::shadowLine()
{
    return new ShadowLine;
}

QWidget *HomeScreen::tabRow()
{
    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("tabRow"));
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    // Kept for sizeTabs(), which needs the row's margins and spacing, and set before the loop
    // because the tabs connect their caption changes to that method.
    m_tabRow = row;
    for (int index = 0; index < tabCount; ++index) {
        HomeTab *button = tab(index, statusIdOfTab(index));
        // Appended in index order: redraw() and tabAt() rely on m_tabs and m_tabList having the
        // same positions.
        m_tabs.append(button);
        row->addWidget(button);
    }
    row->addStretch(1);
    return rowWidget;
}

HomeTab *HomeScreen::tab(int index, int statusId)
{
    auto *button = new HomeTab(m_tabList.at(index).title, [this, statusId] { return getTabBarLength(statusId); });
    button->setObjectName(QStringLiteral("tab%1").arg(index));
    if (statusId == 0)
        connect(&m_parts.live, &LiveFeed::listChanged, button, &HomeTab::refreshCaption);
    else
        connect(m_controller, countChangedSignal(statusId), button, &HomeTab::refreshCaption);
    connect(button, &HomeTab::clicked, this, [this, index] { selectTab(index); });
    connect(button, &HomeTab::captionChanged, this, &HomeScreen::sizeTabs);
    return button;
}

QWidget *HomeScreen::getBody()
{
    const int statusId = statusIdOfTab(m_selectedTab);
    const BoardKind kind = boardKindOf(statusId);
    if (m_board && kind == m_boardKind) {
        // The same board follows the new status; its start-up does not run again.
        if (auto *served = qobject_cast<ServedPage *>(m_board); served && served->statusId() != statusId)
            served->setStatusId(statusId);
        return m_board;
    }
    // The old board goes first, so that two live boards never overlap.
    delete m_board;
    m_boardKind = kind;
    switch (kind) {
    case BoardKind::Live:
        // The expo's board stands where a station's live board would.
        if (m_expoStations)
            m_board = new ExpoTab(m_parts.live, m_parts.actions, m_parts.kitchen, *m_expoStations);
        else
            m_board = new KotTab(m_parts.live, m_parts.actions, m_parts.kitchen);
        break;
    case BoardKind::Pending: m_board = new PendingTab(*m_controller, m_parts.kitchen); break;
    default: m_board = new ServedPage(statusId, *m_controller, m_parts.kitchen); break;
    }
    m_layout->addWidget(m_board, 1);
    return m_board;
}

void HomeScreen::redraw()
{
    m_terminalLabel->setFullText(m_terminalName);
    for (int index = 0; index < tabCount; ++index)
        m_tabs.at(index)->setSelected(m_tabList.at(index).isSelected);
    refreshDate();
    getBody();
    refreshKeptListBand();
}

void HomeScreen::refreshKeptListBand()
{
    // Only about the list on show: the other boards' lists have their own turn when
    // their tabs are tapped, and the link chip says whether the back office answers.
    const int statusId = statusIdOfTab(m_selectedTab);
    switch (boardKindOf(statusId)) {
    case BoardKind::Live: m_keptListBand->showFetchedAt(m_parts.live.keptListFetchedAtMs()); break;
    case BoardKind::Pending:
        m_keptListBand->showFetchedAt(m_controller->keptFetchedAtMs(QString::number(statusId)));
        break;
    case BoardKind::Finished:
    case BoardKind::None: m_keptListBand->showFetchedAt(m_controller->boardKeptFetchedAtMs()); break;
    }
}

void HomeScreen::refreshDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = m_parts.kitchen.locale();
    const QString time = DateUtility::getFormattedTime(now, locale);
    const QString full = DateUtility::getClockDate(now, locale) + QStringLiteral("   ") + time;
    // Short of room (a narrow window, a badge or another button in the header) the date
    // goes and the time stays, so that no control is pushed out of the window.
    // The date also goes before the terminal name is cut to a few letters.
    const QFontMetrics metrics = m_dateLabel->fontMetrics();
    const int readableName = qMin(m_terminalLabel->fontMetrics().horizontalAdvance(m_terminalName), 160);
    const int needed = m_appbar->minimumSizeHint().width() - metrics.horizontalAdvance(m_dateLabel->text())
                       + metrics.horizontalAdvance(full)
                       + qMax(0, readableName - m_terminalLabel->minimumSizeHint().width());
    const QString text = needed <= width() ? full : time;
    if (text != m_dateLabel->text())
        m_dateLabel->setText(text);
}

bool HomeScreen::eventFilter(QObject *watched, QEvent *event)
{
    // A control that comes or goes in the header changes the room the date has.
    if (watched == m_appbar && event->type() == QEvent::LayoutRequest)
        refreshDate();
    // The request is observed, not consumed: the bar still receives it and does its own layout.
    return QWidget::eventFilter(watched, event);
}

void HomeScreen::sizeTabs()
{
    // An eighth of the window each, as long as the captions fit in that; wider where
    // they don't, up to an equal share of the row; past that the titles shorten.
    int needed = 0;
    // The widest caption decides for all the tabs, so they stay equal.
    for (const HomeTab *button : std::as_const(m_tabs))
        needed = qMax(needed, button->sizeHint().width());
    const QMargins margins = m_tabRow->contentsMargins();
    // At a width of 1280 this is (1280 - 12 - 12 - 6 * 4) / 5 = 246.
    const int share = (width() - margins.left() - margins.right() - m_tabRow->spacing() * (tabCount - 1)) / tabCount;
    // With the window 1280 wide too, an eighth is 160: captions needing 150 give 160, 200 give
    // 200, and 300 are held to the share of 246. The outer qMax matters in a very narrow screen,
    // where the margins and gaps exceed the width and the share turns negative.
    const int tabWidth = qMax(0, qMin(qMax(AppUtils::getWidth(this) / 8, needed), share));
    for (HomeTab *button : std::as_const(m_tabs))
        button->setFixedWidth(tabWidth);
}

void HomeScreen::reportRefusal(const OutboxRecord &record, int status)
{
    CustomToast::showFailedCustomToast(this, Outbox::refusalText(record, status));
}

void HomeScreen::logout()
{
    // Waiting changes stay in the outbox and go after the next sign-in; the boards'
    // lists are the shop's, not the next account's.
    m_parts.outbox.setSending(false);
    m_parts.kept.setKeeping(false);
    // The sign-in screen takes over; the pages it drops, this one included, are
    // deleted later, so the steps below still run.
    emit loggedOut();
    try {
        LoginPreferences::writeBool(LoginPreferences::isLoginKey, false);
    } catch (const PreferenceError &error) {
        Console::line(QStringLiteral("shared prefs error: %1").arg(QString::fromLocal8Bit(error.what())));
    }
    try {
        LoginPreferences::removeAll();
    } catch (const PreferenceError &error) {
        Console::line(QStringLiteral("shared prefs error: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}
