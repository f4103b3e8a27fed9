// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "controller/live_feed.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/stepper.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "live_board_settled.h"
#include "recording_chime_player.h"
#include "screen/boards/board_view.h"
#include "screen/home/home_screen.h"
#include "screen/home/home_tab.h"
#include "screen/home/kitchen_settings_sheet.h"
#include "screen/home/live_link_chip.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/kitchen_settings.h"
#include "short_request_timeout.h"
#include "sound/chime.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

using Outcome = Settled::Outcome;

// The home screen's header against the demo back office: the live-link chip through
// a stopped live server, a failing live fetch and the other boards; the new-order
// chime (a recorder stands in for the sound card) and its speaker button; and the
// kitchen settings sheet behind the gear.
class TestHomeHeader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void chipFollowsTheLiveServer();
    void chipShowsAFailedLiveFetch();
    void chipIgnoresAnOlderFetchThatFailsLate();
    void chipPausesWhileAnotherBoardShows();
    void chimeRingsOncePerRefreshWithNewTickets();
    void speakerButtonMutesAndTheChoiceIsKept();
    void aLoginStartsTheChimeAfresh();
    void settingsSheetAppliesAtOnce();
    void settingsSheetEditsTheHighlightWords();
    void settingsSheetChoosesTheLanguageForTheNextStart();
    void settingsSheetSwitchesTheTheme();
    void headerIconsStandOutInEveryTheme();

private:
    // The program's parts, the chime's player a recorder, with these request limits,
    // and the home screen from its page factory.
    HomeScreen *openHome(const RequestLimits &limits = {});
    void closeHome();
    LiveLinkChip *chip() const { return m_homeScreen->findChild<LiveLinkChip *>(); }
    int appliedLiveFetches() const;
    // Runs `action`, then waits until one more live fetch than before has been applied.
    bool afterNextLiveFetch(const std::function<void()> &action);
    bool createOrder(bool heard);

    static inline const QString kShop = QStringLiteral("42");
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
    HomeScreen *m_homeScreen = nullptr;
    LiveFeed *m_live = nullptr;
    // The live fetches' ends.
    std::unique_ptr<QSignalSpy> m_settled;
    QList<qreal> m_plays;
};

namespace {
const QRegularExpression kReconnecting(QStringLiteral("^Reconnecting \u00B7 \\d+ s$"));
} // namespace

void TestHomeHeader::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
}

void TestHomeHeader::init()
{
    m_home = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    m_plays.clear();
    QVERIFY(openHome());
}

void TestHomeHeader::cleanup()
{
    closeHome();
    m_demo.reset();
    m_home.reset();
}

void TestHomeHeader::closeHome()
{
    m_window.reset();
    m_pages.reset();
    m_settled.reset();
    m_live = nullptr;
    m_homeScreen = nullptr;
    m_root.reset();
}

HomeScreen *TestHomeHeader::openHome(const RequestLimits &limits)
{
    AppRoot::Setup setup = testSetup(m_demo->addresses(), kShop);
    setup.limits = limits;
    setup.chimePlayer = std::make_unique<RecordingChimePlayer>(&m_plays);
    m_root = std::make_unique<AppRoot>(std::move(setup));
    m_live = &m_root->live();
    m_settled = std::make_unique<QSignalSpy>(m_live, &LiveFeed::fetchSettled);
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    m_homeScreen = m_pages->homePage();
    m_window = std::make_unique<MainWindow>(m_homeScreen, m_root->kitchen());
    m_window->resize(1280, 800);
    m_window->show();
    if (!QTest::qWaitFor([this] { return appliedLiveFetches() > 0 && liveBoardSettled(m_live, m_homeScreen->board()); },
                         10000))
        return nullptr;
    return m_homeScreen;
}

int TestHomeHeader::appliedLiveFetches() const
{
    int count = 0;
    for (const QList<QVariant> &arguments : std::as_const(*m_settled))
        count += arguments.at(0).value<Outcome>() == Outcome::Applied;
    return count;
}

bool TestHomeHeader::afterNextLiveFetch(const std::function<void()> &action)
{
    const int before = appliedLiveFetches();
    action();
    return QTest::qWaitFor([&] { return appliedLiveFetches() > before; }, 10000);
}

