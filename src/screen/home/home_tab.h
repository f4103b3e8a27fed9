// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <optional>

// One tab of the home screen's tab row: a box with the tab's title and the count of
// its list, "KOT  (3)". The box is filled and raised when selected. The caption is
// redrawn by refreshCaption alone, so the list it counts can be watched without
// redrawing the rest of the screen.
class HomeTab : public QAbstractButton
{
    Q_OBJECT

public:
    // The count text, or none while the list is not known.
    using CountText = std::function<std::optional<QString>()>;

    HomeTab(const QString &title, CountText countText, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);

    // Title, two blanks and the count in brackets ("0" when there is none).
    QString caption() const { return text(); }
    void refreshCaption();
    // The caption as drawn: on a narrow tab the title is shortened, never the count.
    QString shownCaption() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The count changed, and with it maybe the room the tab needs.
    void captionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    static QString countSuffix(const QString &count);

    CountText m_countText;
    QString m_count;
    bool m_isSelected = false;
};
