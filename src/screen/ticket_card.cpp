// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ticket_card.h"

#include "constants/app_colors.h"
#include "custom_widgets/cancel_mark.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/elided_label.h"
#include "model/order_list.h"
#include "screen/status_choices.h"
#include "screen/timer_strip.h"
#include "utils/app_utils.h"
#include "utils/date_utility.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <limits>

namespace {

constexpr qreal kCardRadius = 19.2;
// Room kept for the shadow at the left, right and bottom of the frame. The painting and the body's
// layout margins both use it, so a change here moves the outline and the contents together.
constexpr int kShadow = 4;
constexpr int kSectionPadding = 8;
// Used as the line limit when the look does not cut section names short, so one label class serves
// both cases.
constexpr int kUnlimitedLines = 10000;
const QString kAbsent = QStringLiteral("--");

TextStyle plain() { return normalTextStyle(); }
TextStyle bold(const QColor &color = AppColors::black) { return normalTextStyle({.color = color, .fontWeight = 700}); }

// Sets no font or palette, so the text takes its look from the parent widget. Use the overload
// below only where a label must differ from its surroundings.
QLabel *label(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

QLabel *label(const QString &text, const TextStyle &style, const QString &name)
{
    QLabel *styled = label(text, name);
    style.applyTo(styled);
    return styled;
}

// The card's outline; the live card also gets a white fill and a soft shadow.
class CardFrame : public QWidget
{
public:
    explicit CardFrame(bool filled) : m_filled(filled)
    {
        setObjectName(QStringLiteral("cardBody"));
        setContentsMargins(kShadow, 0, kShadow, kShadow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixel puts the middle of the 1 px pen on a pixel centre, which keeps straight
        // edges sharp. A widget 200 px wide gets an outline from x = 4.5 to x = 195.5.
        const QRectF card = QRectF(rect()).adjusted(kShadow + 0.5, 0.5, -kShadow - 0.5, -kShadow - 0.5);
        if (m_filled) {
            // A few widening translucent outlines read as a soft shadow at a fraction
            // of a blur effect's cost, which matters with hundreds of cards.
            painter.setPen(Qt::NoPen);
            // Drawn from the widest layer inwards. Step 4 grows the card by 3 px at each side and
            // 4 px at the bottom, and step 1 by 0 and 1, so the overlapping layers are darkest
            // next to the card. The widest one still ends inside the widget, because the frame
            // keeps kShadow px free there.
            for (int step = kShadow; step >= 1; --step) {
                painter.setBrush(QColor(0, 0, 0, 14));
                painter.drawRoundedRect(card.adjusted(-step + 1, step / 2.0, step - 1, step), kCardRadius, kCardRadius);
            }
            // The white fill is drawn after the shadow and covers the part of it that lies under
            // the card.
            painter.setBrush(AppColors::white);
        } else {
            painter.setBrush(Qt::NoBrush);
        }
        painter.setPen(QPen(AppColors::black, 1));
        painter.drawRoundedRect(card, kCardRadius, kCardRadius);
    }

private:
    bool m_filled;
};

// The coloured strip with rounded top corners at the head of the card body.
class TitleStrip : public QWidget
{
public:
    explicit TitleStrip(const QColor &fill) : m_fill(fill) { setObjectName(QStringLiteral("kotTitle")); }
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = rect();
        const qreal radius = AppUtils::circularBorder();
        QPainterPath path;
        // The two shapes added below overlap. The default odd-even rule would leave that overlap
        // as a hole, while the winding rule joins them.
        path.setFillRule(Qt::WindingFill);
        path.addRoundedRect(area, radius, radius);
        // Starts one radius below the top and runs to the bottom edge, so it squares off the two
        // lower rounded corners and leaves the upper ones alone.
        path.addRect(area.adjusted(0, radius, 0, 0));
        painter.fillPath(path.simplified(), m_fill);
    }

private:
    QColor m_fill;
};

// The match is exact and case-sensitive; an empty or unknown status gets the primary colour. With
// three possible results, selectorLook() keeps at most three hidden drop-downs.
QColor selectorColor(const QString &status)
{
    if (status == QLatin1String("Ready"))
        return AppColors::lightGreen;
    if (status == QLatin1String("Pending"))
        return AppColors::red;
    return AppColors::primaryColor;
}

// The colour is written by name(), which gives #rrggbb without alpha. The single arg() call fills
// both places marked %1, so the closed box and its list share the colour.
QString selectorSheet(const QColor &fill)
{
    return QStringLiteral("QComboBox { background: %1; color: white; border: none;"
                          " border-radius: 4px; padding: 2px 8px; }"
                          " QComboBox QAbstractItemView { background: %1; color: white;"
                          " selection-background-color: rgba(0,0,0,40); }")
        .arg(fill.name());
}

// A drop-down styled by the sheet above, as every selector once was.
QComboBox *sheetStyledSelector(const QColor &fill)
{
    auto *selector = new QComboBox;
    bold(AppColors::white).applyTo(selector);
    selector->setStyleSheet(selectorSheet(fill));
    // A widget is normally polished when first shown, and the shared looks and the size probes
    // stay hidden. Without this call their palette, font and size hints could be read before the
    // sheet had taken effect.
    selector->ensurePolished();
    return selector;
}

// One hidden, sheet-styled drop-down per fill colour, kept for the whole run (never
// deleted: it would outlive the application object otherwise). Closed selectors are
// drawn through it.
QComboBox *selectorLook(const QColor &fill)
{
    static auto *looks = new QHash<QRgb, QComboBox *>;
    // The first request for a colour inserts a null pointer, and the reference lets the new
    // drop-down be stored in that slot. Nothing may insert into the hash while the reference is in
    // use, since growth would invalidate it.
    QComboBox *&look = (*looks)[fill.rgba()];
    if (!look)
        look = sheetStyledSelector(fill);
    return look;
}

// The size a sheet-styled selector with these entries asks for, measured once per
// kind of entry list.
std::pair<QSize, QSize> selectorSizes(const QStringList &choices, const QString &status)
{
    static auto *sizes = new QHash<QString, std::pair<QSize, QSize>>;
    // The two separator characters keep different inputs apart: choices "A", "B" with status "C"
    // do not give the same key as choices "A" with status "B" and so on. The status is part of the
    // key because, as placeholder text, it can affect the width.
    const QString key = choices.join(QChar(0x1f)) + QChar(0x1e) + status;
    const auto known = sizes->constFind(key);
    if (known != sizes->constEnd())
        return *known;
    // Any fill will do for measuring, since the sheets differ in colour alone. The probe is
    // deleted on return and just the two sizes are kept.
    const std::unique_ptr<QComboBox> probe(sheetStyledSelector(AppColors::primaryColor));
    probe->addItems(choices);
    probe->setPlaceholderText(status);
    probe->setCurrentIndex(int(choices.indexOf(status)));
    return *sizes->insert(key, {probe->sizeHint(), probe->minimumSizeHint()});
}

// The entries of every selector with the same choices: a model of its own would cost
// each selector an item model and its items. Kept for the whole run, like the looks.
QAbstractItemModel *choicesModel(const QStringList &choices)
{
    static auto *models = new QHash<QString, QStandardItemModel *>;
    // The model has no parent, and QComboBox::setModel() does not take ownership, so deleting a
    // selector leaves the model for the others. Editing entries through one selector would change
    // them in all selectors that share the list.
    QStandardItemModel *&model = (*models)[choices.join(QChar(0x1f))];
    if (!model) {
        model = new QStandardItemModel;
        for (const QString &choice : choices)
            model->appendRow(new QStandardItem(choice));
    }
    return model;
}

// An item's status drop-down. Its look comes from a style sheet, but a sheet of its
// own makes every selector carry a style object, parsed rules and a popup built up
// front: about a hundred kilobytes each, with hundreds of selectors on a busy board.
// So a closed selector is drawn through the shared look of its colour and takes the
// sheet (and builds its popup) only when first opened; it looks the same either way.
//
// The wheel scrolls the board instead of changing the status under the pointer by
// accident.
class StatusSelector : public QComboBox
{
public:
    StatusSelector(const QString &status, const QStringList &choices)
        : m_fill(selectorColor(status))
    {
        setModel(choicesModel(choices));
        // A status outside the choices shows as the current text; the list stays the usual one.
        setPlaceholderText(status);
        // Must come after setModel(), which selects the first entry by itself. A status that is
        // not among the choices gives -1, which clears that selection and lets the placeholder
        // show.
        setCurrentIndex(int(choices.indexOf(status)));
        // The selector has no sheet yet, so measuring itself would give the size of an unstyled
        // drop-down. The stored sizes make the layout reserve the room that the styled one needs.
        std::tie(m_sizeHint, m_minimumSizeHint) = selectorSizes(choices, status);
    }

    QSize sizeHint() const override { return hasOwnSheet() ? QComboBox::sizeHint() : m_sizeHint; }
    QSize minimumSizeHint() const override
    {
        return hasOwnSheet() ? QComboBox::minimumSizeHint() : m_minimumSizeHint;
    }

    void showPopup() override
    {
        // Runs on the first opening only. From then on hasOwnSheet() is true, and the size hints
        // and painting switch to the base class together. The sheet has to be set before the base
        // call so that the popup is built with it.
        if (!hasOwnSheet()) {
            bold(AppColors::white).applyTo(this);
            setStyleSheet(selectorSheet(m_fill));
        }
        QComboBox::showPopup();
    }

protected:
    // An ignored wheel event is passed on to the parent widget, which is how it gets from the
    // selector to whatever scrolls.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }

    void paintEvent(QPaintEvent *event) override
    {
        if (hasOwnSheet())
            return QComboBox::paintEvent(event);
        // What QComboBox::paintEvent does, with the shared look's style, rules and font.
        QComboBox *look = selectorLook(m_fill);
        QStyleOptionComboBox option;
        // Fills in this selector's own rectangle, state and current text. The palette and font
        // metrics are replaced afterwards, because this call sets them from the unstyled selector.
        initStyleOption(&option);
        option.palette = look->palette();
        option.fontMetrics = look->fontMetrics();
        QPainter painter(this);
        painter.setFont(look->font());
        painter.setPen(option.palette.color(QPalette::Text));
        // The look is also passed as the widget being drawn, because a style sheet style finds its
        // rules through that argument. Passing this selector would draw it without the sheet's
        // background and padding.
        look->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, look);
        // With index -1 the option's current text is empty, so the status has to be put in by hand
        // before the label is drawn.
        if (currentIndex() < 0 && !placeholderText().isEmpty()) {
            option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
            option.currentText = placeholderText();
        }
        look->style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, look);
    }

private:
    // styleSheet() returns the sheet set on this widget itself, so a sheet on a parent or on the
    // application does not count as its own.
    bool hasOwnSheet() const { return !styleSheet().isEmpty(); }

