// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/eliding_label.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "live_board_settled.h"
#include "pseudo_translator.h"
#include "screen/boards/expo_tab.h"
#include "screen/home/home_screen.h"
#include "screen/home/home_tab.h"
#include "screen/home/logout_dialog.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "screen/sign_in/login_screen.h"
#include "screen/sign_in/select_terminal_page.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "startup/app_root.h"
#include "temp_home.h"
#include "test_pages.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <functional>
#include <memory>

// The screens kitchens use, each an offscreen screen of its own: from a 1024x600
// panel to 4K, and dense screens. One run of this program is one scale factor
// (QT_SCALE_FACTOR, read before the application starts); CTest runs it at 1 and 2.
// On Wayland (tests/window/with_weston.sh) a run is the compositor's one screen, at
// its whole-number scale, and the compositor sizes the window: CTest runs it on the
// smallest panel, a full HD one and 4K at scale 2.
struct KitchenScreen
{
    const char *name;
    QSize logical;
    // The screen's own pixel density (as a platform reports it), or the density its
    // dots per inch ask for; both apply on top of QT_SCALE_FACTOR.
    qreal devicePixelRatio = 1;
    int dotsPerInch = 96;
};

namespace {

const KitchenScreen kScreens[] = {
    {"1024x600", {1024, 600}},
    {"1366x768", {1366, 768}},
    {"1920x1080", {1920, 1080}},
    {"3840x2160", {3840, 2160}},
    {"1920x1080 at device pixel ratio 2", {1920, 1080}, 2},
    {"1280x720 at 144 dpi (scale 1.5)", {1280, 720}, 1, 144},
};

// KDS_PSEUDO_LANGUAGE=1: every text in the longer accented pseudo-language, on the
// smallest panel and a full HD one.
bool inPseudoLanguage()
{
    return qEnvironmentVariableIntValue("KDS_PSEUDO_LANGUAGE") == 1;
}

bool onWayland()
{
    return qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("wayland");
}

// The compositor's screen, as tests/window/with_weston.sh made it: its size in pixels
// and its scale, which Wayland gives its clients as a device pixel ratio.
KitchenScreen compositorScreen()
{
    const QStringList size = qEnvironmentVariable("KDS_WAYLAND_SCREEN").split(QLatin1Char('x'));
    bool ok = false;
    const int scale = qEnvironmentVariable("KDS_WAYLAND_SCALE").toInt(&ok);
    KitchenScreen screen{"", QSize(size.value(0).toInt(), size.value(1).toInt())};
    screen.devicePixelRatio = ok && scale > 0 ? scale : 1;
    screen.logical /= screen.devicePixelRatio;
    return screen;
}

qreal scaleFactor()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? factor : 1;
}

// At a scale factor above 1 only the plain screens run, and only up to 4K pixels:
// the scale factor itself is what those rows try.
bool runsAtThisScale(const KitchenScreen &screen)
{
    const qreal factor = scaleFactor();
    if (qFuzzyCompare(factor, 1))
        return true;
    const QSizeF pixels = QSizeF(screen.logical) * factor;
    return screen.devicePixelRatio == 1 && screen.dotsPerInch == 96 && pixels.width() <= 3840
           && pixels.height() <= 2160;
}

// The offscreen platform's screens, side by side, in the platform's own pixels.
QByteArray screenConfiguration()
{
    QJsonArray screens;
    int left = 0;
    for (const KitchenScreen &screen : kScreens) {
        const qreal platformScale = scaleFactor() * screen.dotsPerInch / 96.0;
        const QSize size = (QSizeF(screen.logical) * platformScale).toSize();
        screens.append(QJsonObject{{"name", QString::fromLatin1(screen.name)},
                                   {"x", left},
                                   {"y", 0},
                                   {"width", size.width()},
                                   {"height", size.height()},
                                   {"logicalDpi", screen.dotsPerInch},
                                   {"logicalBaseDpi", 96},
                                   {"dpr", screen.devicePixelRatio}});
        left += size.width();
    }
    return QJsonDocument(QJsonObject{{"screens", screens}}).toJson();
}

QString describe(const QWidget *widget)
{
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget *parent = widget->parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty())
            return parent->objectName() + QLatin1Char('/') + name;
    }
    return name;
}

