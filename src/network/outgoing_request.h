// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkRequest>
#include <QString>
#include <chrono>

class QNetworkReply;
class QUrl;

// How every request to the back office and the notification service is made: as if
// on a fresh client (nothing cached, no credentials reused), no redirects followed,
// and a transfer time-out, so that a server that accepts and never answers can hold
// neither a caller nor a socket for longer than that.
namespace OutgoingRequest {

QNetworkRequest make(const QUrl &url, std::chrono::milliseconds transferTimeout);

// Why a reply failed, for a reply whose error is set. A time-out says so in words;
// the network layer itself only calls it "Operation canceled".
QString failureText(const QNetworkReply *reply, std::chrono::milliseconds transferTimeout);

} // namespace OutgoingRequest