    // Chosen from the status at construction. Picking another entry does not recolour this
    // selector; a newly built one gets the new colour.
    QColor m_fill;
    QSize m_sizeHint;
    QSize m_minimumSizeHint;
};

// A whole count, or nothing when the text is not one.
std::optional<qint64> wholeNumber(const std::optional<QString> &text)
{
    bool ok = false;
    // A missing text counts as 0, but a present text that is not a whole number gives nothing: "3"
    // gives 3, while "2.5" and an empty text fail to convert.
    const qint64 value = text.value_or(QStringLiteral("0")).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

TicketCard::TicketCard(std::shared_ptr<OrderList> ticket, const CardLook &look, const CategoryFilter &filter,
                       QWidget *parent)
    : QWidget(parent), m_ticket(std::move(ticket)), m_look(look), m_filter(filter)
{
    setObjectName(QStringLiteral("ticketCard"));
    auto *tile = new QVBoxLayout(this);
    tile->setContentsMargins(0, 0, 0, 0);
    tile->setSpacing(0);
    // Creates the strip and sets m_timerStrip, which bind() uses without a null check. It is added
    // before the body so that it sits on top.
    tile->addWidget(timerContainer(), 0, Qt::AlignHCenter);
    m_fingerprint = fingerprint(*m_ticket);
    buildBody();
}

TicketCard::~TicketCard() = default;

QString TicketCard::ticketKey(const OrderList &ticket)
{
    // The separator keeps the two ids apart: "1" and "23" must not give the same key as "12" and
    // "3". A missing id and an empty one count as equal here.
    return ticket.kotId.value_or(QString()) + QChar(0x1f) + ticket.orderId.value_or(QString());
}

void TicketCard::prepare(const CardLook &look, OrderList &ticket)
{
    // A finished ticket stays finished while it waits to leave the board: its items
    // may still read "Ready" when it is first drawn as "Finish".
    if (!look.readyMakesComplete || !ticket.sectionData || ticket.localKotStatus == QLatin1String("Finish"))
        return;
    // One ready item in any section is enough, and the search stops there. The category filter
    // plays no part, so an item that this board hides can still move the ticket. The status is
    // written to the shared record itself.
    for (const SectionData &section : *ticket.sectionData) {
        for (const ItemList &item : section.itemList.value_or(QList<ItemList>())) {
            if (item.itemStatus == QStringLiteral("Ready")) {
                ticket.localKotStatus = QStringLiteral("Complete");
                return;
            }
        }
    }
}

QString TicketCard::fingerprint(const OrderList &ticket)
{
    QString text;
    // Each value follows a separator, and a missing value is written as a character of its own. A
    // missing table number therefore differs from an empty one, and text moving from one field to
    // the next changes the result.
    const auto add = [&text](const std::optional<QString> &value) {
        text += QChar(0x1f);
        text += value ? *value : QString(QChar(0x1e));
    };
    add(ticket.orderId);
    add(ticket.orderType);
    add(ticket.tableNo);
    add(ticket.kotId);
    add(ticket.posUserName);
    add(ticket.kotStartTime);
    add(ticket.kotEndTime);
    add(ticket.categoryIds);
    add(ticket.localKotStatus);
    if (!ticket.sectionData)
        return text;
    for (const SectionData &section : *ticket.sectionData) {
        // Marks the start of a section, as the character further down marks the start of an item,
        // so an item moving between sections changes the text. A section with no item list and one
        // with an empty list read the same, which is right because they draw the same.
        text += QChar(0x1d);
        add(section.sectionName);
        add(section.sectionCategoryIds);
        if (!section.itemList)
            continue;
        for (const ItemList &item : *section.itemList) {
            text += QChar(0x1c);
            // A field newly shown on the card must be added to this list or to those above, or a
            // change in it would go unnoticed when fingerprints are compared. The elapsed seconds
            // are left out on purpose of this comparison: the timer strip updates them on the
            // record and repaints itself.
            for (const auto *field : {&item.categoryId, &item.itemName, &item.quantity, &item.cancelQuantity,
                                      &item.weight, &item.unit, &item.itemStatus, &item.choiceDetails,
                                      &item.customizationDetails})
                add(*field);
        }
    }
    return text;
}

// Leaves the widgets of the body alone. The selector and button handlers read m_ticket when they
// fire, so they send the new record without being reconnected, and their section and item indexes
// still fit because the content is the same.
void TicketCard::bind(std::shared_ptr<OrderList> ticket, const QString &fingerprint)
{
    m_ticket = std::move(ticket);
    m_fingerprint = fingerprint;
    m_timerStrip->bind(m_ticket);
}

void TicketCard::rebuild(std::shared_ptr<OrderList> ticket, const QString &fingerprint)
{
    // Has to come first, since buildBody() reads everything it draws from m_ticket.
    bind(std::move(ticket), fingerprint);
    buildBody();
}

void TicketCard::restyle(const CardLook &look, const CategoryFilter &filter)
{
    // Compared before m_look is overwritten. The strip takes its timer mode at construction, so
    // another mode needs a new strip, while other changes of look affect just the body.
    const bool timerChanged = look.timer != m_look.timer;
    m_look = look;
    m_filter = filter;
    if (timerChanged) {
        // Deleting the widget also takes it out of the layout. timerContainer() sets the pointer
        // again at once, and position 0 keeps the new strip above the body.
        delete m_timerStrip;
        static_cast<QBoxLayout *>(layout())->insertWidget(0, timerContainer(), 0, Qt::AlignHCenter);
    }
    buildBody();
}

void TicketCard::buildBody()
{
    // Deletes the old body with all its child widgets at once; on the first build the pointer is
    // null and nothing happens. Because the deletion is immediate, controls inside the body must
    // not trigger a rebuild directly from their own signals.
    delete m_body;
    auto *frame = new CardFrame(m_look.filledBody);
    // The card's plain text look, set once here and inherited by the labels that use
    // it: a font and palette of their own would cost each label a copy of both.
    plain().applyTo(frame);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(kShadow + 1, 0, kShadow + 1, kShadow + 8);
    column->setSpacing(0);
    column->addWidget(kotTitle());
    column->addWidget(kotHeading());
    column->addWidget(horizontalDivider(std::numeric_limits<qreal>::infinity()));
    // A ticket without a section list shows its strips, heading and button alone.
    if (m_ticket->sectionData) {
        // The index is the section's place in the record, counted whether or not the filter hides
        // its tab. It travels down to the status selector, so the signal can point back into the
        // same record.
        for (int index = 0; index < m_ticket->sectionData->size(); ++index)
            column->addWidget(kotInfo(m_ticket->sectionData->at(index), index));
    }
    column->addSpacing(8);
    column->addWidget(ticketButton(), 0, Qt::AlignHCenter);
    m_body = frame;
    static_cast<QBoxLayout *>(layout())->addWidget(frame);
}

QWidget *TicketCard::timerContainer()
{
    // Used by the constructor and by restyle(), which each place the strip in the layout
    // themselves.
    m_timerStrip = new TimerStrip(m_ticket, m_look.timer);
    return m_timerStrip;
}

QWidget *TicketCard::kotTitle()
{
    const OrderList &ticket = *m_ticket;
    auto *strip = new TitleStrip(m_look.titleFill);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 8, 6, 8);
    row->setSpacing(4);
    // The strip's labels inherit their white text from it.
    normalTextStyle({.color = AppColors::white}).applyTo(strip);
    // Equal stretch gives the three cells equal shares of the width, while the dividers between
    // them keep their own.
    const auto cell = [&](QWidget *content) {
        row->addWidget(content, 1);
    };
    const auto wrapped = [](QLabel *label) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        return label;
    };

    auto *order = new QWidget;
    auto *orderLines = new QVBoxLayout(order);
    orderLines->setContentsMargins(0, 0, 0, 0);
    orderLines->setSpacing(0);
    orderLines->addWidget(
        wrapped(label(QStringLiteral("#") + ticket.orderId.value_or(kAbsent), QStringLiteral("orderNumber"))));
    // Letter case is ignored: "Dine In" with table "5" shows "Table: 5", while "Takeaway" shows as
    // it is and a missing type shows "--".
    const bool dineIn = ticket.orderType.value_or(QString()).toLower() == QLatin1String("dine in");
    const QString typeText = dineIn ? QStringLiteral("Table: ") + ticket.tableNo.value_or(QString())
                                    : ticket.orderType.value_or(kAbsent);
    orderLines->addWidget(wrapped(label(typeText, bold(AppColors::white), QStringLiteral("orderTypeText"))));
    cell(order);
    row->addWidget(verticalDivider({.color = AppColors::white}), 0, Qt::AlignVCenter);
    cell(wrapped(label(QStringLiteral("KOT - ") + ticket.kotId.value_or(QString()), QStringLiteral("kotNumber"))));
    row->addWidget(verticalDivider({.color = AppColors::white}), 0, Qt::AlignVCenter);
    cell(wrapped(label(ticket.posUserName.value_or(kAbsent), QStringLiteral("posUserName"))));
    return strip;
}

