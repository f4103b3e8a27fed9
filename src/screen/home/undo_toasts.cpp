// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/home/undo_toasts.h"

#include "constants/app_colors.h"
#include "controller/finish_undo.h"
#include "custom_widgets/custom_toast.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Shows a stack of toasts in the bottom right corner of a host widget, one for each finish that
// FinishUndo still keeps, and hands a tap on one to FinishUndo::undo. FinishUndo holds the state:
// its kept signal adds a toast and its ended signal removes it, so a tap alone takes no toast
// away. A toast stores the finish's id and asks for the time left whenever it paints, which a 100
// ms timer prompts while there are toasts. Adding, removing and host resizes all end in
// layoutInHost, which sets the size, the place and which toasts are visible.
constexpr int kPadding = 16;
constexpr int kBarHeight = 4;
// The toast's fill is the palette's; only this much of the board shows through it.
const QColor kBackground = QColor::fromRgba(0xF0000000u);

} // namespace

FinishToast::FinishToast(FinishUndo *undo, quint64 id, const QString &kotId, QWidget *parent)
    : QAbstractButton(parent)
    , m_undo(undo)
    , m_id(id)
{
    setObjectName(QStringLiteral("finishToast"));
    const QString name = kotId.isEmpty() ? tr("Ticket", "a ticket without a number") : kotId;
    // The translated text has to end with the translated "Undo": paintEvent cuts that many
    // characters off the end to draw the two parts in different fonts.
    setText(tr("%1 finished \u00B7 Undo").arg(name));
    setAccessibleName(text());
    setAccessibleDescription(tr("Takes the finish back"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_undo)
            m_undo->undo(m_id);
    });
}

QString FinishToast::countdownText() const
{
    // Adding 999 before the division rounds up: 4001 ms gives 5, 4000 gives 4, and "0 s" appears
    // only when nothing is left.
    const qint64 left = m_undo ? m_undo->remainingMs(m_id) : 0;
    return tr("%1 s", "seconds left").arg((left + 999) / 1000);
}

QSize FinishToast::sizeHint() const
{
    return {UndoToasts::maxWidth, toastHeight};
}

void FinishToast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    QColor background = ThemeRecolour::fill(this, ThemePalette::light().toast.fill);
    background.setAlpha(kBackground.alpha());
    painter.fillPath(shape, isDown() ? background.lighter(130) : background);

    // The bar runs down with the grace left.
    if (m_undo) {
        const FinishUndo::Finish *finish = m_undo->find(m_id);
        // With a grace of 5000 ms and 2000 left, share is 0.4 and the bar covers the left 40% of
        // the width. A finish that is no longer found has a total of 0 and gets no bar, without a
        // division by zero.
        const qint64 total = finish ? finish->untilMs - finish->finishedAtMs : 0;
        const qreal share = total > 0 ? qreal(m_undo->remainingMs(m_id)) / qreal(total) : 0;
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(QRectF(0, height() - kBarHeight, width() * share, kBarHeight), AppColors::brandMark);
        painter.restore();
    }

    const QRect inner = rect().adjusted(kPadding, 0, -kPadding, -kBarHeight);
    const QFont countFont = normalTextStyle({.fontWeight = 400}).font();
    const QString count = countdownText();
    // The room is measured for two digits whatever the count is, so the words beside it don't
    // shift when 10 turns into 9.
    const int countWidth = QFontMetrics(countFont).horizontalAdvance(QStringLiteral("88 s"));
    painter.setFont(countFont);
    const QColor words = ThemeRecolour::paletteOf(this).toast.ink;
    QColor countdown = words;
    // Dimmer than the ticket's words, still well clear of the minimum on the toast.
    countdown.setAlpha(200);
    painter.setPen(countdown);
    painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, count);

    // "KOT-12 finished · " in white, "Undo" in bold teal: the part to tap.
    const QString undoWord = tr("Undo");
    const QString lead = text().left(text().size() - undoWord.size());
    const QFont leadFont = normalTextStyle({.fontWeight = 500}).font();
    const QFont undoFont = normalTextStyle({.fontWeight = 700}).font();
    const QRect textArea = inner.adjusted(0, 0, -(countWidth + 8), 0);
    // The width of "Undo" is set aside before the lead is shortened, so a long ticket name gives
    // way first and not the word to tap.
    const int undoWidth = QFontMetrics(undoFont).horizontalAdvance(undoWord);
    const QString shownLead =
        QFontMetrics(leadFont).elidedText(lead, Qt::ElideMiddle, qMax(0, textArea.width() - undoWidth));
    painter.setFont(leadFont);
    painter.setPen(words);
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, shownLead);
    const int leadWidth = QFontMetrics(leadFont).horizontalAdvance(shownLead);
    painter.setFont(undoFont);
    painter.setPen(ThemeRecolour::ink(this, ThemePalette::light().toastAction.ink));
    painter.drawText(textArea.adjusted(leadWidth, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, undoWord);
}

