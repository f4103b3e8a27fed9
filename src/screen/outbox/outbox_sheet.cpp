// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/outbox/outbox_sheet.h"

#include "custom_widgets/theme_recolour.h"
#include "settings/key_bindings.h"
#include "settings/kitchen_settings.h"

#include "custom_widgets/app_utils.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/submit_button.h"
#include "screen/outbox/outbox_badge.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds a panel that lists the outbox's waiting changes in a table, with a button to send them
// now and, on stuck changes, buttons to try again or discard. Everything shown comes from
// refresh(), which reads the entries anew, rewrites the title, rows and "more" line, and starts
// the single-shot m_refresh timer for the next round while entries remain. The outbox's changed
// signal brings that round forward, and a theme change calls refresh() directly. The buttons act
// on the outbox and leave the table alone until a refresh. The constructor has to create the
// widgets before its first refresh().
const char *const kColumns[]{
    // The order must match the cells that refresh() puts in a row, and the array's length is the
    // table's column count. The closing nullptr is the actions column, which gets an empty
    // heading.
    QT_TRANSLATE_NOOP("OutboxSheet", "Ticket"),   QT_TRANSLATE_NOOP("OutboxSheet", "Change"),
    QT_TRANSLATE_NOOP("OutboxSheet", "Attempts"), QT_TRANSLATE_NOOP("OutboxSheet", "Last error"),
    QT_TRANSLATE_NOOP("OutboxSheet", "Age"),      nullptr};
// The change a row's actions are for.
const char *const kChangeIdProperty = "changeId";
constexpr int kFollowMs = 250;
constexpr int kAgeMs = 1000;

} // namespace

