// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_schedule.h"

#include "control_client.h"

#include <QJsonObject>

namespace {

// Works a fixed ring of named faults into the back office through its control API, one per timer
// tick. A tick first asks for the planned faults to be cleared, and the answer to that request
// runs the entry's closure, which posts a fault description through plan() or a direct command
// through call(). Both ways end in record(), which sorts the answer by HTTP status into injected
// or refused.
QJsonObject fault(const char *endpoint, const char *kind, QJsonObject more = {})
{
    // The extras come in by value and the two fixed keys are laid over them: count(3) for
    // "live-orders" becomes count 3, endpoint "live-orders" and the given kind in one object.
    more.insert(QStringLiteral("endpoint"), QLatin1String(endpoint));
    more.insert(QStringLiteral("kind"), QLatin1String(kind));
    return more;
}

} // namespace

FaultSchedule::FaultSchedule(ControlClient *control, int everySeconds, QObject *parent)
    : QObject(parent)
    , m_control(control)
    , m_everySeconds(everySeconds)
{
    connect(&m_timer, &QTimer::timeout, this, &FaultSchedule::injectNext);
    const auto count = [](int n) { return QJsonObject{{QStringLiteral("count"), n}}; };
    // The closures outlive the constructor, so those that need count take it by copy; a reference
    // to that local would dangle.
    m_faults = {
        {QStringLiteral("live list 500"),
         [=, this] { plan(QStringLiteral("live list 500"), fault("live-orders", "status", count(3))); }},
        {QStringLiteral("live drop"), [this] { call(QStringLiteral("live drop"), QStringLiteral("/live/drop")); }},
        {QStringLiteral("updates malformed"),
         [=, this] { plan(QStringLiteral("updates malformed"), fault("update-order", "malformed", count(3))); }},
        {QStringLiteral("live list never"),
         [=, this] { plan(QStringLiteral("live list never"), fault("live-orders", "never", count(1))); }},
        {QStringLiteral("updates 500"),
         [=, this] { plan(QStringLiteral("updates 500"), fault("update-order", "status", count(4))); }},
        {QStringLiteral("live cut"),
         [this] {
             call(QStringLiteral("live cut"), QStringLiteral("/live/drop"),
                  {{QStringLiteral("mode"), QStringLiteral("terminate")}});
         }},
        {QStringLiteral("lists malformed"),
         [=, this] { plan(QStringLiteral("lists malformed"), fault("orders-by-status", "malformed", count(2))); }},
        {QStringLiteral("live server stop"),
         [this] {
             // The restart below waits m_everySeconds * 500 ms, so a 60 second slot gives 30000
             // ms. stop() does not cancel it, but destroying the schedule does, because this is
             // the timer's context.
             call(QStringLiteral("live server stop"), QStringLiteral("/live/stop"));
             // Half the slot without a live server, then it listens again on its port.
             QTimer::singleShot(m_everySeconds * 500, this, [this] { m_control->post(QStringLiteral("/live/start")); });
         }},
        {QStringLiteral("updates never"),
         [=, this] { plan(QStringLiteral("updates never"), fault("update-order", "never", count(2))); }},
        {QStringLiteral("live list wrong type"),
         [=, this] { plan(QStringLiteral("live list wrong type"), fault("live-orders", "wrong-type", count(1))); }},
        {QStringLiteral("all slow"),
         [=, this] {
             plan(QStringLiteral("all slow"),
                  fault("*", "delay", {{QStringLiteral("delay_ms"), 3000}, {QStringLiteral("count"), 5}}));
         }},
        {QStringLiteral("notify 500"),
         [=, this] { plan(QStringLiteral("notify 500"), fault("notify", "status", count(3))); }},
        {QStringLiteral("lists never"),
         [=, this] { plan(QStringLiteral("lists never"), fault("orders-by-status", "never", count(1))); }},
    };
}

void FaultSchedule::start()
{
    // 0 means no faults. A QTimer started with 0 would instead fire on every pass of the event
    // loop.
    if (m_everySeconds > 0)
        m_timer.start(m_everySeconds * 1000);
}

void FaultSchedule::stop()
{
    m_timer.stop();
}

void FaultSchedule::injectNext()
{
    // A paused tick is dropped before m_next moves, so no kind is skipped: the same fault is still
    // next after the pause.
    if (m_paused)
        return;
    const Fault &next = m_faults.at(m_next);
    // With 13 entries the index runs 0 to 12 and then wraps to 0.
    m_next = (m_next + 1) % int(m_faults.size());
    // The previous fault ends here: planned ones are forgotten, held requests cut.
    m_control->remove(QStringLiteral("/faults"), [this, inject = next.inject](int, const QJsonValue &) { inject(); });
}

void FaultSchedule::plan(const QString &name, const QJsonObject &fault)
{
    call(name, QStringLiteral("/faults"), fault);
}

void FaultSchedule::call(const QString &name, const QString &path, const QJsonObject &body)
{
    m_control->post(path, body, [this, name](int status, const QJsonValue &) { record(name, status); });
}

void FaultSchedule::record(const QString &name, int status)
{
    // A status of 0 counts as refused too, and refused faults do not show up in the per-kind
    // figures.
    if (status < 200 || status >= 300) {
        ++m_refused;
        return;
    }
    ++m_injected;
    ++m_byKind[name];
}
