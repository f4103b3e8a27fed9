// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class PageStack;

// The one top-level window: it holds the page stack, whose root page start-up chose.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *rootPage, QWidget *parent = nullptr);

    PageStack *pageStack() const { return m_pageStack; }

private:
    PageStack *m_pageStack;
};
