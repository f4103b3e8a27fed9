// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/sign_in/sign_in_layout.h"

#include "constants/app_colors.h"
#include "screen/sign_in/terminal_left_panel_design.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace {

// The panel and the form side by side. The form keeps the width its content needs;
// the panel narrows first and, where even that leaves the form too little, gives
// way to it.
class SideBySide : public QWidget
{
public:
    SideBySide(QWidget *panel, QScrollArea *form)
        : m_panel(panel)
        , m_form(form)
    {
        setObjectName(QStringLiteral("signInBody"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(panel, 6);
        layout->addWidget(form, 4);
        // The form's content changes its width with the window (its fields follow it).
        form->widget()->installEventFilter(this);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form->widget() && event->type() == QEvent::LayoutRequest)
            fit();
        return QWidget::eventFilter(watched, event);
    }

private:
    void fit()
    {
        // The form scrolls down but never across: its content's width is its minimum
        // (a scroll bar, when one shows, takes its room from the form's margin).
        const int formWidth = m_form->widget()->minimumSizeHint().width();
        m_form->setMinimumWidth(formWidth);
        m_panel->setVisible(width() >= formWidth + m_panel->minimumSizeHint().width());
    }

    QWidget *m_panel;
    QScrollArea *m_form;
};

} // namespace

namespace SignInLayout {

QWidget *mainBody(QScrollArea *form)
{
    return new SideBySide(new TerminalLeftPanelDesign, form);
}

QVBoxLayout *whiteColumn(QWidget *form, const QString &objectName)
{
    form->setObjectName(objectName);
    form->setAutoFillBackground(true);
    QPalette white = form->palette();
    white.setColor(QPalette::Window, AppColors::white);
    form->setPalette(white);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    return column;
}

QScrollArea *scrolling(QWidget *form, const QString &objectName)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidget(form);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

QWidget *logo()
{
    auto *picture = new QSvgWidget(QStringLiteral(":/assets/kdsLogo.svg"));
    picture->setObjectName(QStringLiteral("logo"));
    picture->setFixedSize(96, 96);
    return picture;
}

} // namespace SignInLayout