bool TestHomeHeader::createOrder(bool heard)
{
    const QJsonObject created = m_demo->createOrder({{QStringLiteral("shop_id"), kShop}});
    return created.value(QStringLiteral("notified_sockets")).toInt() == (heard ? 1 : 0);
}

void TestHomeHeader::chipFollowsTheLiveServer()
{
    QTRY_COMPARE(chip()->caption(), QStringLiteral("Live"));
    QCOMPARE(chip()->dotColor(), AppColors::lightGreen);
    QCOMPARE(chip()->updatedCaption(),
             QStringLiteral("Updated ") + m_live->linkStatus()->lastUpdate().toString("HH:mm:ss"));
    QVERIFY(chip()->accessibleName().startsWith(QStringLiteral("Live link: Live, Updated ")));

    QTest::ignoreMessage(QtWarningMsg, "live link: Reconnecting");
    QVERIFY(m_demo->stopLive());
    QTRY_VERIFY(kReconnecting.match(chip()->caption()).hasMatch());
    QCOMPARE(chip()->dotColor(), AppColors::amber);
    // The seconds count on by themselves.
    QTRY_VERIFY_WITH_TIMEOUT(chip()->caption() != QStringLiteral("Reconnecting \u00B7 0 s"), 3000);

    QTest::ignoreMessage(QtWarningMsg, "live link: Live");
    QVERIFY(m_demo->startLive());
    QTRY_COMPARE_WITH_TIMEOUT(chip()->caption(), QStringLiteral("Live"), 15000);
    QCOMPARE(chip()->dotColor(), AppColors::lightGreen);
}

void TestHomeHeader::chipShowsAFailedLiveFetch()
{
    QTRY_COMPARE(chip()->caption(), QStringLiteral("Live"));
    const QString updated = chip()->updatedCaption();
    QVERIFY(m_demo->addFault({{"endpoint", "live-orders"}, {"kind", "status"}, {"status", 500}}));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^getSocketData error: ")));
    QTest::ignoreMessage(QtWarningMsg, "live link: NotLoading");
    QCOMPARE(m_demo->emitLive(kShop, QStringLiteral("new-order")), 1);
    // The link is up: it is the back office that fails, and the chip says so.
    QTRY_COMPARE(chip()->caption(), QStringLiteral("Orders not loading"));
    QCOMPARE(chip()->dotColor(), AppColors::amber);
    // The list on show is still the one of the last good fetch.
    QCOMPARE(chip()->updatedCaption(), updated);

    // The failed fetch is tried again by itself (the fault was for one request): live
    // again with no other event.
    QTest::ignoreMessage(QtWarningMsg, "live link: Live");
    QTRY_COMPARE_WITH_TIMEOUT(chip()->caption(), QStringLiteral("Live"), 10000);
}

void TestHomeHeader::chipIgnoresAnOlderFetchThatFailsLate()
{
    // The parts take their limits when made: the home opens again with a short time-out.
    const ShortRequestTimeout timeout(1);
    QCOMPARE(timeout.error(), QString());
    closeHome();
    QVERIFY(openHome(timeout.limits()));
    QTRY_COMPARE(chip()->caption(), QStringLiteral("Live"));
    QVERIFY(m_demo->clearRequests());
    // The first of two overlapping fetches gets no answer and times out after the
    // second one has brought the list: the list on show is current, the link is up.
    QVERIFY(m_demo->addFault({{"endpoint", "live-orders"}, {"kind", "never"}}));
    QTest::ignoreMessage(QtWarningMsg, "getSocketData error: timed out: no answer for 1 s");
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^live link: ")));
    m_live->refresh();
    QCOMPARE(m_demo->waitForRequests({{"path", "/api/MenuMaster/GetPoskotForShop"}}, 1).size(), 1);
    QVERIFY(afterNextLiveFetch([this] { m_live->refresh(); }));
    QTRY_VERIFY(std::any_of(m_settled->cbegin(), m_settled->cend(), [](const QList<QVariant> &arguments) {
        return arguments.at(0).value<Outcome>() == Outcome::Failed;
    }));
    QCOMPARE(chip()->caption(), QStringLiteral("Live"));
}

