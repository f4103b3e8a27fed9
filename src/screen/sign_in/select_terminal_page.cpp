// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/sign_in/select_terminal_page.h"

#include "controller/login_controller.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/custom_toast.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/progress_spinner.h"
#include "custom_widgets/theme_recolour.h"
#include "screen/sign_in/sign_in_layout.h"
#include "settings/login_preferences.h"
#include "ticket/expo_rules.h"
#include "utils/console.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Set on each entry by markSelection() and read by the delegate and isMarked(). The mark is kept
// apart from Qt's own selection, which is switched off for this list.
constexpr int kMarkedRole = Qt::UserRole + 1;

// The pages of the terminal area.
constexpr int kProgressPage = 0;
// These numbers are positions in the stack, so they must follow the order of the addWidget() calls
// in terminalArea().
constexpr int kListPage = 1;
constexpr int kRetryPage = 2;

QString listStyle()
{
    return QStringLiteral("QListWidget { border: 1px solid %1; border-radius: 8px; background: white; padding: 6px; }")
        .arg(AppColors::buttonDisableColour.name());
}

// Draws each terminal as a bordered card; the chosen one is raised (a soft shadow),
// filled with the accent at 70 % and written in white.
class TerminalCardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The extra room covers the card's inset in paint(), 3 pixels on each side and 4 above and
    // below, plus its padding. A text 20 pixels high gives an entry of 50 and a card of 42.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize text = QStyledItemDelegate::sizeHint(option, index);
        return {text.width() + 24, text.height() + 30};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool marked = index.data(kMarkedRole).toBool();
        const QRectF card = QRectF(option.rect).adjusted(3, 4, -3, -4);
        // The view uses one painter for all entries, so the pen, brush and font set here must not
        // leak into the next one.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (marked) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0, 0, 0, 40));
            // Two pixels lower than the card, which covers the rest of it: only a strip at the
            // bottom edge shows. The card ends 4 pixels above the entry's edge, so the strip stays
            // inside the entry.
            painter->drawRoundedRect(card.translated(0, 2), 6, 6);
        }
        // The brand's fill at full strength: white words on a see-through teal were too faint.
        const QWidget *view = option.widget;
        painter->setBrush(ThemeRecolour::fill(view, marked ? AppColors::primaryColor : AppColors::white));
        painter->setPen(QPen(ThemeRecolour::fill(view, AppColors::primaryColor), 1));
        painter->drawRoundedRect(card, 6, 6);
        painter->setPen(ThemeRecolour::ink(view, marked ? AppColors::white : AppColors::black));
        painter->setFont(normalTextStyle({.fontWeight = marked ? 600 : 500}).font());
        painter->drawText(card, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

SelectTerminalPage::SelectTerminalPage(ServiceAccess &services, ShopContext &shop, QWidget *parent)
    : QWidget(parent)
    , m_controller(new LoginController(services, shop, nullptr, this))
{
    setObjectName(QStringLiteral("SelectTerminalPage"));
    // Takes the keys itself: the list and the button don't need focus for them.
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mainBody());
    // The list is still empty and no name is chosen, so this just turns Login off. It needs the
    // list and the button, which mainBody() has created.
    markSelection();
}

QWidget *SelectTerminalPage::mainBody()
{
    return SignInLayout::mainBody(terminalBody());
}

QScrollArea *SelectTerminalPage::terminalBody()
{
    auto *title = new QLabel(tr("Select KDS Terminal"));
    title->setObjectName(QStringLiteral("title"));
    normalTextStyle({.fontSize = 28, .fontWeight = 700}).applyTo(title);
    m_loginButton = submitButton(
        8, AppColors::primaryColor, [this] { login(); }, tr("Login", "the button that opens the chosen terminal"));
    m_loginButton->setObjectName(QStringLiteral("loginButton"));

    auto *form = new QWidget;
    QVBoxLayout *column = SignInLayout::whiteColumn(form, QStringLiteral("terminalForm"));
    column->addWidget(SignInLayout::logo(), 0, Qt::AlignHCenter);
    column->addWidget(verticalBox(12));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(verticalBox(24));
    column->addWidget(terminalArea(), 0, Qt::AlignHCenter);
    column->addWidget(verticalBox(24));
    column->addWidget(m_loginButton, 0, Qt::AlignHCenter);
    // Pairs with the stretch that whiteColumn() puts first: the two share the spare height and
    // keep the form centred.
    column->addStretch(1);
    return SignInLayout::scrolling(form, QStringLiteral("terminalScroll"));
}