// The widgets a layout places, its nested layouts' included.
void collectPlaced(const QLayout *layout, QList<QWidget *> &placed)
{
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem *item = layout->itemAt(index);
        if (QWidget *widget = item->widget())
            placed.append(widget);
        else if (const QLayout *inner = item->layout())
            collectPlaced(inner, placed);
    }
}

bool insideWidth(const QRect &rect, int width)
{
    return rect.left() >= 0 && rect.x() + rect.width() <= width;
}

// What a person would see as not fitting: a control cut off by the edge of what
// holds it (only a scroll area that scrolls up and down may hold content taller than
// itself), two controls of one row or column on top of each other, a one-line text
// that doesn't fit.
QStringList misfits(const QWidget *window)
{
    QStringList found;
    const auto shown = [window](const QWidget *widget) { return widget->isVisibleTo(window); };
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!shown(widget))
            continue;
        const QWidget *parent = widget->parentWidget();
        const QRect place = widget->geometry();
        const auto *scroll = parent ? qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
        if (scroll && scroll->viewport() == parent) {
            if (!insideWidth(place, parent->width()))
                found << QStringLiteral("%1 runs across its scroll area").arg(describe(widget));
            // One that never scrolls up and down (a row scrolled sideways) cuts what is taller.
            else if (scroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                     && (place.top() < 0 || place.y() + place.height() > parent->height()))
                found << QStringLiteral("%1 is %2 high in its scroll area of %3")
                             .arg(describe(widget))
                             .arg(place.height())
                             .arg(parent->height());
        } else if (!insideWidth(place, parent->width()) || place.top() < 0
                   || place.y() + place.height() > parent->height()) {
            found << QStringLiteral("%1 at %2,%3 %4x%5 is cut off by %6 (%7x%8)")
                         .arg(describe(widget))
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height())
                         .arg(describe(parent))
                         .arg(parent->width())
                         .arg(parent->height());
        }

        if (const QLayout *layout = widget->layout();
            qobject_cast<const QBoxLayout *>(layout) || qobject_cast<const QGridLayout *>(layout)) {
            QList<QWidget *> placed;
            collectPlaced(layout, placed);
            placed.removeIf([&](const QWidget *child) { return !shown(child) || child->size().isEmpty(); });
            for (qsizetype a = 0; a < placed.size(); ++a) {
                for (qsizetype b = a + 1; b < placed.size(); ++b) {
                    if (placed[a]->geometry().intersects(placed[b]->geometry()))
                        found << QStringLiteral("%1 overlaps %2").arg(describe(placed[a]), describe(placed[b]));
                }
            }
        }

        const QString text = qobject_cast<const QLabel *>(widget) ? static_cast<const QLabel *>(widget)->text()
                             : qobject_cast<const QAbstractButton *>(widget) && !qobject_cast<const HomeTab *>(widget)
                                 ? static_cast<const QAbstractButton *>(widget)->text()
                                 : QString();
        const auto *label = qobject_cast<const QLabel *>(widget);
        const bool oneLine = !text.isEmpty() && !text.contains(QLatin1Char('\n')) && !(label && label->wordWrap())
                             && !(label && label->textFormat() == Qt::RichText);
        if (oneLine && widget->fontMetrics().horizontalAdvance(text) > widget->contentsRect().width() + 1)
            found << QStringLiteral("%1 cuts its text \"%2\"").arg(describe(widget), text);
    }
    return found;
}

