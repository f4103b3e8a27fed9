// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// Thrown when a decoded answer holds a value of another JSON type than its record
// expects. The whole read fails: no partly filled record is ever handed back.
class JsonTypeError : public std::runtime_error
{
public:
    explicit JsonTypeError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString text() const { return QString::fromStdString(what()); }
};
