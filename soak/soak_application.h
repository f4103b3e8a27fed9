// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "delivery_log.h"

#include <QApplication>

// The soak's application object: the program's, but every event the UI thread delivers
// (from its event loop, and one level inside) goes into a DeliveryLog with its times.
class SoakApplication : public QApplication
{
public:
    SoakApplication(int &argc, char **argv);

    const DeliveryLog &deliveries() const { return m_deliveries; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    DeliveryLog m_deliveries;
    int m_depth = 0;
};
