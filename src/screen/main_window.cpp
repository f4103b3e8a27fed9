// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/main_window.h"

#include "custom_widgets/page_stack.h"

#include <QIcon>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *rootPage, QWidget *parent)
    : QWidget(parent)
    , m_pageStack(new PageStack(rootPage))
{
    setObjectName(QStringLiteral("mainWindow"));
    // The application has no title of its own.
    setWindowTitle(QString());
    // Shown by window lists and task bars that don't look the entry up themselves.
    setWindowIcon(QIcon(QStringLiteral(":/assets/kdsLogo.svg")));
    setMinimumSize(800, 600);
    resize(1280, 800);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageStack);
}