QWidget *TicketCard::kotHeading()
{
    auto *heading = new QWidget;
    heading->setObjectName(QStringLiteral("kotHeading"));
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(kSectionPadding, 6, kSectionPadding, 6);
    row->addWidget(label(QStringLiteral("Qty"), QStringLiteral("headingQty")), 1);
    row->addWidget(label(QStringLiteral("Items"), QStringLiteral("headingItems")), 6);
    // A start time that can't be read shows no time.
    const QString time = DateUtility::getFormattedDate(
        DateUtility::readStartTime(m_ticket->kotStartTime.value_or(QString())), QStringLiteral("jm"));
    row->addWidget(label(time, QStringLiteral("headingTime")), 0, Qt::AlignRight);
    return heading;
}

QWidget *TicketCard::kotInfo(const SectionData &section, int sectionIndex)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("sectionBlock"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(kSectionPadding, 6, kSectionPadding, 0);
    column->setSpacing(4);
    // The tab and the items are filtered separately, so a section can lose its tab and still show
    // items.
    if (QWidget *tab = orderType(section))
        column->addWidget(tab, 0, Qt::AlignHCenter);
    if (!section.itemList)
        return block;
    const QList<ItemList> &items = *section.itemList;
    for (int index = 0; index < items.size(); ++index) {
        const ItemList &item = items.at(index);
        if (QWidget *row = orderCard(item, sectionIndex, index))
            column->addWidget(row);
        if (index + 1 < items.size())
            column->addWidget(itemDivider());
        const int lines = addDetailLines(column, item);
        // Closes the group of detail lines with a divider. An item that added no lines gets none,
        // which avoids two dividers in a row.
        if (lines > 0 && m_look.detailDividers == CardLook::DetailDividers::AfterGroup)
            column->addWidget(itemDivider());
    }
    return block;
}

