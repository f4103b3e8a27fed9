// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/controller_registry.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace {
// QPointer turns null when its object is deleted elsewhere, so a dead entry reads as not
// registered and putObject() can replace it.
QHash<const QMetaObject *, QPointer<QObject>> &registered()
{
    static QHash<const QMetaObject *, QPointer<QObject>> controllers;
    return controllers;
}
} // namespace

QObject *ControllerRegistry::putObject(const QMetaObject *type, QObject *controller)
{
    if (QObject *existing = findObject(type))
        return existing;
    // Outlives the screens that use it; goes with the application object.
    if (!controller->parent())
        controller->setParent(QCoreApplication::instance());
    registered().insert(type, controller);
    return controller;
}

QObject *ControllerRegistry::findObject(const QMetaObject *type)
{
    return registered().value(type).data();
}

void ControllerRegistry::clear()
{
    // Works on a copy of an already emptied registry, so a destructor that uses the registry can't
    // disturb this loop; a controller deleted along with an earlier one reads null here.
    const auto controllers = registered().values();
    registered().clear();
    for (const QPointer<QObject> &controller : controllers)
        delete controller.data();
}
