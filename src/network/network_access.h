// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/service_trust.h"
#include "network/trusting_access_manager.h"

#include <QObject>
#include <QThreadPool>

class QNetworkReply;

// The one network access manager of a thread. Every request of that thread goes
// through it, so that a connection to the back office is opened once and kept for
// the requests after it instead of a new one per request.
//
// A request still carries nothing of an earlier one: the cookie jar keeps nothing,
// and OutgoingRequest::make turns off the answer cache, the reuse of credentials and
// the following of redirects for each request. Every certificate is checked against
// the trust it was made with (see ServiceTrust), the live link's too. Like every
// QObject it is used only on the thread that made it: a worker thread that sends makes
// its own there.
class NetworkAccess : public QObject
{
    Q_OBJECT

public:
    // The system's certificate authorities only.
    explicit NetworkAccess(QObject *parent = nullptr);
    explicit NetworkAccess(const ServiceTrust &trust, QObject *parent = nullptr);

    QNetworkAccessManager &manager() { return m_manager; }
    // What the services' certificates are checked against.
    const ServiceTrust &trust() const { return m_manager.trust(); }
    // The one thread that reads the answers of this thread's requests, one at a time:
    // a long answer takes milliseconds to read, which the screen should not wait for,
    // and answers are taken in in the order they came. One thread for all, so that its
    // memory is reused from one answer to the next.
    QThreadPool &readers() { return m_readers; }

    // Closes the kept connections and drops what the manager remembers of the
    // servers, so that the next sign-in starts as on a fresh client. Requests still
    // out finish first: clearing ends the manager's network thread, and a request it
    // carried would hang until its time-out.
    void forgetConnections();
    // A request given up (its time-out, or its requester gone) leaves the connection it
    // waited on to a server that did not answer: such connections are forgotten the
    // same way, once nothing is out, so that none stays open to a silent server.

private:
    bool anyRequestOut() const;
    void forgetWhenIdle();

    TrustingAccessManager m_manager;
    QThreadPool m_readers;
    bool m_forgetWhenIdle = false;
};