void TestHomeHeader::chipPausesWhileAnotherBoardShows()
{
    QTRY_COMPARE(chip()->caption(), QStringLiteral("Live"));
    QStringList shown;
    // Listens for this test only: the link is closed when the parts go, after it.
    QObject listening;
    LiveLinkStatus *status = m_live->linkStatus();
    connect(status, &LiveLinkStatus::changed, &listening, [&] { shown.append(status->caption()); });

    // The statistics page wants the list while it covers the board, and the board again
    // once the page is gone: the one link is kept through both hand-overs, so the chip
    // stays live throughout without ever passing through another state.
    const QPointer<LiveChannel> link = m_live->channel();
    QVERIFY(link);
    m_homeScreen->openStats();
    QCOMPARE(chip()->caption(), QStringLiteral("Live"));
    QVERIFY(m_demo->waitForLiveConnections(kShop, 1, 1));
    QCOMPARE(m_live->channel(), link.data());
    m_window->pageStack()->popTop(true);
    QCOMPARE(chip()->caption(), QStringLiteral("Live"));
    QTRY_VERIFY(liveBoardSettled(m_live, m_homeScreen->board()));
    QCOMPARE(m_live->channel(), link.data());
    QVERIFY(m_demo->waitForLiveConnections(kShop, 1, 1));
    QVERIFY2(shown.count(QStringLiteral("Live")) == shown.size(), qPrintable(shown.join(QLatin1String(" | "))));

    // Another board closes the link on purpose.
    QTest::ignoreMessage(QtWarningMsg, "live link: Paused");
    QTest::mouseClick(m_homeScreen->tabAt(1), Qt::LeftButton);
    QTRY_COMPARE(chip()->caption(), QStringLiteral("Paused"));
    QCOMPARE(chip()->dotColor(), AppColors::cancelKotTabColor);
    QVERIFY(chip()->updatedCaption().startsWith(QStringLiteral("Updated ")));
    QTest::ignoreMessage(QtWarningMsg, "live link: Connecting");
    QTest::ignoreMessage(QtWarningMsg, "live link: Live");
    QTest::mouseClick(m_homeScreen->tabAt(0), Qt::LeftButton);
    QTRY_COMPARE(chip()->caption(), QStringLiteral("Live"));
}

void TestHomeHeader::chimeRingsOncePerRefreshWithNewTickets()
{
    // The list found at start-up is what the kitchen already has.
    QCOMPARE(m_plays.size(), 0);

    QVERIFY(afterNextLiveFetch([this] { QVERIFY(createOrder(true)); }));
    QCOMPARE(m_plays, QList<qreal>{Chime::linearVolume(100)});

    // A refresh that brings nothing new stays quiet.
    QVERIFY(afterNextLiveFetch([this] { m_demo->emitLive(kShop, QStringLiteral("new-order")); }));
    QCOMPARE(m_plays.size(), 1);

    // Two new tickets in one refresh: one chime.
    QTest::mouseClick(m_homeScreen->tabAt(2), Qt::LeftButton);
    QVERIFY(m_demo->waitForLiveConnections(kShop, 0, 0));
    QVERIFY(createOrder(false));
    QVERIFY(createOrder(false));
    QVERIFY(afterNextLiveFetch([this] { QTest::mouseClick(m_homeScreen->tabAt(0), Qt::LeftButton); }));
    QTRY_VERIFY(liveBoardSettled(m_live, m_homeScreen->board()));
    QCOMPARE(m_plays.size(), 2);

    // At the volume the kitchen chose.
    m_root->kitchen().setChimeVolumePercent(40);
    QVERIFY(afterNextLiveFetch([this] { QVERIFY(createOrder(true)); }));
    QCOMPARE(m_plays.size(), 3);
    QCOMPARE(m_plays.last(), Chime::linearVolume(40));
    QVERIFY(Chime::linearVolume(40) < Chime::linearVolume(100));
}