OutboxSheet::OutboxSheet(Outbox *outbox, const KitchenSettings &kitchen, QWidget *parent)
    : QWidget(parent)
    , m_outbox(outbox)
    , m_kitchen(kitchen)
{
    setObjectName(QStringLiteral("outboxSheet"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumWidth(960);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(0);
    layout->addWidget(title());
    layout->addWidget(verticalBox(14));
    layout->addWidget(changeTable());
    layout->addWidget(moreLine());
    layout->addWidget(verticalBox(18));
    layout->addWidget(sendNow(), 0, Qt::AlignRight);

    m_refresh.setSingleShot(true);
    connect(&m_refresh, &QTimer::timeout, this, &OutboxSheet::refresh);
    if (outbox) {
        connect(outbox, &Outbox::changed, this, [this] {
            // The next refresh is moved forward to 250 ms from now but never pushed back: with 900
            // ms left the timer restarts, with 100 ms left it is left alone. A burst of signals
            // thus costs one refresh, and a steady stream can't postpone it for ever.
            if (!m_refresh.isActive() || m_refresh.remainingTime() > kFollowMs)
                m_refresh.start(kFollowMs);
        });
    }
    refresh();
}

QString OutboxSheet::ageText(qint64 milliseconds)
{
    // A negative age, as after the clock was set back, counts as 0. Units are cut, not rounded:
    // 59,999 ms gives "59 s", 60,000 gives "1 min" and 3,900,000 gives "1 h 05 min".
    const qint64 seconds = qMax<qint64>(0, milliseconds / 1000);
    if (seconds < 60)
        return tr("%1 s", "seconds").arg(seconds);
    if (seconds < 3600)
        return tr("%1 min", "minutes").arg(seconds / 60);
    return tr("%1 h %2 min", "hours and minutes")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QLabel *OutboxSheet::title()
{
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("outboxSheetTitle"));
    m_title->setTextFormat(Qt::PlainText);
    normalTextStyle({.fontSize = 20, .fontWeight = 600}).applyTo(m_title);
    return m_title;
}

QTableWidget *OutboxSheet::changeTable()
{
    m_table = new QTableWidget(0, int(std::size(kColumns)));
    m_table->setObjectName(QStringLiteral("outboxTable"));
    m_table->setAccessibleName(tr("Changes waiting"));
    QStringList columns;
    for (const char *column : kColumns)
        columns.append(column ? tr(column) : QString());
    m_table->setHorizontalHeaderLabels(columns);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->setFont(normalTextStyle().font());
    m_table->horizontalHeader()->setFont(normalTextStyle({.fontWeight = 600}).font());
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call above, which sets the mode of every column. Column 3, the last error,
    // then takes the width the others leave; with word wrap off, a long error doesn't make its row
    // higher.
    m_table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_table->setMinimumHeight(240);
    m_table->setMaximumHeight(420);
    return m_table;
}

QLabel *OutboxSheet::moreLine()
{
    m_more = new QLabel;
    m_more->setObjectName(QStringLiteral("outboxMore"));
    m_more->setTextFormat(Qt::PlainText);
    normalTextStyle({.color = AppColors::iconGrey}).applyTo(m_more);
    return m_more;
}

SubmitButton *OutboxSheet::sendNow()
{
    m_sendNow = submitButton(8, AppColors::primaryColor,
                             [this] {
                                 if (m_outbox)
                                     m_outbox->sendNow();
                             },
                             tr("Send now"),
                             {.borderColor = std::nullopt,
                              .textStyle = normalTextStyle({.color = AppColors::white, .fontWeight = 600}),
                              .width = 160});
    m_sendNow->setObjectName(QStringLiteral("sendNowButton"));
    m_sendNow->setAccessibleName(tr("Send now"));
    m_sendNow->setCursor(Qt::PointingHandCursor);
    return m_sendNow;
}

void OutboxSheet::refresh()
{
    const QList<Outbox::Entry> entries = m_outbox ? m_outbox->entries() : QList<Outbox::Entry>();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_title->setText(entries.isEmpty() ? tr("Every change has reached the back office")
                                       : OutboxBadge::caption(entries.size()));
    const int rows = int(qMin<qsizetype>(entries.size(), maxRows));
    // Rows past the new count are dropped with their items; the remaining ones are reused and
    // overwritten below.
    m_table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const Outbox::Entry &entry = entries.at(row);
        const OutboxRecord &record = entry.record;
        // After 3 attempts, a stuck change with 11,500 ms to its retry reads "3, stuck, next in 12
        // s": the 999 added below rounds the wait up. While a change is being sent, no next time
        // is given.
        QString attempts = QString::number(record.attempts);
        if (entry.stuck)
            attempts += tr(", stuck");
        if (entry.sending)
            attempts += tr(", sending");
        else if (entry.retryInMs > 0)
            attempts += tr(", next in %1").arg(ageText(entry.retryInMs + 999));
        if (entry.unsaved)
            attempts += tr(", not saved");
        // The last cell is empty: the actions of a stuck change sit over it.
        const QStringList cells{record.kotId,     Outbox::describe(record),       attempts,
                                record.lastError, ageText(now - record.madeAtMs), QString()};
        const ThemePalette palette = ThemeRecolour::paletteOf(this);
        const QColor ink = entry.stuck || entry.unsaved ? palette.pageDanger.ink : palette.page.ink;
        for (int column = 0; column < cells.size(); ++column) {
            QTableWidgetItem *item = m_table->item(row, column);
            // An item is created once for each cell and belongs to the table from then on; later
            // refreshes, about one a second, only change its text and colour.
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(row, column, item);
            }
            item->setText(cells.at(column));
            item->setForeground(ink);
        }
        placeActions(row, entry.stuck ? &entry : nullptr);
    }
    m_more->setVisible(entries.size() > rows);
    m_more->setText(tr("… and %1 more").arg(entries.size() - rows));
    // Ages move on by themselves.
    if (!entries.isEmpty())
        m_refresh.start(kAgeMs);
}

