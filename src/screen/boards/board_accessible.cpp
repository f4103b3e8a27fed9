// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/board_accessible.h"

#include "screen/boards/board_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace {

// Presents a painted board to assistive tools as a tree of three levels: the viewport as a list,
// its cards, and the controls and status boxes on each card. Cards and parts hold the ticket's key
// and look up the card number at each call, so they follow a ticket that moves in the list and
// turn invalid once it leaves. Children are made on demand, registered with QAccessible and
// deleted by the parent that keeps their ids. The view's cardsChanged signal drives the upkeep:
// the board drops the cards that left and lets the others compare fingerprints.
QString titleOf(const CardGeometry &card)
{
    QStringList parts;
    for (CardPart part : {CardPart::OrderNumber, CardPart::OrderTypeText, CardPart::KotNumber, CardPart::PosUserName}) {
        if (const CardRun *run = card.first(part))
            parts << run->text;
    }
    return parts.join(QStringLiteral(", "));
}

// Child indexes count just the runs of these kinds: on a card whose runs are a strip, a name, a
// selector and a button, the selector is child 0 and the button child 1.
bool isAccessiblePart(CardPart part)
{
    return part == CardPart::StatusSelector || part == CardPart::StatusBox || part == CardPart::TicketButton;
}

// A part of a card that the board names: a control or a status box.
class PartInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // `run` is an index into the card's geometry runs. It names the same part only while the
    // card's content stays as it is, which is why CardInterface::follow() drops the parts of a
    // changed card.
    PartInterface(BoardView *view, QString key, int run)
        : m_view(view)
        , m_key(std::move(key))
        , m_run(run)
    {
    }

    // The card is looked up first because geometry() goes through m_view unchecked: a view that is
    // gone gives card -1 and ends the test there.
    bool isValid() const override { return card() >= 0 && m_run < geometry()->runs.size(); }
    // A painted part has no QObject behind it, so its place in the tree comes from parent() alone
    // and its registration from CardInterface::part().
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    // Name and value are the same painted text: for a selector, the status it shows.
    QString text(QAccessible::Text type) const override
    {
        if (!isValid() || (type != QAccessible::Name && type != QAccessible::Value))
            return {};
        return run().text;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // runRect() is null for a card that is not placed yet. That must stay null: mapped to the
        // screen, it would turn into a position where nothing is painted.
        const QRect local = m_view->runRect(card(), run());
        return local.isNull() ? QRect() : QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        if (!isValid())
            return QAccessible::NoRole;
        switch (run().part) {
        case CardPart::StatusSelector: return QAccessible::ComboBox;
        case CardPart::TicketButton: return QAccessible::Button;
        default: return QAccessible::StaticText;
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect local = m_view->runRect(card(), run());
        state.invisible = local.isNull();
        // A null rectangle intersects nothing, so a part of a card not yet placed is offscreen as
        // well as invisible.
        state.offscreen = !m_view->viewport()->rect().intersects(local);
        // On a board that is not interactive the controls can still be read, but they take no
        // focus and offer no action.
        if (run().isControl() && m_view->model().look().interactive) {
            state.focusable = true;
            state.focused = m_view->hasFocus() && m_view->focusedControl() == std::pair(card(), m_run);
        }
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Status boxes hand out the action interface too; for them actionNames() is empty and
        // doAction() does nothing.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || !run().isControl() || !m_view->model().look().interactive)
            return {};
        return {run().part == CardPart::StatusSelector ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        // Checking the name against actionNames() also covers a ticket that has left, a status box
        // and a board without interaction. What passes takes the same way as a tap, through
        // BoardView::activate().
        if (actionNames().contains(name))
            m_view->activate(card(), m_run);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    int card() const { return m_view ? m_view->model().indexOfKey(m_key) : -1; }
    std::shared_ptr<const CardGeometry> geometry() const { return m_view->model().geometryAt(card()); }
    // Geometries are shared: the run outlives the call that fetched it.
    const CardRun &run() const
    {
        // The member keeps the geometry alive while the caller uses the reference; with a local
        // pointer the reference could dangle. Callers check isValid() first, as neither the card
        // nor the index is checked here.
        m_geometry = geometry();
        return m_geometry->runs.at(m_run);
    }

    QPointer<BoardView> m_view;
    QString m_key;
    int m_run;
    mutable std::shared_ptr<const CardGeometry> m_geometry;
};

// One card: named after its title strip, holding its named parts.
class CardInterface : public QAccessibleInterface
{
public:
    CardInterface(BoardView *view, QString key)
        : m_view(view)
        , m_key(std::move(key))
    {
        // The baseline for follow(): parts made from now on belong to this content.
        if (isValid())
            m_fingerprint = m_view->model().fingerprintAt(card());
    }
    // The parts are registered under their own ids and would outlive the card if it did not delete
    // them.
    ~CardInterface() override { forgetParts(); }

    // After a new list: a card whose content changed has its parts made anew (a part is
    // known by its place on the card, which may now hold another). True when it changed.
    bool follow()
    {
        // A ticket that has left has no fingerprint to ask for; BoardInterface::followCards()
        // deletes its card instead.
        if (!isValid() || m_view->model().fingerprintAt(card()) == m_fingerprint)
            return false;
        // Storing the new fingerprint makes the next call return false. That matters because
        // cardsChanged also follows a mere relayout, where the parts should stay.
        m_fingerprint = m_view->model().fingerprintAt(card());
        forgetParts();
        return true;
    }

    bool isValid() const override { return card() >= 0; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view->viewport()) : nullptr;
    }
    QAccessibleInterface *child(int index) const override
    {
        // Turns the child index into a run index: with named parts at runs 4 and 7, child 1 is run
        // 7.
        const QList<int> runs = partRuns();
        return index >= 0 && index < runs.size() ? part(runs.at(index)) : nullptr;
    }
    // The part painted by run `run`, made when first asked for.
    QAccessibleInterface *part(int run) const
    {
        // Parts are filed by run, so asking again gives the same interface. A run past the card's
        // last still gets one, which reports itself invalid.
        auto known = m_parts.constFind(run);
        if (known == m_parts.cend())
            known =
                m_parts.insert(run, QAccessible::registerAccessibleInterface(new PartInterface(m_view, m_key, run)));
        return QAccessible::accessibleInterface(*known);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point and the parts' rectangles are both in screen coordinates. Parts of an unplaced
        // card have null rectangles and contain no point.
        for (int index = 0; index < childCount(); ++index) {
            if (QAccessibleInterface *part = child(index); part->rect().contains(x, y))
                return part;
        }
        return nullptr;
    }
    int childCount() const override { return int(partRuns().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Looks among the parts already made, since a part handed to a caller must have come from
        // part(). The hash gives its run, which partRuns() turns back into a child index.
        for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return int(partRuns().indexOf(it.key()));
        }
        return -1;
    }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name && isValid() ? titleOf(*m_view->model().geometryAt(card())) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const QRect local = isValid() ? m_view->cardRect(card()) : QRect();
        return local.isNull() ? QRect() : QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect local = m_view->cardRect(card());
        state.invisible = local.isNull();
        state.offscreen = !m_view->viewport()->rect().intersects(local);
        return state;
    }

private:
    int card() const { return m_view ? m_view->model().indexOfKey(m_key) : -1; }
    QList<int> partRuns() const
    {
        QList<int> runs;
        if (!isValid())
            return runs;
        const auto geometry = m_view->model().geometryAt(card());
        for (int index = 0; index < geometry->runs.size(); ++index) {
            if (isAccessiblePart(geometry->runs.at(index).part))
                runs.append(index);
        }
        return runs;
    }

    void forgetParts()
    {
        // Deleting by id also takes the interface out of QAccessible's registry, so a stale id no
        // longer leads to it.
        for (QAccessible::Id id : std::as_const(m_parts))
            QAccessible::deleteAccessibleInterface(id);
        m_parts.clear();
    }

    QPointer<BoardView> m_view;
    QString m_key;
    quint64 m_fingerprint = 0;
    mutable QHash<int, QAccessible::Id> m_parts;
};