// The least a fingertip needs to hit a control, in logical pixels (at scale 2 that
// is twice as many of the screen's own).
constexpr int kFingertip = 48;

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Every control a cook taps that is too small for a fingertip: buttons of every kind,
// check boxes, drop-downs, fields and the icons in them, each tab of a tab bar, each
// row of a list to pick from, and on the painted boards each card's ticket button and
// status selector, measured by where a tap still reaches it.
QStringList smallTapTargets(const QWidget *window)
{
    QStringList found;
    const auto tooSmall = [](const QSize &size) { return size.width() < kFingertip || size.height() < kFingertip; };
    const auto report = [&found](const QString &what, const QSize &size) {
        found << QStringLiteral("%1 is %2").arg(what, sizeText(size));
    };
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || !widget->isEnabled()
            || widget->testAttribute(Qt::WA_TransparentForMouseEvents) || widget->size().isEmpty())
            continue;
        // (A scroll bar is dragged along its length, not tapped: it keeps its thin look.)
        const bool slider = qobject_cast<const QAbstractSlider *>(widget) && !qobject_cast<const QScrollBar *>(widget);
        if (qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget)
            || qobject_cast<const QLineEdit *>(widget) || slider) {
            if (tooSmall(widget->size()))
                report(describe(widget), widget->size());
        } else if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
            for (int index = 0; index < tabs->count(); ++index) {
                if (tabs->isTabVisible(index) && tabs->isTabEnabled(index) && tooSmall(tabs->tabRect(index).size()))
                    report(QStringLiteral("%1 tab \"%2\"").arg(describe(widget), tabs->tabText(index)),
                           tabs->tabRect(index).size());
            }
        } else if (const auto *list = qobject_cast<const QAbstractItemView *>(widget);
                   list && list->selectionMode() != QAbstractItemView::NoSelection && list->model()) {
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                const QRect place = list->visualRect(index);
                if (place.intersects(list->viewport()->rect()) && tooSmall(place.size()))
                    report(QStringLiteral("%1 row %2").arg(describe(widget)).arg(row), place.size());
            }
        }
    }
    for (TicketBoard *board : window->findChildren<TicketBoard *>()) {
        BoardView *view = BoardProbe::view(board);
        if (!board->isVisibleTo(window) || board->showsNoData() || !view->model().look().interactive)
            continue;
        const QRect seen = view->viewport()->rect();
        for (int card : view->cardsInView()) {
            const auto geometry = BoardProbe::geometry(board, card);
            for (int run = 0; run < geometry->runs.size(); ++run) {
                const CardRun &control = geometry->runs.at(run);
                const QRect area = view->tapRect(card, control);
                if (!control.isControl() || !seen.contains(area))
                    continue;
                const QString what =
                    QStringLiteral("%1 card %2 %3")
                        .arg(describe(board), BoardProbe::ticketAt(board, card)->kotId.value_or(QString()),
                             control.part == CardPart::TicketButton ? QStringLiteral("ticket button")
                                                                    : QStringLiteral("status selector"));
                // A tap anywhere in the area must reach this control, not a neighbour's.
                bool reached = true;
                for (const QPoint &point :
                     {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight(), area.center()})
                    reached = reached && view->hitTest(point).run == run && view->hitTest(point).card == card;
                if (!reached)
                    found << QStringLiteral("%1 shares its tap area %2 with another control")
                                 .arg(what, sizeText(area.size()));
                else if (tooSmall(area.size()))
                    report(what, area.size());
            }
        }
    }
    return found;
}

// A tap at the centre of `button` reaches it: nothing covers it, and it is not
// scrolled or pushed out of the window.
bool reachable(const QWidget *window, const QWidget *button)
{
    const QPoint centre = button->mapTo(window, button->rect().center());
    const QWidget *hit = window->childAt(centre);
    return hit && (hit == button || button->isAncestorOf(hit));
}

// Pictures for the README, when asked for: KDS_SCREENSHOT_DIR=folder.
bool saveScreenshot(QWidget *window, const QString &page)
{
    const QString folder = qEnvironmentVariable("KDS_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return true;
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    return window->grab().save(folder + QLatin1Char('/') + page + QLatin1Char('-') + tag + QStringLiteral(".png"));
}

template <typename Page>
Page *currentPage(const MainWindow *window)
{
    return qobject_cast<Page *>(window->pageStack()->currentPage());
}

// Marks every open item of an order ready at the back office, as its stations do one
// by one: an order the expo shows as all ready.
bool markOrderReady(const DemoBackOffice &demo, const QString &shopId, const QString &orderId)
{
    int marked = 0;
    for (const QJsonValue &ticket : demo.tickets(shopId, QStringLiteral("open"))) {
        if (ticket[QStringLiteral("order_id")].toString() != orderId)
            continue;
        for (const QJsonValue &section : ticket[QStringLiteral("sectionData")].toArray()) {
            for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray()) {
                const QString status = item[QStringLiteral("item_status")].toString();
                if (status == QLatin1String("Ready") || status == QLatin1String("Cancelled"))
                    continue;
                if (!demo.markItem(shopId, ticket.toObject(), item[QStringLiteral("item_id")].toString(), 2))
                    return false;
                ++marked;
            }
        }
    }
    return marked > 0;
}

