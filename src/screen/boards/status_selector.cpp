// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/status_selector.h"

#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"
#include "status/wire_words.h"

#include <QHash>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <memory>

namespace {

const TextStyle kSelectorText = normalTextStyle({.color = AppColors::white, .fontWeight = 700});

QString selectorSheet(const QColor &fill)
{
    return QStringLiteral("QComboBox { background: %1; color: white; border: none;"
                          " border-radius: 4px; padding: 2px 8px; }"
                          " QComboBox QAbstractItemView { background: %1; color: white;"
                          " selection-background-color: rgba(0,0,0,40); }")
        .arg(fill.name());
}

void styleSelector(QComboBox *selector, const QColor &fill)
{
    kSelectorText.applyTo(selector);
    selector->setStyleSheet(selectorSheet(fill));
}

// One hidden, styled selector per fill colour, kept for the whole run (never deleted:
// it would outlive the application object otherwise). Closed selectors are painted
// through it.
QComboBox *selectorLook(const QColor &fill)
{
    static auto *looks = new QHash<QRgb, QComboBox *>;
    QComboBox *&look = (*looks)[fill.rgba()];
    if (!look) {
        look = new QComboBox;
        styleSelector(look, fill);
        look->ensurePolished();
    }
    return look;
}

// The entries of every selector with the same choices: a model of its own would cost
// each selector an item model and its items. Kept for the whole run, like the looks.
QAbstractItemModel *choicesModel(const QStringList &choices)
{
    static auto *models = new QHash<QString, QStandardItemModel *>;
    QStandardItemModel *&model = (*models)[choices.join(QChar(0x1f))];
    if (!model) {
        model = new QStandardItemModel;
        for (const QString &choice : choices)
            model->appendRow(new QStandardItem(choice));
    }
    return model;
}

void showStatus(QComboBox *selector, const QStringList &choices, const QString &status)
{
    selector->setModel(choicesModel(choices));
    selector->setPlaceholderText(status);
    selector->setCurrentIndex(int(choices.indexOf(status)));
}

} // namespace

StatusSelector::StatusSelector(const QString &status, const QColor &fill, const QList<ItemStatus> &choices,
                               QWidget *parent)
    : QComboBox(parent)
    , m_status(status)
    , m_choices(choices)
{
    setObjectName(QStringLiteral("statusSelector"));
    setAccessibleName(status);
    styleSelector(this, fill);
    showStatus(this, WireWords::shown(WireWords::itemWords(choices)), status);
}

QSize StatusSelector::sizeFor(const QStringList &choices, const QString &status)
{
    // Measured once per kind of choice list: a styled selector is slow to measure.
    static auto *sizes = new QHash<QString, QSize>;
    const QString key = choices.join(QChar(0x1f)) + QChar(0x1e) + status;
    const auto known = sizes->constFind(key);
    if (known != sizes->constEnd())
        return *known;
    const auto probe = std::make_unique<QComboBox>();
    styleSelector(probe.get(), AppColors::primaryColor);
    showStatus(probe.get(), choices, status);
    return *sizes->insert(key, probe->sizeHint());
}

void StatusSelector::paintClosed(QPainter &painter, const QRect &rect, const QString &status, const QColor &fill,
                                 bool isChoice, bool hasFocus)
{
    // What QComboBox::paintEvent does, with the shared look's style, rules and font.
    QComboBox *look = selectorLook(fill);
    QStyleOptionComboBox option;
    option.initFrom(look);
    option.rect = rect;
    option.state |= QStyle::State_Enabled | QStyle::State_Active;
    if (hasFocus)
        option.state |= QStyle::State_HasFocus;
    option.editable = false;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    painter.save();
    painter.setFont(look->font());
    painter.setPen(option.palette.color(QPalette::Text));
    look->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, look);
    if (!isChoice && !status.isEmpty())
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = status;
    look->style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, look);
    painter.restore();
}

void StatusSelector::paintRing(QPainter &painter, const QRect &rect, const QColor &color)
{
    if (rect.isEmpty())
        return;
    // About 1.5 px on a selector of the usual size, thicker as the text grows.
    const qreal line = qMax(1.0, rect.height() / 15.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, line));
    painter.setBrush(Qt::NoBrush);
    const qreal half = line / 2;
    painter.drawRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), 3, 3);
    painter.restore();
}

void StatusSelector::setRing(const QRect &ring, const QColor &color)
{
    m_ring = ring;
    m_ringColor = color;
    update();
}

void StatusSelector::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (m_ring.isEmpty())
        return;
    QPainter painter(this);
    paintRing(painter, m_ring, m_ringColor);
}

void StatusSelector::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void StatusSelector::hidePopup()
{
    QComboBox::hidePopup();
    Q_EMIT popupHidden();
}