QAccessibleInterface *PartInterface::parent() const
{
    // Goes down from the board instead of keeping a pointer to the card: child() gives the
    // interface filed under this ticket's key, wherever the ticket now stands.
    QAccessibleInterface *board = m_view ? QAccessible::queryAccessibleInterface(m_view->viewport()) : nullptr;
    const int index = card();
    return board && index >= 0 ? board->child(index) : nullptr;
}

// The board: a list of its cards, each made when first asked for and kept while its
// ticket is on the board.
class BoardInterface : public QAccessibleWidget
{
public:
    explicit BoardInterface(BoardViewport *viewport)
        : QAccessibleWidget(
            viewport, QAccessible::List,
            QCoreApplication::translate("BoardView", "Tickets", "the list of ticket cards, for screen readers"))
        , m_view(viewport->view())
    {
        m_changed = QObject::connect(m_view, &BoardView::cardsChanged, m_view, [this] { followCards(); });
    }
    ~BoardInterface() override
    {
        // The connection ends by itself with the view, but the lambda holds `this`; if the
        // interface goes first, a later cardsChanged would call into a deleted object.
        QObject::disconnect(m_changed);
        for (QAccessible::Id id : std::as_const(m_cards))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Counts cards not placed yet as well; they report themselves invisible until they have a
    // rectangle.
    int childCount() const override { return m_view ? m_view->model().cardCount() : 0; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const QString &key = m_view->model().keyAt(index);
        // Filed by key and not by index, so a ticket that moves from place 3 to place 1 keeps its
        // interface.
        auto known = m_cards.constFind(key);
        if (known == m_cards.cend())
            known = m_cards.insert(key, QAccessible::registerAccessibleInterface(new CardInterface(m_view, key)));
        return QAccessible::accessibleInterface(*known);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return m_view->model().indexOfKey(it.key());
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!m_view)
            return nullptr;
        const BoardView::Hit hit = m_view->hitTest(m_view->viewport()->mapFromGlobal(QPoint(x, y)));
        return hit.card >= 0 ? child(hit.card) : nullptr;
    }

private:
    // Cards that left the board take their interfaces along; cards whose content changed
    // say so.
    void followCards()
    {
        // Decides only whether events are sent; the interfaces are brought up to date either way.
        const bool tell = QAccessible::isActive();
        for (auto it = m_cards.begin(); it != m_cards.end();) {
            if (m_view->model().indexOfKey(it.key()) < 0) {
                // The interface goes before its entry does, as the entry holds the one id it can
                // be reached by.
                QAccessible::deleteAccessibleInterface(it.value());
                it = m_cards.erase(it);
                continue;
            }
            auto *card = static_cast<CardInterface *>(QAccessible::accessibleInterface(it.value()));
            // follow() has to stand first: behind `tell` it would be skipped while no tool
            // listens, and old parts would stay on changed cards.
            if (card->follow() && tell) {
                QAccessibleEvent changed(card, QAccessible::ObjectReorder);
                QAccessible::updateAccessibility(&changed);
            }
            ++it;
        }
        if (tell) {
            // Sent last, when stale cards and parts are gone, so a tool that reads the list in
            // answer meets the new one.
            QAccessibleEvent reorder(m_view->viewport(), QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
        }
    }

    QPointer<BoardView> m_view;
    QMetaObject::Connection m_changed;
    mutable QHash<QString, QAccessible::Id> m_cards;
};

QAccessibleInterface *boardFactory(const QString &, QObject *object)
{
    // Null for other objects tells the framework to ask its other factories.
    if (auto *viewport = qobject_cast<BoardViewport *>(object))
        return new BoardInterface(viewport);
    return nullptr;
}

} // namespace

BoardViewport::BoardViewport(BoardView *view)
    : QWidget(view)
    , m_view(view)
{
}

namespace BoardAccessible {

void install()
{
    // The initialiser of a function's static runs on the first call alone, so each board's
    // constructor can call install().
    static const bool installed = [] {
        QAccessible::installFactory(boardFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface *controlInterface(BoardView *view, int card, int run)
{
    // The board's children are the cards it made.
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(view->viewport());
    // child() answers null for a card number outside the list, and so does this function.
    auto *cardInterface = board ? static_cast<CardInterface *>(board->child(card)) : nullptr;
    return cardInterface ? cardInterface->part(run) : nullptr;
}

} // namespace BoardAccessible