// Taps the logout button and "Yes" to its question, which leads to the sign-in page.
void logOut(const MainWindow *window, const HomeScreen *home)
{
    QTRY_VERIFY(reachable(window, home->logoutButton()));
    QTest::mouseClick(home->logoutButton(), Qt::LeftButton);
    LogoutDialog *question = nullptr;
    QTRY_VERIFY((question = window->findChild<LogoutDialog *>()) && question->isVisible());
    QVERIFY(reachable(window, question->yesButton()));
    QTest::mouseClick(question->yesButton(), Qt::LeftButton);
    QTRY_VERIFY(currentPage<LoginScreen>(window));
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void everyScreenFitsFromSignInToLogout_data();
    void everyScreenFitsFromSignInToLogout();

private:
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
};

void TestScreenFit::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
    m_home = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    // The take-away order with two of its three items ready: the expo's all-ready ticket.
    QVERIFY(markOrderReady(*m_demo, QStringLiteral("42"), QStringLiteral("1042")));
}

void TestScreenFit::cleanup()
{
    m_window.reset();
    m_pages.reset();
    m_root.reset();
    QVERIFY(m_demo->clearFaults());
}

void TestScreenFit::everyScreenFitsFromSignInToLogout_data()
{
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("pixelRatio");
    QTest::addColumn<ThemeName>("theme");
    // Every screen in every theme (the high-contrast one's heavier strokes take room);
    // the light rows keep their plain names, which name the README's pictures.
    const auto addRows = [](const QString &row, const QString &screenName, const QSize &logical, qreal ratio) {
        for (ThemeName theme : ThemePalette::all()) {
            const QString name = theme == ThemeName::Light ? row : row + QLatin1Char(' ') + ThemePalette::wordOf(theme);
            QTest::newRow(qPrintable(name)) << screenName << logical << ratio << theme;
        }
    };
    if (onWayland()) {
        const KitchenScreen screen = compositorScreen();
        const QString row = QStringLiteral("Wayland %1 at scale %2")
                                .arg(qEnvironmentVariable("KDS_WAYLAND_SCREEN"))
                                .arg(screen.devicePixelRatio);
        // The compositor names its screen; there is only the one.
        addRows(row, QString(), screen.logical, screen.devicePixelRatio);
        return;
    }
    for (const KitchenScreen &screen : kScreens) {
        if (!runsAtThisScale(screen))
            continue;
        if (inPseudoLanguage() && screen.logical != QSize(1024, 600) && screen.logical != QSize(1920, 1080))
            continue;
        const qreal ratio = scaleFactor() * screen.devicePixelRatio * screen.dotsPerInch / 96.0;
        const QString row =
            qFuzzyCompare(scaleFactor(), 1)
                ? QString::fromLatin1(screen.name)
                : QStringLiteral("%1 at scale %2").arg(QString::fromLatin1(screen.name)).arg(scaleFactor());
        addRows(row, QString::fromLatin1(screen.name), screen.logical, ratio);
    }
}