int TicketCard::addDetailLines(QBoxLayout *block, const ItemList &item)
{
    // The caller asks for detail lines even when orderCard() returned no row, so the filter is
    // checked again here to keep a hidden item's details off the card.
    if (!m_filter.matchesItem(item.categoryId))
        return 0;
    int added = 0;
    for (const QString &piece : item.choiceDetails.value_or(QString()).split(QLatin1Char(','))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        // Keeps just the pieces with exactly one colon. "Size:Large,Extra,a:b:c" gives the single
        // line "Size: Large". An empty text splits into one empty piece, which is dropped here
        // too.
        if (parts.size() != 2)
            continue;
        block->addWidget(itemValue(parts.at(0) + QStringLiteral(": ") + parts.at(1)));
        ++added;
    }
    const bool dividerEach = m_look.detailDividers == CardLook::DetailDividers::AfterEachCustomisation;
    for (const QString &piece : item.customizationDetails.value_or(QString()).split(QLatin1Char(','))) {
        // Entries are separated by commas and, within a piece, by three asterisks: "No
        // onion***Extra cheese,Well done" gives three lines. Blank entries are skipped and not
        // counted.
        for (const QString &entry : piece.split(QStringLiteral("***"))) {
            if (entry.trimmed().isEmpty())
                continue;
            block->addWidget(itemValue(entry));
            if (dividerEach)
                block->addWidget(itemDivider());
            ++added;
        }
    }
    return added;
}

