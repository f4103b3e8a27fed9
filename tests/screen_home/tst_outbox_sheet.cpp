// SPDX-License-Identifier: GPL-3.0-or-later
#include "constants/app_colors.h"
#include "controller/outbox.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/theme_recolour.h"
#include "fake_clock.h"
#include "network/back_office_urls.h"
#include "outbox_records.h"
#include "recording_http_server.h"
#include "screen/outbox/outbox_badge.h"
#include "screen/outbox/outbox_sheet.h"
#include "settings/kitchen_settings.h"
#include "settings/service_addresses.h"
#include "test_services.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A change the back office keeps failing, as the header and the list of waiting
// changes show it once it is stuck: red, with "Try again" and "Discard", and
// "Discard" asks first.
class TestOutboxSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this before each test function, so a test starts with its own server and an empty
    // request log.
    void init();
    void cleanup();

    void stuckChangeIsRedAndCanBeDiscarded();
    void stuckWordsAreReadableInEveryTheme_data();
    void stuckWordsAreReadableInEveryTheme();

private:
    static void tap(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    FakeClock m_clock;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<TestServices> m_services;
};

namespace {

const QByteArray kUpdatePath = "/api/MenuMaster/updatePoskotOrder";

} // namespace

void TestOutboxSheet::init()
{
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_backOffice->setScript([](const RecordingHttpServer::Request &) {
        RecordingHttpServer::Answer answer;
        answer.status = 502;
        return answer;
    });
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_backOffice->baseUrl();
    m_services = std::make_unique<TestServices>(addresses);
}

void TestOutboxSheet::cleanup()
{
    m_services.reset();
    m_backOffice.reset();
}

void TestOutboxSheet::stuckChangeIsRedAndCanBeDiscarded()
{
    // The kitchen's own settings file, with the default keys; it outlives the sheet.
    const QTemporaryDir config;
    const KitchenSettings kitchen(config.filePath(QStringLiteral("kitchen.ini")));
    Outbox outbox(nullptr, *m_services, Outbox::Timing{&m_clock, [] { return 0.0; }});
    outbox.setStuckAfterMs(10 * 60 * 1000);
    auto *page = new QWidget;
    PageStack stack(page);
    stack.resize(1280, 800);
    stack.show();
    auto *badge = new OutboxBadge(&outbox, page);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("waits for the back office")));
    outbox.add(itemUpdate("KOT-7", "1", "Ready", m_services->access().urls()));
    QTRY_COMPARE(outbox.entries().first().record.attempts, 1);
    QCOMPARE(badge->text(), OutboxBadge::caption(1));
    QVERIFY(!badge->isAlarming());
    // Just inside the pill's top edge, above the words: the ring's place.
    const auto ringPlace = [badge] {
        const QImage shot = badge->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2 - 18 + 3);
    };
    QCOMPARE(ringPlace(), AppColors::amber);

    auto *sheet = new OutboxSheet(&outbox, kitchen);
    stack.push(sheet);
    QTableWidget *table = sheet->table();
    QTRY_COMPARE(table->rowCount(), 1);
    QVERIFY(!sheet->discardButton(0));

    // Failing for ten minutes: stuck, in red, with its two actions; the header's count red.
    m_clock.advance(10 * 60 * 1000);
    QTRY_VERIFY(sheet->discardButton(0));
    QVERIFY(badge->isAlarming());
    QCOMPARE(badge->text(), OutboxBadge::caption(1));
    // Told by a ring too, not by red alone: the same caption as before.
    QCOMPARE(ringPlace(), AppColors::white);
    QVERIFY(table->item(0, 2)->text().contains(QStringLiteral("stuck")));
    QCOMPARE(table->item(0, 1)->foreground().color(), AppColors::red);
    QVERIFY(sheet->tryAgainButton(0)->isVisible());

    // "Try again" sends it at once.
    QTRY_VERIFY(!outbox.entries().first().sending);
    const int sent = m_backOffice->requestsTo(kUpdatePath).size();
    tap(sheet->tryAgainButton(0));
    QTRY_COMPARE(m_backOffice->requestsTo(kUpdatePath).size(), sent + 1);
    QTRY_VERIFY(!outbox.entries().first().sending);

    // "Discard" asks first: "No" keeps it.
    const int pages = stack.count();
    tap(sheet->discardButton(0));
    QTRY_COMPARE(stack.count(), pages + 1);
    auto *question = stack.widgetAt(stack.count() - 1)->findChild<ConfirmDialog *>();
    QVERIFY(question);
    QVERIFY(question->questionLabel()->text().contains(QStringLiteral("KOT-7 Burger → Ready")));
    tap(question->noButton());
    QTRY_COMPARE(stack.count(), pages);
    QCOMPARE(outbox.size(), 1);

    // "Yes" forgets it: the back office never gets it, and the header clears.
    tap(sheet->discardButton(0));
    QTRY_COMPARE(stack.count(), pages + 1);
    question = stack.widgetAt(stack.count() - 1)->findChild<ConfirmDialog *>();
    QVERIFY(question);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("was discarded by hand")));
    tap(question->yesButton());
    QTRY_COMPARE(stack.count(), pages);
    QCOMPARE(outbox.size(), 0);
    QVERIFY(badge->isHidden());
    QTRY_COMPARE(table->rowCount(), 0);
}

void TestOutboxSheet::stuckWordsAreReadableInEveryTheme_data()
{
    QTest::addColumn<ThemeName>("theme");
    for (ThemeName theme : ThemePalette::all())
        QTest::newRow(qPrintable(ThemePalette::wordOf(theme))) << theme;
}

// The stuck row's red words are the palette's danger words on the sheet in the window's
// theme, from the moment it opens and at once when the kitchen changes the theme.
void TestOutboxSheet::stuckWordsAreReadableInEveryTheme()
{
    QFETCH(ThemeName, theme);
    const QTemporaryDir config;
    KitchenSettings kitchen(config.filePath(QStringLiteral("kitchen.ini")));
    kitchen.setTheme(theme);
    Outbox outbox(nullptr, *m_services, Outbox::Timing{&m_clock, [] { return 0.0; }});
    outbox.setStuckAfterMs(10 * 60 * 1000);
    PageStack stack(new QWidget);
    stack.resize(1280, 800);
    new ThemeRecolour(&stack, kitchen);
    stack.show();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("waits for the back office")));
    outbox.add(itemUpdate("KOT-7", "1", "Ready", m_services->access().urls()));
    QTRY_COMPARE(outbox.entries().first().record.attempts, 1);
    m_clock.advance(10 * 60 * 1000);
    QTRY_VERIFY(outbox.entries().first().stuck);

    auto *sheet = new OutboxSheet(&outbox, kitchen);
    stack.push(sheet);
    QTableWidget *table = sheet->table();
    QCOMPARE(table->rowCount(), 1);
    const auto checkRow = [&](ThemeName shown) {
        const ThemePalette palette = ThemePalette::of(shown);
        const QColor ink = table->item(0, 1)->foreground().color();
        QCOMPARE(ink, palette.pageDanger.ink);
        // What the sheet is painted with, just inside its rounded corner.
        const QColor behind = sheet->grab().toImage().pixelColor(20, sheet->height() / 2);
        QVERIFY2(contrastRatio(ink, behind) >= palette.minimumContrast(),
                 qPrintable(QStringLiteral("%1 on %2").arg(ink.name(), behind.name())));
    };
    checkRow(theme);
    for (ThemeName other : ThemePalette::all()) {
        kitchen.setTheme(other);
        checkRow(other);
    }
}

QTEST_MAIN(TestOutboxSheet)
#include "tst_outbox_sheet.moc"