void TestHomeHeader::speakerButtonMutesAndTheChoiceIsKept()
{
    auto *speaker = m_homeScreen->findChild<QToolButton *>(QStringLiteral("chimeButton"));
    QVERIFY(speaker);
    QCOMPARE(speaker->accessibleName(), QStringLiteral("Mute the new-order chime"));

    QTest::mouseClick(speaker, Qt::LeftButton);
    QVERIFY(!m_root->kitchen().chimeEnabled());
    QCOMPARE(speaker->accessibleName(), QStringLiteral("Turn the new-order chime on"));
    QCOMPARE(QSettings(KitchenSettings::defaultFilePath(), QSettings::IniFormat).value("chime").toString(),
             QStringLiteral("false"));
    QVERIFY(afterNextLiveFetch([this] { QVERIFY(createOrder(true)); }));
    QCOMPARE(m_plays.size(), 0);

    // The next start reads the choice back.
    QCOMPARE(KitchenSettings(KitchenSettings::defaultFilePath()).chimeEnabled(), false);

    QTest::mouseClick(speaker, Qt::LeftButton);
    QVERIFY(m_root->kitchen().chimeEnabled());
    QCOMPARE(speaker->accessibleName(), QStringLiteral("Mute the new-order chime"));
    QVERIFY(afterNextLiveFetch([this] { QVERIFY(createOrder(true)); }));
    QCOMPARE(m_plays.size(), 1);
}

void TestHomeHeader::aLoginStartsTheChimeAfresh()
{
    // Orders made while no board listened…
    QTest::mouseClick(m_homeScreen->tabAt(1), Qt::LeftButton);
    QVERIFY(m_demo->waitForLiveConnections(kShop, 0, 0));
    QVERIFY(createOrder(false));

    // …are simply there for the next login's home screen: no chime. The first home
    // screen stays under it (it is the root page) and has no say any more.
    HomeScreen *first = m_homeScreen;
    m_homeScreen = m_pages->homePage();
    QVERIFY(afterNextLiveFetch([&] { AppUtils::goToNextWithClearAllPage(first, m_homeScreen); }));
    QTRY_VERIFY(liveBoardSettled(m_live, m_homeScreen->board()));
    QCOMPARE(m_window->pageStack()->rootPage(), first);
    QCOMPARE(m_plays.size(), 0);

    // A new order afterwards: one chime, not one per home screen.
    QVERIFY(afterNextLiveFetch([this] { QVERIFY(createOrder(true)); }));
    QCOMPARE(m_plays.size(), 1);
}

void TestHomeHeader::settingsSheetAppliesAtOnce()
{
    auto *gear = m_homeScreen->findChild<QToolButton *>(QStringLiteral("settingsButton"));
    QVERIFY(gear);
    QCOMPARE(gear->accessibleName(), QStringLiteral("Kitchen settings"));
    QTest::mouseClick(gear, Qt::LeftButton);
    auto *sheet = m_window->findChild<KitchenSettingsSheet *>();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    KitchenSettings *settings = &m_root->kitchen();

    // At the ends of their ranges the steppers go one way only.
    QVERIFY(!sheet->volumeStepper()->moreButton()->isEnabled());
    QVERIFY(!sheet->warnAfterStepper()->lessButton()->isEnabled());

    // Each control shows the setting and changes it at once.
    const struct
    {
        Stepper *stepper;
        QString before;
        QString after;
        std::function<int()> value;
        int expected;
    } steppers[] = {
        {sheet->volumeStepper(), "100 %", "90 %", [=] { return settings->chimeVolumePercent(); }, 90},
        {sheet->warnAfterStepper(), "Off", "1 min", [=] { return settings->warnAfterMinutes(); }, 1},
        {sheet->lateAfterStepper(), "15 min", "16 min", [=] { return settings->lateAfterMinutes(); }, 16},
        {sheet->textSizeStepper(), "100 %", "110 %", [=] { return settings->textSizePercent(); }, 110},
    };
    for (const auto &row : steppers) {
        QCOMPARE(row.stepper->text(), row.before);
        // The volume starts at its top: down one step; the others up one.
        QToolButton *button =
            row.stepper == sheet->volumeStepper() ? row.stepper->lessButton() : row.stepper->moreButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(row.stepper->text(), row.after);
        QCOMPARE(row.value(), row.expected);
    }

    // The switch and the header's speaker turn the same setting.
    auto *speaker = m_homeScreen->findChild<QToolButton *>(QStringLiteral("chimeButton"));
    QVERIFY(sheet->chimeSwitch()->isChecked());
    sheet->chimeSwitch()->click();
    QVERIFY(!settings->chimeEnabled());
    QCOMPARE(speaker->accessibleName(), QStringLiteral("Turn the new-order chime on"));
    // "Play" lets the kitchen hear the volume even while the chime is off.
    QTest::mouseClick(sheet->playButton(), Qt::LeftButton);
    QCOMPARE(m_plays, QList<qreal>{Chime::linearVolume(90)});

    // Full screen on start also takes the window full screen now.
    QVERIFY(!m_window->isFullScreen());
    sheet->fullScreenSwitch()->click();
    QVERIFY(settings->fullScreen());
    QTRY_VERIFY(m_window->isFullScreen());
    sheet->fullScreenSwitch()->click();
    QTRY_VERIFY(!m_window->isFullScreen());

    // Kept for the next start.
    const KitchenSettings next(KitchenSettings::defaultFilePath());
    QCOMPARE(next.lateAfterMinutes(), 16);
    QCOMPARE(next.warnAfterMinutes(), 1);
    QCOMPARE(next.textSizePercent(), 110);
    QCOMPARE(next.chimeVolumePercent(), 90);
    QCOMPARE(next.chimeEnabled(), false);

    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_window->findChild<KitchenSettingsSheet *>());
    QCOMPARE(m_window->pageStack()->count(), 1);
}

