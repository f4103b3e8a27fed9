// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/sign_in/remembered_accounts_sheet.h"

#include "custom_widgets/app_utils.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"
#include "offline_store/login_record_store.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QSvgWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An open padlock, drawn rather than shipped: it only ever appears here.
QPixmap openPadlock(const QColor &color)
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath shackle;
    shackle.moveTo(12, 18);
    shackle.lineTo(12, 11);
    // The arc starts at the top of the left post, (12, 11), and sweeps clockwise over to (28, 11).
    // No line leads down from there, so the right end hangs 7 units above the body, which begins
    // at y = 18: that gap shows the lock as open.
    shackle.arcTo(QRectF(12, 3, 16, 16), 180, -180);
    painter.drawPath(shackle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(6, 18, 28, 19), 4, 4);
    painter.end();
    // Shown at 20x20: twice as many pixels as that, for dense screens.
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

// A card that reports a tap anywhere outside its own buttons.
class TappableCard : public QWidget
{
public:
    explicit TappableCard(std::function<void()> tapped)
        : m_tapped(std::move(tapped))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    // The labels and icons on the card don't take mouse events, so a tap on them ends up here,
    // while the delete button keeps its own. A press that is dragged off the card and released
    // outside does nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

} // namespace

// The cards' column must exist before the first rebuild(), which fills it; later the store's
// changed signal runs the same rebuild. With a null store there is nothing to connect to and the
// column stays empty.
RememberedAccountsSheet::RememberedAccountsSheet(LoginRecordStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("rememberedAccountsSheet"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumWidth(420);

    auto *list = new QWidget;
    m_cards = new QVBoxLayout(list);
    m_cards->setContentsMargins(16, 8, 16, 8);
    m_cards->setSpacing(10);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("accountsScroll"));
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content widget inside the viewport is made transparent too, so that the fill from
    // paintEvent() shows between the cards.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setMaximumHeight(360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addWidget(scroll);

    if (m_store)
        connect(m_store, &LoginRecordStore::changed, this, &RememberedAccountsSheet::rebuild);
    rebuild();
}

bool RememberedAccountsSheet::hasAccounts(const LoginRecordStore *store)
{
    return store && !store->accounts().isEmpty();
}

// The layout holds nothing but cards, and rebuild() takes the old ones out at once, so cards still
// waiting for their deletion are not counted.
int RememberedAccountsSheet::accountCount() const
{
    return m_cards->count();
}

void RememberedAccountsSheet::rebuild()
{
    // Cards go later, not now: the change may come from a tap on one of them.
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        // Out of the layout, the card is still a child of the list and would be painted at its old
        // place until it is deleted.
        item->widget()->hide();
        item->widget()->deleteLater();
        // takeAt() hands the layout item over to the caller; deleting it does not delete the
        // widget.
        delete item;
    }
    LoginRecordStore *store = m_store;
    if (!store)
        return;
    int position = 0;
    for (const std::shared_ptr<SaveLoginData> &account : store->accounts())
        m_cards->addWidget(accountCard(account, position++));
}

// The card has no parent until rebuild() adds it to the column. Both lambdas hold their own copy
// of the shared pointer, so the record lives at least as long as the card, even if the store has
// dropped it.
QWidget *RememberedAccountsSheet::accountCard(const std::shared_ptr<SaveLoginData> &account, int position)
{
    auto *card = new TappableCard([this, account] { pick(account); });
    card->setObjectName(QStringLiteral("accountCard%1").arg(position));
    card->setAccessibleName(account->email());
    card->setStyleSheet(QStringLiteral("background: white; border-radius: 8px;"));
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 60));
    card->setGraphicsEffect(shadow);

    auto *person = new QSvgWidget(QStringLiteral(":/assets/person_icon.svg"));
    person->setFixedSize(20, 20);
    auto *email = new QLabel(account->email());
    email->setObjectName(QStringLiteral("accountEmail"));
    // Keeps an address that looks like markup from being rendered as rich text.
    email->setTextFormat(Qt::PlainText);
    normalTextStyle({.fontWeight = 500}).applyTo(email);
    auto *padlock = new QLabel;
    padlock->setPixmap(openPadlock(AppColors::iconGrey));
    // Eight stars for every account: the password is not fetched before pick(), and the mask tells
    // nothing about its length.
    auto *masked = new QLabel(QStringLiteral("********"));
    masked->setObjectName(QStringLiteral("accountPasswordMask"));
    normalTextStyle().applyTo(masked);

    auto *lines = new QGridLayout;
    lines->setHorizontalSpacing(10);
    lines->addWidget(person, 0, 0);
    lines->addWidget(email, 0, 1);
    lines->addWidget(padlock, 1, 0);
    lines->addWidget(masked, 1, 1);

    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("deleteAccount"));
    remove->setAccessibleName(tr("Delete %1", "%1: an e-mail address").arg(account->email()));
    remove->setIcon(QIcon(QStringLiteral(":/assets/delete.svg")));
    remove->setIconSize(QSize(24, 24));
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    connect(remove, &QToolButton::clicked, this, [this, account] { forget(account); });

    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 10, 10);
    row->addLayout(lines, 1);
    row->addWidget(remove, 0, Qt::AlignVCenter);
    return card;
}

void RememberedAccountsSheet::pick(const std::shared_ptr<SaveLoginData> &account)
{
    LoginRecordStore *store = account->store();
    if (!store)
        return;
    QPointer<RememberedAccountsSheet> self(this);
    const QString email = account->email();
    // The sheet closes at once; the password follows when the secret store answers.
    store->fetchPassword(account).then(store, [self, email](const LoginSecrets::Result &secret) {
        // Runs once the secret store has answered, when the sheet may already be deleted. The
        // address was copied beforehand, so the record isn't needed here.
        if (self)
            Q_EMIT self->accountPicked(email, secret.password);
        // Checked a second time because a receiver of accountPicked may have deleted the sheet.
        if (self)
            self->close();
    });
}

void RememberedAccountsSheet::forget(const std::shared_ptr<SaveLoginData> &account)
{
    // The key is what the store deletes by, so a record without one is left alone and the sheet
    // stays open.
    LoginRecordStore *store = account->store();
    if (!store || !account->key())
        return;
    QPointer<RememberedAccountsSheet> self(this);
    store->deleteKey(*account->key()).then(store, [self](const WriteResult &result) {
        // A deletion that failed leaves the sheet open.
        if (self && result.ok())
            self->close();
    });
}

// Hides QWidget::close(): within this class the name leads to AppUtils::goBack().
void RememberedAccountsSheet::close()
{
    AppUtils::goBack(this);
}

void RememberedAccountsSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    // The shape reaches 20 pixels below the widget, so its lower rounded corners are cut off. At a
    // height of 300 it ends at 320 and its lower corners begin at 300: the visible sheet is round
    // at the top and straight at the bottom.
    sheet.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 20), 20, 20);
    painter.fillPath(sheet, ThemeRecolour::fill(this, ThemePalette::light().sheet.fill));
}