// A row stands for a position, not for a change: when an entry leaves the list, those after it
// move up, and the buttons in a row may belong to another change. The id kept as a property on the
// actions widget tells whether they still match.
void OutboxSheet::placeActions(int row, const Outbox::Entry *stuck)
{
    QWidget *shown = m_table->cellWidget(row, actionsColumn);
    if (!stuck) {
        if (shown)
            m_table->removeCellWidget(row, actionsColumn);
        return;
    }
    // Matching buttons stay as they are. Replacing them at each refresh could remove one between
    // press and release, and the tap would be lost.
    if (shown && shown->property(kChangeIdProperty).toULongLong() == stuck->id)
        return;
    // The buttons are tapped long after this call, when the entry behind the pointer is gone, so
    // their handlers hold copies of the id and the description.
    const quint64 id = stuck->id;
    const QString what = QStringLiteral("%1 %2").arg(stuck->record.kotId, Outbox::describe(stuck->record));
    auto *actions = new QWidget;
    actions->setProperty(kChangeIdProperty, id);
    auto *layout = new QHBoxLayout(actions);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(8);
    const auto button = [](const QString &label, const QColor &fill, const QColor &ink, std::function<void()> act) {
        SubmitButton *made =
            submitButton(6, fill, std::move(act), label,
                         {.borderColor = std::nullopt,
                          .height = 30,
                          .textStyle = normalTextStyle({.color = ink, .fontSize = 13, .fontWeight = 600}),
                          .width = 96});
        made->setCursor(Qt::PointingHandCursor);
        return made;
    };
    SubmitButton *tryAgain = button(tr("Try again"), AppColors::primaryColor, AppColors::white, [this, id] {
        if (m_outbox)
            m_outbox->retry(id);
    });
    tryAgain->setObjectName(QStringLiteral("tryAgainButton"));
    tryAgain->setAccessibleName(tr("Try again: %1").arg(what));
    SubmitButton *discard =
        button(tr("Discard"), AppColors::red, AppColors::white, [this, id, what] { askToDiscard(id, what); });
    discard->setObjectName(QStringLiteral("discardButton"));
    discard->setAccessibleName(tr("Discard: %1").arg(what));
    layout->addWidget(tryAgain);
    layout->addWidget(discard);
    // The table takes ownership of the widget, which replaces one left in this cell by another
    // change.
    m_table->setCellWidget(row, actionsColumn, actions);
    // The row grows if the buttons need more height and is not made lower again here.
    m_table->setRowHeight(row, qMax(m_table->rowHeight(row), actions->sizeHint().height()));
}

void OutboxSheet::askToDiscard(quint64 id, const QString &what)
{
    // The back office never gets a discarded change: a kitchen must mean it.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // The keys as the file says now, without repeating what is wrong with them.
    auto *dialog = new ConfirmDialog(KeyBindings(m_kitchen.filePath(), false),
                                     tr("Discard %1?\nThe back office will never get it.").arg(what),
                                     [outbox = m_outbox, id, shown] {
                                         // The handler has to close the dialog it is itself passed
                                         // to, and is created before that dialog exists. It
                                         // therefore shares a QPointer that is filled in after
                                         // construction and reads null if the dialog has been
                                         // destroyed.
                                         if (*shown)
                                             AppUtils::goBack(*shown);
                                         // The handler carries its own copy of m_outbox and
                                         // doesn't capture the sheet, so it doesn't depend on the
                                         // sheet still being there when the answer comes.
                                         if (outbox)
                                             outbox->discard(id);
                                     });
    dialog->setObjectName(QStringLiteral("discardDialog"));
    *shown = dialog;
    AppUtils::showDialogueBox(this, dialog);
}

// Null when the row has no actions widget, as for a change that isn't stuck. The lookup goes by
// object name, so the name must stay the same as in placeActions.
SubmitButton *OutboxSheet::tryAgainButton(int row) const
{
    QWidget *actions = m_table->cellWidget(row, actionsColumn);
    return actions ? actions->findChild<SubmitButton *>(QStringLiteral("tryAgainButton")) : nullptr;
}

SubmitButton *OutboxSheet::discardButton(int row) const
{
    QWidget *actions = m_table->cellWidget(row, actionsColumn);
    return actions ? actions->findChild<SubmitButton *>(QStringLiteral("discardButton")) : nullptr;
}

bool OutboxSheet::event(QEvent *event)
{
    // The rows' words are data, not the table's palette: they take the new theme's
    // colours when the sheet does, not at the next refresh.
    if (event->type() == ThemeRecolour::changedEvent())
        refresh();
    // The event is passed on in either case, so QWidget's own handling still runs.
    return QWidget::event(event);
}

void OutboxSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    // The shape reaches 16 pixels below the widget, as much as the corner radius, so the lower
    // corners fall outside it: the panel is rounded at the top and straight at the bottom edge.
    panel.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 16, 16);
    painter.fillPath(panel, ThemeRecolour::fill(this, AppColors::white));
}
