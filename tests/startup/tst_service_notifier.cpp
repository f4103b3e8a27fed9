// SPDX-License-Identifier: GPL-3.0-or-later
#include "notify_socket.h"
#include "startup/service_notifier.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <unistd.h>

using namespace std::chrono_literals;

// What the program tells a service manager, seen from the notification socket, in this
// process: "ready" only once a screen has been painted, and pings at a quarter of the
// watchdog time the service manager asked this process for.
class TestServiceNotifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot after every test function and after every data row, so each case
    // starts without the variables of the one before.
    void cleanup();
    void readyAfterTheFirstPaint();
    void pingInterval_data();
    void pingInterval();
    void pingsArrive();
};

namespace {

// The variables the cases set. A case that sets a further one must add it here, or it stays set
// for the cases that follow.
const char *const kVariables[] = {"NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID"};

QList<QByteArray> texts(const QList<NotifySocket::Message> &messages)
{
    QList<QByteArray> result;
    for (const NotifySocket::Message &message : messages)
        result.append(message.text);
    return result;
}

// At each paint of a widget, what the service manager had been told until then.
class PaintProbe : public QObject
{
public:
    PaintProbe(QWidget *widget, NotifySocket &socket)
        : m_socket(socket)
    {
        // An event filter sees an event before the widget does, so what the probe notes at a paint
        // was sent before that paint was carried out.
        widget->installEventFilter(this);
    }

    int paints = 0;
    QList<QByteArray> toldBeforePaint;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // A "ready" sent too early lands in this list, which is why the first case wants it
            // empty.
            toldBeforePaint += texts(m_socket.takeArrived());
        }
        // False passes the event on. True would swallow it and the widget would never paint.
        return false;
    }

private:
    NotifySocket &m_socket;
};

} // namespace

void TestServiceNotifier::cleanup()
{
    for (const char *name : kVariables)
        qunsetenv(name);
}

void TestServiceNotifier::readyAfterTheFirstPaint()
{
    NotifySocket socket;
    QVERIFY2(socket.isOpen(), qPrintable(socket.errorString()));
    // Set before the notifier is made, so the address is in place whenever the notifier reads it.
    qputenv("NOTIFY_SOCKET", socket.path().toLocal8Bit());

    ServiceNotifier notifier;
    notifier.readyAfterFirstPaint();
    QWidget window;
    window.resize(320, 200);
    PaintProbe probe(&window, socket);
    window.show();

    const std::optional<NotifySocket::Message> ready = socket.next(10000);
    QVERIFY(ready);
    QCOMPARE(ready->text, QByteArray("READY=1"));
    QCOMPARE(ready->senderPid, qint64(::getpid()));
    // The two checks belong together: a paint has happened, and nothing had been told when it
    // began.
    QVERIFY(probe.paints >= 1);
    QCOMPARE(probe.toldBeforePaint, QList<QByteArray>());

    // Once is enough: later paints say nothing more.
    const int paintsSoFar = probe.paints;
    window.update();
    QTRY_VERIFY(probe.paints > paintsSoFar);
    QCoreApplication::processEvents();
    // The probe also takes messages from the socket at each paint, so a repeated "ready" could be
    // in either place. Both are joined and must be empty.
    QCOMPARE(texts(socket.takeArrived()) + probe.toldBeforePaint, QList<QByteArray>());
}

void TestServiceNotifier::pingInterval_data()
{
    QTest::addColumn<QByteArray>("watchdogUsec");
    QTest::addColumn<QByteArray>("watchdogPid");
    QTest::addColumn<int>("intervalMs");
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    // 30000000 microseconds are 30000 ms, and a quarter of that is 7500 ms.
    QTest::newRow("30 s, the unit's") << QByteArray("30000000") << self << 7500;
    QTest::newRow("2 s") << QByteArray("2000000") << self << 500;
    // Process 1 is not this test, so the watchdog time is meant for another process and the
    // interval is 0: no pings.
    QTest::newRow("for another process") << QByteArray("30000000") << QByteArray("1") << 0;
    QTest::newRow("none asked for") << QByteArray() << QByteArray() << 0;
}

void TestServiceNotifier::pingInterval()
{
    QFETCH(QByteArray, watchdogUsec);
    QFETCH(QByteArray, watchdogPid);
    QFETCH(int, intervalMs);
    // An empty column leaves the variable unset, which is not the same as setting it to an empty
    // text.
    if (!watchdogUsec.isEmpty())
        qputenv("WATCHDOG_USEC", watchdogUsec);
    if (!watchdogPid.isEmpty())
        qputenv("WATCHDOG_PID", watchdogPid);

    const ServiceNotifier notifier;
    QCOMPARE(notifier.pingInterval(), std::chrono::milliseconds(intervalMs));
}

void TestServiceNotifier::pingsArrive()
{
    NotifySocket socket;
    QVERIFY2(socket.isOpen(), qPrintable(socket.errorString()));
    qputenv("NOTIFY_SOCKET", socket.path().toLocal8Bit());
    // 40000 microseconds are 40 ms, so a ping is due every 10 ms and the case stays short.
    qputenv("WATCHDOG_USEC", "40000");
    qputenv("WATCHDOG_PID", QByteArray::number(qint64(::getpid())));

    const ServiceNotifier notifier;
    QCOMPARE(notifier.pingInterval(), 10ms);
    // Three in a row show that the pings repeat; a single one could come from a timer that fires
    // once.
    for (int ping = 0; ping < 3; ++ping) {
        const std::optional<NotifySocket::Message> message = socket.next(10000);
        QVERIFY(message);
        QCOMPARE(message->text, QByteArray("WATCHDOG=1"));
        QCOMPARE(message->senderPid, qint64(::getpid()));
    }
}

QTEST_MAIN(TestServiceNotifier)
#include "tst_service_notifier.moc"