void TestHomeHeader::settingsSheetChoosesTheLanguageForTheNextStart()
{
    m_homeScreen->openKitchenSettings();
    auto *sheet = m_window->findChild<KitchenSettingsSheet *>();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    KitchenSettings *settings = &m_root->kitchen();
    const QString inUse = settings->languageInUse();
    Stepper *language = sheet->languageStepper();
    QCOMPARE(language->text(), QStringLiteral("System"));
    QVERIFY(!language->lessButton()->isEnabled());
    // Each language by its own name, in the setting's order.
    const QStringList names{"English", "Deutsch", "Espa\u00F1ol", "Fran\u00E7ais"};
    for (int step = 0; step < names.size(); ++step) {
        QTest::mouseClick(language->moreButton(), Qt::LeftButton);
        QCOMPARE(language->text(), names.at(step));
        QCOMPARE(settings->language(), KitchenSettings::languageChoices().at(step + 1));
    }
    QVERIFY(!language->moreButton()->isEnabled());
    QCOMPARE(QSettings(settings->filePath(), QSettings::IniFormat).value(KitchenSettings::languageKey).toString(),
             QStringLiteral("fr"));
    // The screens keep their language until the next start, and the sheet says so.
    QCOMPARE(settings->languageInUse(), inUse);
    const auto *note = sheet->findChild<QLabel *>(QStringLiteral("languageNote"));
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("A new language shows from the next start"));
}

// A theme chosen on the sheet reaches every part at once: the window, the header's
// labels, the sheet itself and the painted board, and is kept for the next start.
void TestHomeHeader::settingsSheetSwitchesTheTheme()
{
    QTest::mouseClick(m_homeScreen->findChild<QToolButton *>(QStringLiteral("settingsButton")), Qt::LeftButton);
    auto *sheet = m_window->findChild<KitchenSettingsSheet *>();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    QVERIFY(sheet->themeButton(ThemeName::Light)->isChecked());
    auto *board = m_homeScreen->board()->findChild<BoardView *>();
    QVERIFY(board);
    QVERIFY(board->model().cardCount() > 0);
    const auto frameColour = [board] {
        return QColor::fromRgba(board->model().geometryAt(0)->first(CardPart::Frame)->color);
    };
    QLabel *date = m_homeScreen->dateLabel();

    for (ThemeName theme : {ThemeName::Dark, ThemeName::HighContrast, ThemeName::Light}) {
        const ThemePalette palette = ThemePalette::of(theme);
        QTest::mouseClick(sheet->themeButton(theme), Qt::LeftButton);
        QCOMPARE(m_root->kitchen().theme(), theme);
        QVERIFY(sheet->themeButton(theme)->isChecked());
        QCOMPARE(m_window->palette().color(QPalette::Window), palette.page.fill);
        QCOMPARE(board->viewport()->palette().color(QPalette::Window), palette.page.fill);
        QCOMPARE(board->model().look().theme.name, theme);
        QCOMPARE(frameColour(), palette.card.fill);
        QCOMPARE(date->palette().color(QPalette::WindowText), palette.page.ink);
        // The sheet paints its own panel: in the page's colour of the theme.
        const QImage shot = sheet->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, 4), palette.page.fill);
        // Kept for the next start.
        QCOMPARE(KitchenSettings(KitchenSettings::defaultFilePath()).theme(), theme);
    }
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_window->findChild<KitchenSettingsSheet *>());
}

