// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/frame_codec.h"

#include <QByteArray>
#include <QFile>
#include <QFuture>
#include <QFutureWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QtEndian>
#include <zlib.h>

// Lets QCOMPARE print keys.
inline char *toString(const StoreKey &key)
{
    return QTest::toString(key.describe());
}

// Waits on the event loop (never blocking it) until `future` finishes, and returns
// its result. Fails the test after `timeout` ms.
template <typename T>
T waitFor(QFuture<T> future, int timeout = 10000)
{
    if (!future.isFinished()) {
        QFutureWatcher<T> watcher;
        QSignalSpy finished(&watcher, &QFutureWatcher<T>::finished);
        watcher.setFuture(future);
        if (!future.isFinished() && !finished.wait(timeout))
            qFatal("a store operation did not finish in time");
    }
    return future.result();
}

// How a second process ended.
struct HelperRun
{
    // -1 unless the process ended by itself in time.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `program` and waits for it. One that does not end within 30 s is killed, and
// one that crashes has no exit code: both report -1, with the reason in `err`, so
// that a hung or crashed helper never passes for one that answered 0.
inline HelperRun runHelper(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    HelperRun run;
    const bool finished = process.waitForFinished(30000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    if (!finished)
        run.err.prepend(QStringLiteral("%1 did not finish (%2); it said: ").arg(program, process.errorString()));
    else if (process.exitStatus() != QProcess::NormalExit)
        run.err.prepend(QStringLiteral("%1 crashed; it said: ").arg(program));
    else
        run.exitCode = process.exitCode();
    return run;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A frame around `body` (key and value) with a correct length and checksum, for
// frames the codec would never write.
inline QByteArray sealedFrame(const QByteArray &body)
{
    QByteArray frame(4, '\0');
    qToLittleEndian(quint32(body.size() + 8), frame.data());
    frame += body;
    char checksum[4];
    qToLittleEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(frame.constData()), uInt(frame.size()))),
                    checksum);
    return frame + QByteArray(checksum, 4);
}

inline QByteArray accountFrame(quint32 key, const QString &email, const QString &password = QString())
{
    return FrameCodec::encodeValue(StoreKey::integer(key), AccountFields{email, password});
}