QWidget *TicketCard::orderType(const SectionData &section)
{
    if (!m_filter.matchesIds(section.sectionCategoryIds))
        return nullptr;
    const QString received = section.sectionName.value_or(kAbsent);
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("sectionTab"));
    // A plain child widget does not paint its palette's window colour unless this is set, so the
    // green would not show.
    tab->setAutoFillBackground(true);
    QPalette palette = tab->palette();
    palette.setColor(QPalette::Window, AppColors::green);
    tab->setPalette(palette);
    // Carries the whole name, since the label below may cut it off after two lines.
    tab->setToolTip(received);
    auto *box = new QVBoxLayout(tab);
    box->setContentsMargins(12, 4, 12, 4);
    auto *name = m_look.sectionNameElided
                     ? new ElidedLabel(received, 2, bold(AppColors::white))
                     : new ElidedLabel(received.trimmed(), kUnlimitedLines, bold(AppColors::white));
    name->setObjectName(QStringLiteral("sectionName"));
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    box->addWidget(name);
    return tab;
}

QWidget *TicketCard::orderCard(const ItemList &item, int sectionIndex, int itemIndex)
{
    if (!m_filter.matchesItem(item.categoryId))
        return nullptr;
    const auto ordered = wholeNumber(item.quantity);
    const auto cancelled = wholeNumber(item.cancelQuantity);
    // With quantity "5" and cancelled "2", the 5 gets the cancel mark and the row below shows 3
    // and "2 Cancelled". If either text is not a whole number, or the cancelled count is below 1,
    // the item is drawn as an ordinary one.
    const bool cancelledPart = m_look.showsCancelledPart && ordered && cancelled && *cancelled >= 1;

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("itemRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *first = new QHBoxLayout;
    first->addWidget(quantityText(item, cancelledPart), 1, Qt::AlignTop);
    const QString name = item.itemName.value_or(QString()) + QLatin1Char(' ') + item.weight.value_or(QString())
                         + QLatin1Char(' ') + item.unit.value_or(QString());
    auto *nameText = new ElidedLabel(name, 4, plain());
    nameText->setObjectName(QStringLiteral("itemName"));
    first->addWidget(nameText, 8);
    texts->addLayout(first);
    if (cancelledPart)
        texts->addWidget(cancelRow(*ordered - *cancelled, *cancelled));
    line->addLayout(texts, 1);
    line->addWidget(statusBox(item, sectionIndex, itemIndex), 0, Qt::AlignTop);
    return row;
}

QWidget *TicketCard::quantityText(const ItemList &item, bool cancelMark)
{
    auto *quantity = label(item.quantity.value_or(QString()), QStringLiteral("itemQuantity"));
    quantity->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room on the left for the stroke, which starts a little before the number.
    quantity->setContentsMargins(int(CancelMark::standPoint().x()), 0, 0, 0);
    if (cancelMark) {
        QWidget *mark = cancelContainer();
        // The mark belongs to the label and is in no layout, so it stays where it is moved and is
        // deleted together with the label.
        mark->setParent(quantity);
        mark->move(0, 0);
        mark->lower(); // drawn before the number
    }
    return quantity;
}

QWidget *TicketCard::cancelRow(qint64 remaining, qint64 cancelled)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("cancelRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *left = label(QStringLiteral(" ") + QString::number(remaining), QStringLiteral("cancelRemaining"));
    // The same inset as in quantityText(), and the same 1 to 8 stretch as the row above, line the
    // remaining count up under the original quantity.
    left->setContentsMargins(int(CancelMark::standPoint().x()), 0, 0, 0);
    line->addWidget(left, 1, Qt::AlignTop);
    auto *right = new ElidedLabel(QStringLiteral("  ") + QString::number(cancelled) + QStringLiteral(" Cancelled"), 4,
                                  bold(AppColors::red));
    right->setObjectName(QStringLiteral("cancelledQuantity"));
    line->addWidget(right, 8);
    return row;
}

QWidget *TicketCard::statusBox(const ItemList &item, int sectionIndex, int itemIndex)
{
    const QString status = item.itemStatus.value_or(QString());
    const bool cancelledItem = status == QLatin1String("Cancelled");
    // A cancelled item gets a fixed box even on a board with selectors, so its status can't be
    // changed from the card.
    if (m_look.statusBox == CardLook::StatusBox::Selector && !cancelledItem) {
        auto *selector = new StatusSelector(status, StatusChoices::forItem(status, m_ticket->orderType));
        selector->setObjectName(QStringLiteral("statusSelector"));
        selector->setAccessibleName(status);
        // Queued: the choice redraws this card, and the selector must not be deleted
        // while it is still delivering its own signal.
        connect(
            selector, &QComboBox::activated, selector,
            [this, selector, sectionIndex, itemIndex](int index) {
                // The selector is the connection's receiver, so if it is deleted before the queued
                // call runs, the call is dropped and the captured pointer is not used. The ticket
                // is read at that moment, which gives the record bound by then. The signal is
                // activated, which setting the index from code does not emit.
                Q_EMIT itemStatusChosen(m_ticket, sectionIndex, itemIndex, selector->itemText(index));
            },
            Qt::QueuedConnection);
        return selector;
    }
    // The live board's "Cancelled" box and the read-only boards' boxes.
    const QString text = m_look.statusBox == CardLook::StatusBox::Selector ? QStringLiteral("Cancelled")
                                                                          : m_look.boxTextFor(*m_ticket);
    // On boards without selectors the text comes from the look and the ticket, not from this
    // item's own status.
    auto *box = label(text, bold(m_look.boxTextColor), QStringLiteral("statusBox"));
    box->setAccessibleName(text);
    box->setAlignment(Qt::AlignCenter);
    box->setContentsMargins(8, 2, 8, 2);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, m_look.boxFill);
    box->setPalette(palette);
    return box;
}