// The page added first becomes the current one, so the progress indicator shows until the first
// answer arrives.
QWidget *SelectTerminalPage::terminalArea()
{
    m_area = new QStackedWidget;
    m_area->setObjectName(QStringLiteral("terminalArea"));

    auto *progress = new QWidget;
    auto *progressLayout = new QVBoxLayout(progress);
    m_spinner = new ProgressSpinner(AppColors::primaryColor, 36);
    progressLayout->addWidget(m_spinner, 0, Qt::AlignCenter);

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("terminalList"));
    m_list->setAccessibleName(tr("KDS terminals"));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setStyleSheet(listStyle());
    // paint() sets its own font; this one is what sizeHint() measures the names with.
    m_list->setFont(normalTextStyle({.fontWeight = 500}).font());
    m_list->setItemDelegate(new TerminalCardDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // A click on the list must not take the focus from the page, or Up, Down and Return would no
    // longer reach keyPressEvent() first.
    m_list->setFocusPolicy(Qt::NoFocus);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { select(m_list->row(item)); });

    m_area->addWidget(progress);
    m_area->addWidget(m_list);
    m_area->addWidget(retryArea());
    return m_area;
}

QWidget *SelectTerminalPage::retryArea()
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    m_retryButton = submitButton(
        8, AppColors::primaryColor,
        [this] {
            // Going back to the progress page also matters for the next failure: showNoAnswer()
            // offers the retry button only from there.
            m_area->setCurrentIndex(kProgressPage);
            refreshTerminals();
        },
        tr("Try again"));
    m_retryButton->setObjectName(QStringLiteral("retryButton"));
    layout->addWidget(m_retryButton, 0, Qt::AlignCenter);
    return area;
}

bool SelectTerminalPage::isMarked(int row) const
{
    // item() gives null for a row outside the list, which counts as not marked.
    const QListWidgetItem *item = m_list->item(row);
    return item && item->data(kMarkedRole).toBool();
}

bool SelectTerminalPage::showsProgress() const
{
    return m_area->currentIndex() == kProgressPage;
}

void SelectTerminalPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they neither move the focus nor ask for the list again.
    if (!event->spontaneous()) {
        setFocus();
        refreshTerminals();
    }
}

void SelectTerminalPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A quarter of the width and two fifths of the height, with a floor. A page of 1280 x 800
    // gives 320 x 320; at a width of 800 the quarter would be 200, so 260 applies.
    m_area->setFixedSize(qMax(260, width() / 4), qMax(160, height() * 2 / 5));
    m_loginButton->setFixedWidth(qMax(160, width() / 5));
    // A hidden page asks for nothing on a resize; showEvent() does that when it appears.
    if (isVisible())
        refreshTerminals();
}

void SelectTerminalPage::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down: moveChoice(1); return;
    case Qt::Key_Up: moveChoice(-1); return;
    // Return goes through the button rather than straight to login(), so the keyboard and a tap
    // take the same way.
    case Qt::Key_Return:
    case Qt::Key_Enter: m_loginButton->click(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void SelectTerminalPage::refreshTerminals()
{
    // Numbers start at 1 and m_newestShown at 0, so the first answer always counts. With requests
    // 1 and 2 under way, an answer to 2 that comes first sets the mark to 2, and the late answer
    // to 1 is dropped.
    const quint64 request = ++m_requestsSent;
    QPointer<SelectTerminalPage> self(this);
    m_controller->getTerminalList([self, request](const LoginController::TerminalListAnswer &answer) {
        // An answer older than one already shown changes nothing.
        if (!self || request < self->m_newestShown)
            return;
        self->m_newestShown = request;
        // Three outcomes: an array fills the list, no answer at all goes to showNoAnswer(), and an
        // answer without an array brings up the progress page.
        if (answer.data && answer.data->isArray())
            self->showTerminals(answer.data->toArray());
        else if (!answer.answered)
            self->showNoAnswer(answer.failure);
        else
            self->m_area->setCurrentIndex(kProgressPage);
    });
}

void SelectTerminalPage::showNoAnswer(const QString &failure)
{
    CustomToast::showFailedCustomToast(this, failure);
    // A turning spinner would promise an answer that is not coming: the last list
    // stays, and without one the user can ask again.
    if (m_area->currentIndex() == kProgressPage)
        m_area->setCurrentIndex(kRetryPage);
}

void SelectTerminalPage::showTerminals(const QJsonArray &terminals)
{
    // Kept in step with the list: row n shows element n of this array, and the row after the last
    // element is the expo entry. select() relies on that.
    m_terminals = terminals;
    // Noted before clear() empties the list and put back after filling it; otherwise each choice,
    // which fetches the list again, would lose the user's place.
    const int scroll = m_list->verticalScrollBar()->value();
    m_list->clear();
    for (const QJsonValue &terminal : terminals) {
        // An element that is no object or has no name still gets an entry, with empty text, so the
        // rows keep matching the array.
        auto *item = new QListWidgetItem(terminal.toObject().value(QStringLiteral("terminal_name")).toString());
        item->setTextAlignment(Qt::AlignCenter);
        m_list->addItem(item);
    }
    auto *expo = new QListWidgetItem(expoTerminalName());
    expo->setTextAlignment(Qt::AlignCenter);
    m_list->addItem(expo);
    m_list->verticalScrollBar()->setValue(scroll);
    m_area->setCurrentIndex(kListPage);
    // A list that changed meanwhile: the choice goes with its name.
    const QListWidgetItem *chosen = m_list->item(m_selectedRow);
    // The old row is tried before the name, so that among equal names the chosen one stays. With
    // Grill, Bar, Grill and row 2 chosen, an unchanged list keeps row 2; if Fry is put in front,
    // row 2 is now Bar and the first Grill, row 1, is taken.
    if (!chosen || chosen->text() != m_selectedTerminalName) {
        const auto found = m_list->findItems(m_selectedTerminalName, Qt::MatchExactly);
        // The test for an empty name comes first because a search for it could match an unnamed
        // entry. With -1 the next Up or Down starts from an end of the list.
        m_selectedRow = m_selectedTerminalName.isEmpty() || found.isEmpty() ? -1 : m_list->row(found.first());
    }
    markSelection();
}

void SelectTerminalPage::markSelection()
{
    // Every entry with the chosen name is marked, duplicates included.
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        // An empty name means that nothing is chosen, so entries without text are not marked, and
        // Login stays off even after a tap on one.
        item->setData(kMarkedRole, !m_selectedTerminalName.isEmpty() && item->text() == m_selectedTerminalName);
    }
    const bool enabled = !m_selectedTerminalName.isEmpty();
    m_loginButton->setEnabled(enabled);
    m_loginButton->setFillColor(enabled ? AppColors::primaryColor : AppColors::buttonDisableColour);
}

