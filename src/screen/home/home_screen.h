// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/tab_model.h"
#include "ticket/expo_rules.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class Chime;
class FinishUndo;
class HomeController;
class HomeTab;
class KeptListBand;
class KeptLists;
class KitchenActions;
class KitchenSettings;
class LiveFeed;
class Outbox;
class MinuteClock;
class OutboxBadge;
struct OutboxRecord;
class ElidingLabel;
class QAbstractButton;
class QBoxLayout;
class QLabel;
class QVBoxLayout;

// The main screen: a header with the terminal's name, the changes still on their way
// to the back office, the date and time and the logout button; five tabs whose
// captions count their lists; the board of the selected tab below them. While the
// screen is up, the outbox sends; a logout pauses it until the next sign-in.
class HomeScreen : public QWidget
{
    Q_OBJECT

public:
    // The five tabs in display order, with the status each stands for.
    static constexpr int tabCount = 5;
    static int statusIdOfTab(int index);

    // What the screen and its boards work with; each must outlive the screen.
    struct Parts
    {
        LiveFeed &live;
        HomeController &boards;
        KitchenActions &actions;
        FinishUndo &undo;
        Outbox &outbox;
        KitchenSettings &kitchen;
        Chime &chime;
        // The boards' last lists: kept while the screen is up, removed by a logout.
        KeptLists &kept;
        // Where the statistics page writes its exports.
        QString dataFolder;
    };

    explicit HomeScreen(const Parts &parts, QWidget *parent = nullptr);
    ~HomeScreen() override;

    int selectedTab() const { return m_selectedTab; }
    const QList<TabModel> &tabList() const { return m_tabList; }
    QString terminalName() const { return m_terminalName; }
    HomeTab *tabAt(int index) const { return m_tabs.value(index); }
    // The board on show.
    QWidget *board() const { return m_board; }
    QLabel *dateLabel() const { return m_dateLabel; }
    // The red band under the header while the board on show is a kept list.
    KeptListBand *keptListBand() const { return m_keptListBand; }
    QAbstractButton *logoutButton() const { return m_logoutButton; }

    // The count text for a status id; none for an unknown id or a list not loaded.
    std::optional<QString> getTabBarLength(int statusId) const;
    // Asks the controller for the counts of the tabs other than "KOT".
    void setTabBarLength();
    // Reads the terminal's name from the preferences and redraws.
    void getData();
    // The tap on a tab, the selected one included: selects it, fetches its list
    // again and shows its board.
    void selectTab(int index);
    // Asks before a logout; while changes wait, the question says how many.
    void showLogoutDialog();
    // The list of the changes that have not reached their service yet.
    void showOutboxSheet();
    // Opens "Service statistics" above this screen; its back arrow comes back here.
    void openStats();
    // Opens the kitchen settings sheet over this screen.
    void openKitchenSettings();

Q_SIGNALS:
    // The cook confirmed the logout: the sign-in screen takes over.
    void loggedOut();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The kinds of board; moving between tabs of one kind keeps the board.
    enum class BoardKind { None, Live, Pending, Finished };
    static BoardKind boardKindOf(int statusId);

    QWidget *appbar();
    // The header's "Stats" button, built for the header row's trailing group.
    QAbstractButton *statsButton();
    // The header's "N changes waiting", which a tap opens.
    OutboxBadge *outboxBadge();
    // The speaker: mutes and unmutes the new-order chime (a kitchen setting).
    QAbstractButton *chimeButton();
    // The gear: opens the kitchen settings.
    QAbstractButton *settingsButton();
    // Shows and hides the all-day counts beside the live board (a kitchen setting).
    QAbstractButton *countsButton();
    QWidget *clockIcon();
    // Whether the live board is live, between the clock and the divider.
    QWidget *liveLinkChip();
    QWidget *shadowLine();
    QWidget *tabRow();
    HomeTab *tab(int index, int statusId);
    QWidget *getBody();

    void redraw();
    void refreshDate();
    // Shows or hides the band for the board on show.
    void refreshKeptListBand();
    void sizeTabs();
    void logout();
    void reportRefusal(const OutboxRecord &record, int status);

    HomeController *m_controller;
    Parts m_parts;
    QList<TabModel> m_tabList;
    int m_selectedTab = 0;
    QString m_terminalName;

    QList<HomeTab *> m_tabs;
    ElidingLabel *m_terminalLabel = nullptr;
    QBoxLayout *m_tabRow = nullptr;
    QWidget *m_appbar = nullptr;
    QLabel *m_dateLabel = nullptr;
    QAbstractButton *m_logoutButton = nullptr;
    KeptListBand *m_keptListBand = nullptr;
    MinuteClock *m_minuteClock = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_board = nullptr;
    BoardKind m_boardKind = BoardKind::None;
    // The shop's stations on an expo terminal, read once with the login state this
    // screen was made for; none on a station's terminal.
    const std::optional<QList<ExpoStation>> m_expoStations;
};
