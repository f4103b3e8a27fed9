#pragma once

#include <QWidget>

// Stands where a screen that is not built yet will go, under that screen's name, so
// that navigation and start-up can already be used and tested.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    PlaceholderPage(const QString &screenName, const QString &caption, QWidget *parent = nullptr);
};
