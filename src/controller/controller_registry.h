// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

// The process-wide place where screens find their controllers. The first instance
// registered for a type wins and lives for the rest of the run (the application
// object becomes its parent), so a screen made later, after a logout for example,
// gets the same controller with its lists and timers.
class ControllerRegistry
{
public:
    // Keeps `controller` when no instance of T is registered yet; otherwise drops it.
    // Returns the instance in force.
    template <typename T>
    static T *put(std::unique_ptr<T> controller)
    {
        QObject *kept = putObject(&T::staticMetaObject, controller.get());
        if (kept == controller.get())
            controller.release();
        return static_cast<T *>(kept);
    }

    // The registered instance of T, or nullptr.
    template <typename T>
    static T *find()
    {
        return static_cast<T *>(findObject(&T::staticMetaObject));
    }

    // Forgets and deletes every registered controller (tests start from nothing).
    static void clear();

private:
    static QObject *putObject(const QMetaObject *type, QObject *controller);
    static QObject *findObject(const QMetaObject *type);
};