void TestHomeHeader::settingsSheetEditsTheHighlightWords()
{
    TicketBoard *board = m_homeScreen->board()->findChild<TicketBoard *>();
    QVERIFY(board);
    // A word of a detail line the demo's live board shows, to make it stand out.
    int card = -1;
    QString line;
    for (int index = 0; index < BoardProbe::cardCount(board) && line.isEmpty(); ++index) {
        const QList<CardRun> details = BoardProbe::runs(board, index, {CardPart::DetailText});
        if (!details.isEmpty()) {
            card = index;
            line = details.first().text;
        }
    }
    QVERIFY2(!line.isEmpty(), "no detail line on the live board");
    const QString word = line.split(QRegularExpression(QStringLiteral("\\W+")), Qt::SkipEmptyParts).last();
    const auto marked = [&] {
        QStringList lines;
        const QList<CardRun> runs = BoardProbe::runs(board, card, {CardPart::HighlightMark, CardPart::DetailText});
        for (qsizetype index = 1; index < runs.size(); ++index) {
            if (runs.at(index - 1).part == CardPart::HighlightMark)
                lines << runs.at(index).text;
        }
        return lines.contains(line);
    };

    m_homeScreen->openKitchenSettings();
    auto *sheet = m_window->findChild<KitchenSettingsSheet *>();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    QLineEdit *field = sheet->highlightWordsField();
    KitchenSettings *settings = &m_root->kitchen();
    QCOMPARE(field->text(), KitchenSettings::highlightWordsText(KitchenSettings::defaultHighlightWords()));
    QCOMPARE(marked(), HighlightWords(settings->highlightWords()).marks(line));

    // Every keystroke is in force at once: the card behind the sheet follows.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(settings->highlightWords(), QStringList());
    QVERIFY(!marked());
    QTest::keyClicks(field, word);
    QCOMPARE(settings->highlightWords(), QStringList{word});
    QVERIFY(marked());

    // A comma just typed stays in the field while the list already has what is whole.
    QTest::keyClicks(field, QStringLiteral(" ,"));
    QCOMPARE(field->text(), word + QStringLiteral(" ,"));
    QTest::keyClicks(field, QStringLiteral("egg,  ,"));
    QCOMPARE(settings->highlightWords(), (QStringList{word, "egg"}));
    // Once the cook is done, the field shows the list as kept.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), word + QStringLiteral(", egg"));
    QCOMPARE(KitchenSettings(KitchenSettings::defaultFilePath()).highlightWords(), (QStringList{word, "egg"}));

    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_window->findChild<KitchenSettingsSheet *>());
    QVERIFY(marked());
}

// The header's round buttons are drawn pictures with no words; a cook still has to find
// them at a glance, so their strokes read like text on the header in every theme, and
// change with it at once.
void TestHomeHeader::headerIconsStandOutInEveryTheme()
{
    const QStringList buttons{QStringLiteral("countsButton"), QStringLiteral("chimeButton"),
                              QStringLiteral("settingsButton"), QStringLiteral("logoutButton")};
    // The muted speaker is drawn in another colour than the sounding one.
    for (bool chime : {true, false}) {
        m_root->kitchen().setChimeEnabled(chime);
        for (ThemeName theme : {ThemeName::Dark, ThemeName::HighContrast, ThemeName::Light}) {
            m_root->kitchen().setTheme(theme);
            const ThemePalette palette = ThemePalette::of(theme);
            for (const QString &name : buttons) {
                auto *button = m_homeScreen->findChild<QToolButton *>(name);
                QVERIFY2(button, qPrintable(name));
                const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
                qreal faintest = 21;
                for (int y = 0; y < picture.height(); ++y) {
                    for (int x = 0; x < picture.width(); ++x) {
                        const QColor colour = picture.pixelColor(x, y);
                        if (colour.alpha() == 255)
                            faintest = qMin(faintest, contrastRatio(colour, palette.page.fill));
                    }
                }
                QVERIFY2(faintest < 21, qPrintable(name + QStringLiteral(": nothing drawn")));
                QVERIFY2(faintest >= 4.5, qPrintable(QStringLiteral("%1 in %2: %3:1")
                                                         .arg(name, ThemePalette::wordOf(theme))
                                                         .arg(faintest, 0, 'f', 2)));
            }
        }
    }
}

QTEST_MAIN(TestHomeHeader)
#include "tst_home_header.moc"