QWidget *TicketCard::itemValue(const QString &text)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("detailLine"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label(QString(QChar(0x2022)), QStringLiteral("detailDot")), 0, Qt::AlignTop);
    // The pieces come from splitting at commas and keep the spaces around them, so they are
    // trimmed here for all callers.
    auto *value = new ElidedLabel(text.trimmed(), 4, plain());
    value->setObjectName(QStringLiteral("detailText"));
    row->addWidget(value, 1);
    return line;
}

QWidget *TicketCard::itemDivider()
{
    // Black at alpha 51 of 255 is 20 percent, fainter than the divider under the heading would be
    // in full black.
    QWidget *divider = horizontalDivider(std::numeric_limits<qreal>::infinity(), {.color = QColor(0, 0, 0, 51)});
    divider->setObjectName(QStringLiteral("itemDivider"));
    return divider;
}

QWidget *TicketCard::ticketButton()
{
    // A text set in the look wins; otherwise the button shows the ticket's local status, which
    // prepare() may have moved to "Complete".
    const QString text = m_look.buttonText.value_or(m_ticket->localKotStatus);
    std::function<void()> action;
    if (m_look.interactive)
        // Queued for the same reason as the selector: the tap rebuilds the button.
        action = [this] {
            // The card is the receiver here, not the button, so the call still arrives if the body
            // is rebuilt in between and is dropped only if the card itself is gone.
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT ticketButtonTapped(m_ticket); }, Qt::QueuedConnection);
        };
    // On a look that is not interactive the action is still empty at this point, so the button has
    // no way to emit ticketButtonTapped.
    SubmitButton *button = submitButton(8, m_look.buttonFill, action, text,
                                        {.borderColor = std::nullopt, .textStyle = bold(m_look.buttonTextColor)});
    button->setObjectName(QStringLiteral("ticketButton"));
    return button;
}