void TestScreenFit::everyScreenFitsFromSignInToLogout()
{
    QFETCH(QString, screenName);
    QFETCH(QSize, logical);
    QFETCH(qreal, pixelRatio);
    QFETCH(ThemeName, theme);
    QScreen *screen = onWayland() ? QGuiApplication::primaryScreen() : nullptr;
    for (QScreen *candidate : QGuiApplication::screens()) {
        if (!onWayland() && candidate->name() == screenName)
            screen = candidate;
    }
    QVERIFY2(screen, qPrintable(screenName));
    QCOMPARE(screen->size(), logical);

    // Opened as a first start opens it: nobody signed in, no accounts remembered, the
    // login screen maximised on its screen, never larger.
    AppRoot::Setup setup;
    setup.addresses = m_demo->addresses();
    m_root = std::make_unique<AppRoot>(std::move(setup));
    m_root->kitchen().setTheme(theme);
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    m_window = std::make_unique<MainWindow>(m_pages->rootPage(m_root->signedInAtStart()), m_root->kitchen());
    MainWindow *window = m_window.get();
    window->setScreen(screen);
    window->open(false);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // (A fractional scale may round the frame a pixel short.) A Wayland window can't
    // know where it is, only how large: there the size alone tells.
    const QRect available = screen->availableGeometry();
    const auto frame = [window, &available] {
        QRect frame = window->frameGeometry();
        if (onWayland())
            frame.moveTopLeft(available.topLeft());
        return frame;
    };
    QTRY_VERIFY2(available.contains(frame()) && available.width() - frame().width() <= 1
                     && available.height() - frame().height() <= 1,
                 qPrintable(QStringLiteral("window %1,%2 %3x%4 in %5,%6 %7x%8")
                                .arg(frame().x())
                                .arg(frame().y())
                                .arg(frame().width())
                                .arg(frame().height())
                                .arg(available.x())
                                .arg(available.y())
                                .arg(available.width())
                                .arg(available.height())));
    QVERIFY(qFuzzyCompare(window->devicePixelRatioF(), pixelRatio));
    // Each page on the way is walked for controls too small to tap; all are told at the end.
    QStringList smallTargets;
    const auto noteSmallTargets = [window, &smallTargets] {
        for (const QString &target : smallTapTargets(window)) {
            if (!smallTargets.contains(target))
                smallTargets << target;
        }
    };

    // Sign-in: everything fits, the picture has the screen's pixels, Login works. Then
    // the terminal choice, where the expo is the last entry; a station takes the first.
    const auto signIn = [&](bool asExpo) {
        auto *login = currentPage<LoginScreen>(window);
        QVERIFY(login);
        QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
        noteSmallTargets();
        if (const auto *picture = window->findChild<QLabel *>(QStringLiteral("loginPicture")); picture->isVisible())
            QVERIFY(qFuzzyCompare(picture->pixmap().devicePixelRatio(), pixelRatio));
        QVERIFY(asExpo || saveScreenshot(window, QStringLiteral("login")));
        // (After a logout the fields may still hold the last account.)
        login->emailField()->clear();
        login->passwordField()->clear();
        QTest::keyClicks(login->emailField(), QStringLiteral("kitchen@copperpot.test"));
        QTest::keyClicks(login->passwordField(), QStringLiteral("CopperPot#2026"));
        // Reached as a keyboard user reaches it, which scrolls it into view on a low window.
        login->loginButton()->setFocus();
        QTRY_VERIFY(reachable(window, login->loginButton()));
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);

        QTRY_VERIFY(currentPage<SelectTerminalPage>(window));
        auto *terminals = currentPage<SelectTerminalPage>(window);
        QTRY_VERIFY(terminals->terminalList()->count() > 0);
        QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
        noteSmallTargets();
        QListWidget *list = terminals->terminalList();
        QListWidgetItem *choice = list->item(asExpo ? list->count() - 1 : 0);
        QVERIFY(!asExpo || choice->text() == SelectTerminalPage::expoTerminalName());
        list->scrollToItem(choice);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(choice).center());
        QVERIFY(terminals->loginButton()->isEnabled());
        QTRY_VERIFY(reachable(window, terminals->loginButton()));
        QTest::mouseClick(terminals->loginButton(), Qt::LeftButton);
    };
    signIn(false);
    if (QTest::currentTestFailed())
        return;

    // Home, with the longest terminal name a kitchen might type.
    QTRY_VERIFY(currentPage<HomeScreen>(window));
    auto *home = currentPage<HomeScreen>(window);
    QTRY_VERIFY_WITH_TIMEOUT(liveBoardSettled(&m_root->live(), home->board()), 10000);
    LoginPreferences::writeText(LoginPreferences::terminalNameKey,
                                QStringLiteral("Grill, fryer and hot pass — evening service, second floor kitchen"));
    home->getData();
    // The name gives way to the header's controls, never the other way round, and
    // takes all the room they leave.
    const auto *name = window->findChild<ElidingLabel *>(QStringLiteral("terminalName"));
    const auto nameUsesItsRoom = [name] {
        if (name->text() == name->fullText())
            return true;
        int next = name->parentWidget()->width();
        for (const QWidget *control : name->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible() && control->x() > name->x())
                next = qMin(next, control->x());
        }
        return next - (name->x() + name->width()) <= 24;
    };
    QTRY_VERIFY2(nameUsesItsRoom(), qPrintable(name->text()));
    if (logical.width() < 1920)
        QVERIFY2(name->text().endsWith(QChar(0x2026)), qPrintable(name->text()));
    QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
    noteSmallTargets();
    QVERIFY(saveScreenshot(window, QStringLiteral("home")));

    // A change the back office can't take yet: its badge joins the header, which
    // still fits.
    QVERIFY(m_demo->addFault({{"endpoint", "update-order"}, {"kind", "status"}, {"status", 503}, {"count", 1000}}));
    m_root->changes().updateKotStatus(QStringLiteral("K-1"), TicketStage::Complete, m_root->shop().shopId(),
                                      QStringLiteral("101"));
    QTRY_VERIFY(window->findChild<QWidget *>(QStringLiteral("outboxBadge"))->isVisible());
    QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
    noteSmallTargets();
    QVERIFY(saveScreenshot(window, QStringLiteral("home-waiting")));
    for (int index = 0; index < HomeScreen::tabCount; ++index) {
        const HomeTab *tab = home->tabAt(index);
        const QString count = tab->caption().mid(tab->caption().lastIndexOf(QLatin1Char('(')));
        QVERIFY2(tab->shownCaption().endsWith(count), qPrintable(tab->shownCaption()));
        QVERIFY2(tab->fontMetrics().horizontalAdvance(tab->shownCaption()) < tab->width(),
                 qPrintable(tab->shownCaption()));
    }

    // The logout question fits and both its answers can be tapped.
    QTRY_VERIFY(reachable(window, home->logoutButton()));
    QTest::mouseClick(home->logoutButton(), Qt::LeftButton);
    auto *question = window->findChild<LogoutDialog *>();
    QVERIFY(question);
    QTRY_VERIFY(question->isVisible());
    QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
    noteSmallTargets();
    QVERIFY(reachable(window, question->yesButton()));
    QVERIFY(reachable(window, question->cancelButton()));
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!window->findChild<LogoutDialog *>());
    QCOMPARE(currentPage<HomeScreen>(window), home);

    // The header's sheets and the statistics page fit as well.
    const std::pair<const char *, std::function<void()>> sheets[] = {
        {"settings", [home] { home->openKitchenSettings(); }},
        {"outbox", [home] { home->showOutboxSheet(); }},
        {"stats", [home] { home->openStats(); }},
    };
    for (const auto &[page, open] : sheets) {
        const int before = window->pageStack()->count();
        open();
        QCOMPARE(window->pageStack()->count(), before + 1);
        QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
        noteSmallTargets();
        QVERIFY(saveScreenshot(window, QString::fromLatin1(page)));
        AppUtils::goBack(home);
        QTRY_COMPARE(window->pageStack()->count(), before);
    }

    // Logged out, and signed in again at the pass: the expo board, its station chips,
    // the all-ready ticket in front with its band and its button, and the question
    // before sending out one that is not all ready.
    logOut(window, home);
    if (QTest::currentTestFailed())
        return;
    signIn(true);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(currentPage<HomeScreen>(window));
    auto *expoHome = currentPage<HomeScreen>(window);
    auto *expo = qobject_cast<ExpoTab *>(expoHome->board());
    QVERIFY(expo);
    TicketBoard *board = expo->board();
    QTRY_VERIFY_WITH_TIMEOUT(liveBoardSettled(&m_root->live(), expo) && BoardProbe::cardCount(board) > 1, 10000);
    QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
    noteSmallTargets();
    QVERIFY(saveScreenshot(window, QStringLiteral("expo")));

    // Every chip can be reached and tapped, scrolled into view where the row is longer
    // than the screen, and narrows the board to its station.
    const QList<QAbstractButton *> chips = expo->chips();
    QStringList chipStations;
    for (const QAbstractButton *chip : chips)
        chipStations << chip->property("station").toString();
    for (const ExpoStation &station : expo->stations())
        QVERIFY2(chipStations.contains(station.name), qPrintable(station.name));
    auto *chipScroll = expo->findChild<QScrollArea *>(QStringLiteral("expoChipScroll"));
    QVERIFY(chipScroll);
    for (QAbstractButton *chip : chips) {
        chipScroll->ensureWidgetVisible(chip);
        QTRY_VERIFY2(reachable(window, chip), qPrintable(chip->text()));
    }
    QTest::mouseClick(chips.last(), Qt::LeftButton);
    QCOMPARE(expo->chosenStation(), chips.last()->property("station").toString());
    QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
    noteSmallTargets();
    chipScroll->ensureWidgetVisible(expo->chips().first());
    QTRY_VERIFY(reachable(window, expo->chips().first()));
    QTest::mouseClick(expo->chips().first(), Qt::LeftButton);
    QTRY_COMPARE(expo->chosenStation(), QString());
    QTRY_VERIFY(BoardProbe::cardCount(board) > 1);

    // The all-ready ticket leads the board, its band in view under the chips, and its
    // band's and button's words whole.
    BoardView *view = BoardProbe::view(board);
    const QRect seen = view->viewport()->rect();
    const QList<CardRun> band = BoardProbe::runs(board, 0, {CardPart::ReadyBanner});
    QCOMPARE(band.size(), 1);
    const QList<CardRun> button = BoardProbe::runs(board, 0, {CardPart::TicketButton});
    QCOMPARE(button.size(), 1);
    QVERIFY2(seen.contains(view->runRect(0, band.first())), qPrintable(sizeText(seen.size())));
    // A card taller than the board is scrolled to its button, which a tap then reaches.
    QScrollBar *scroll = view->verticalScrollBar();
    if (const QRect tap = view->tapRect(0, button.first()); !seen.contains(tap))
        scroll->setValue(scroll->value() + tap.bottom() - seen.bottom());
    QTRY_VERIFY2(seen.contains(view->tapRect(0, button.first())), qPrintable(sizeText(seen.size())));
    const BoardView::Hit hit = view->hitTest(view->tapRect(0, button.first()).center());
    QVERIFY(hit.card == 0 && hit.target() && hit.target()->part == CardPart::TicketButton);
    noteSmallTargets();
    scroll->setValue(0);
    const QFontMetrics bold(view->model().metrics().bold());
    for (const auto &[run, area] : {std::pair{band.first(), band.first().rect.adjusted(8, 2, -8, -2)},
                                    std::pair{button.first(), button.first().rect}}) {
        const QRect needed = bold.boundingRect(area, run.flags, run.text);
        QVERIFY2(
            area.contains(needed),
            qPrintable(
                QStringLiteral("\"%1\" needs %2 in %3").arg(run.text, sizeText(needed.size()), sizeText(area.size()))));
    }
    // Each card names its stations with what they have ready of what they owe.
    const QRegularExpression progress(QStringLiteral("\\d+/\\d+$"));
    for (int card = 0; card < BoardProbe::cardCount(board); ++card) {
        QStringList tabs;
        for (const CardRun &tab : BoardProbe::runs(board, card, {CardPart::SectionName}))
            tabs << tab.text;
        QVERIFY2(tabs.isEmpty() || !tabs.filter(progress).isEmpty(), qPrintable(tabs.join(QStringLiteral(", "))));
    }

    // A ticket not all ready is asked about first; the question fits and both its
    // answers can be tapped.
    int waiting = 1;
    while (waiting < BoardProbe::cardCount(board)
           && !BoardProbe::runs(board, waiting, {CardPart::ReadyBanner}).isEmpty())
        ++waiting;
    QVERIFY(waiting < BoardProbe::cardCount(board));
    BoardProbe::tap(board, waiting);
    ConfirmDialog *finishQuestion = nullptr;
    QTRY_VERIFY((finishQuestion = window->findChild<ConfirmDialog *>()) && finishQuestion->isVisible());
    QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
    noteSmallTargets();
    QVERIFY(saveScreenshot(window, QStringLiteral("expo-question")));
    QVERIFY(reachable(window, finishQuestion->yesButton()));
    QVERIFY(reachable(window, finishQuestion->noButton()));
    QTest::mouseClick(finishQuestion->noButton(), Qt::LeftButton);
    QTRY_VERIFY(!window->findChild<ConfirmDialog *>());

    logOut(window, expoHome);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2(misfits(window).isEmpty(), qPrintable(misfits(window).join(QLatin1Char('\n'))));
    QVERIFY2(smallTargets.isEmpty(),
             qPrintable(QStringLiteral("too small to tap:\n") + smallTargets.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    // The screens must exist before the application does.
    QTemporaryDir folder;
    const QString configuration = folder.filePath(QStringLiteral("screens.json"));
    if (!writeTextFile(configuration, screenConfiguration()))
        return 1;
    if (!onWayland())
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.toLocal8Bit());
    QApplication app(argc, argv);
    PseudoTranslator pseudo;
    if (inPseudoLanguage())
        QCoreApplication::installTranslator(&pseudo);
    TestScreenFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screen_fit.moc"