QString SelectTerminalPage::expoTerminalName()
{
    // The text also serves as the name of the choice: showTerminals() and markSelection() find the
    // expo entry by comparing with it, so both the entry and the stored choice take it from here.
    return tr("Expo — all stations");
}

void SelectTerminalPage::select(int row)
{
    // The row equal to the array's size is valid, as it is the expo entry. With three terminals,
    // rows 0 to 2 are theirs, 3 is the expo and 4 is refused.
    if (row < 0 || row > m_terminals.size())
        return;
    m_expoSelected = row == m_terminals.size();
    // The expo sees every category: no list, as a terminal without one always did.
    const QJsonObject terminal = m_expoSelected ? QJsonObject() : m_terminals.at(row).toObject();
    m_selectedTerminalName =
        m_expoSelected ? expoTerminalName() : terminal.value(QStringLiteral("terminal_name")).toString();
    m_selectedCategoryIds = terminal.value(QStringLiteral("food_category_id")).toString();
    m_selectedRow = row;
    // Marks the choice at once, without waiting for the answer to the request that follows.
    markSelection();
    refreshTerminals();
}

void SelectTerminalPage::moveChoice(int by)
{
    const int count = m_list->count();
    // While the progress or retry page is up, the keys change nothing, even if the list behind it
    // still has entries.
    if (count == 0 || m_area->currentIndex() != kListPage)
        return;
    // The choice stops at both ends instead of wrapping round. With four entries and none chosen,
    // Down takes row 0 and Up takes row 3; Down from row 3 gives 3 again and returns below without
    // a new request.
    const int row = m_selectedRow < 0 ? (by > 0 ? 0 : count - 1) : qBound(0, m_selectedRow + by, count - 1);
    if (row == m_selectedRow)
        return;
    select(row);
    // select() doesn't scroll, since a clicked entry is already in view; one reached by key may
    // not be.
    m_list->scrollToItem(m_list->item(row));
}

void SelectTerminalPage::login()
{
    try {
        LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, m_selectedCategoryIds);
        LoginPreferences::writeText(LoginPreferences::terminalNameKey, m_selectedTerminalName);
        // For an ordinary terminal an empty text is written, which replaces the stations of an
        // earlier expo choice.
        LoginPreferences::writeText(LoginPreferences::expoStationsKey,
                                    m_expoSelected ? ExpoRules::stationsText(ExpoRules::stationsOf(m_terminals))
                                                   : QString());
        // Written last, so an exception from one of the writes above leaves this flag as it was.
        LoginPreferences::writeBool(LoginPreferences::isLoginKey, true);
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("shared prefs error: %1").arg(QString::fromLocal8Bit(error.what())));
        // The page stays open with its choice, and terminalChosen is not emitted, so Login can be
        // pressed again.
        return;
    }
    // Emitted only after all four values are written. A receiver must not delete the page
    // directly, because the lines below still read its members.
    emit terminalChosen();
    Console::line(QStringLiteral("selected Terminal name : %1").arg(m_selectedTerminalName));
    Console::line(QStringLiteral("selected Terminal category ids : %1").arg(m_selectedCategoryIds));
}
