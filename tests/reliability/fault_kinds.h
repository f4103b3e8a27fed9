// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

// The ways a back-office answer can go wrong that every request of the program is
// put through, as faults of the demo back office (see its README, "Faults").
struct FaultKind
{
    QString name;      // row name part
    QJsonObject fault; // without "endpoint" and "match"
    bool carriedOut;   // the back office still acts on the request
    bool never;        // held without an answer until the faults are cleared
};

inline QList<FaultKind> faultKinds()
{
    return {
        {QStringLiteral("500"), {{"kind", "status"}, {"status", 500}}, false, false},
        {QStringLiteral("404"), {{"kind", "status"}, {"status", 404}}, false, false},
        {QStringLiteral("malformed"), {{"kind", "malformed"}}, true, false},
        {QStringLiteral("wrong-type"), {{"kind", "wrong-type"}}, true, false},
        {QStringLiteral("empty body"), {{"kind", "body"}, {"body", ""}}, true, false},
        {QStringLiteral("never"), {{"kind", "never"}}, false, true},
    };
}

// The fault for `endpoint`, limited to requests whose path and query hold `match`,
// for the next `count` requests (a window that the test closes with clearFaults).
inline QJsonObject faultFor(const FaultKind &kind, const QString &endpoint, const QString &match, int count = 1000)
{
    QJsonObject fault = kind.fault;
    fault.insert(QStringLiteral("endpoint"), endpoint);
    fault.insert(QStringLiteral("count"), count);
    if (!match.isEmpty())
        fault.insert(QStringLiteral("match"), match);
    return fault;
}

Q_DECLARE_METATYPE(FaultKind)