UndoToasts::UndoToasts(FinishUndo *undo, QWidget *host)
    : QWidget(host)
    , m_undo(undo)
{
    setObjectName(QStringLiteral("undoToasts"));
    setAttribute(Qt::WA_TranslucentBackground);
    host->installEventFilter(this);
    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, &UndoToasts::refresh);
    if (undo) {
        connect(undo, &FinishUndo::kept, this, &UndoToasts::add);
        connect(undo, &FinishUndo::ended, this, [this](quint64 id) { remove(id); });
        // Too late to take it back: the board stays as the back office has it.
        connect(undo, &FinishUndo::alreadySent, this, [this](quint64, const QString &kotId) {
            CustomToast::showFailedCustomToast(parentWidget(), alreadySentText(kotId));
        });
        // Connecting doesn't replay earlier signals, so finishes already kept get their toasts
        // here. Their order in finishes() becomes the order of m_toasts.
        for (const FinishUndo::Finish &finish : undo->finishes())
            add(finish.id);
    }
    layoutInHost();
}

QString UndoToasts::alreadySentText(const QString &kotId)
{
    return tr("%1 was already sent").arg(kotId.isEmpty() ? tr("The ticket") : kotId);
}

QList<FinishToast *> UndoToasts::toasts() const
{
    QList<FinishToast *> newestFirst(m_toasts.crbegin(), m_toasts.crend());
    return newestFirst;
}

// m_undo is used unchecked because both callers have a live FinishUndo: its own kept signal and
// the constructor's null check.
void UndoToasts::add(quint64 id)
{
    const FinishUndo::Finish *finish = m_undo->find(id);
    m_toasts.append(new FinishToast(m_undo, id, finish ? finish->kotId : QString(), this));
    if (!m_tick.isActive())
        m_tick.start();
    layoutInHost();
}

void UndoToasts::remove(quint64 id)
{
    for (qsizetype index = 0; index < m_toasts.size(); ++index) {
        if (m_toasts.at(index)->finishId() == id) {
            FinishToast *toast = m_toasts.takeAt(index);
            // Hidden at once but deleted later, because this can run inside the toast's own
            // clicked signal if undo() emits ended directly.
            toast->hide();
            toast->deleteLater();
            break;
        }
    }
    if (m_toasts.isEmpty())
        m_tick.stop();
    layoutInHost();
}

void UndoToasts::refresh()
{
    for (FinishToast *toast : std::as_const(m_toasts)) {
        if (toast->isVisible())
            toast->update();
    }
}

void UndoToasts::layoutInHost()
{
    const QWidget *host = parentWidget();
    const int width = qMax(0, qMin(maxWidth, host->width() - 2 * margin));
    const int step = FinishToast::toastHeight + spacing;
    const int room = qMax(FinishToast::toastHeight, host->height() - headerRoom - margin);
    // A stack of n toasts needs n * step - spacing pixels, hence the extra spacing before
    // dividing. For a host 600 high, room is 600 - 140 - 16 = 444 and (444 + 8) / 60 gives 7
    // toasts, 412 pixels high. However low the host is, one toast still counts as fitting.
    const int fit = qMax(1, (room + spacing) / step);
    const int shown = int(qMin<qsizetype>(fit, m_toasts.size()));
    const int height = shown > 0 ? shown * step - spacing : 0;
    setGeometry(host->width() - margin - width, host->height() - margin - height, width, height);
    // Newest at the top; the oldest beyond what fits are left out.
    const QList<FinishToast *> order = toasts();
    for (int index = 0; index < order.size(); ++index) {
        FinishToast *toast = order.at(index);
        toast->setVisible(index < shown);
        toast->setGeometry(0, index * step, width, FinishToast::toastHeight);
    }
    setVisible(shown > 0);
    raise();
}

// The layout is queued because ChildAdded arrives while the new child may still be under
// construction; by the time the queued call runs, raise() can put the toasts above it.
bool UndoToasts::eventFilter(QObject *watched, QEvent *event)
{
    // A new board is added above everything: the toasts go back on top.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        QMetaObject::invokeMethod(this, &UndoToasts::layoutInHost, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}
