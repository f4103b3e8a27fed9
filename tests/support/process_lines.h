// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// What a program copy said on stderr so far, read line by line as it comes.
class ProcessLines
{
public:
    explicit ProcessLines(QProcess &process)
        : m_process(process)
    {
        m_process.setReadChannel(QProcess::StandardError);
    }

    // Waits for a line matching `pattern` said after the last one matched; its match,
    // or none when the program ended or the time ran out first.
    QRegularExpressionMatch waitFor(const QRegularExpression &pattern, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            m_text += QString::fromLocal8Bit(m_process.readAllStandardError());
            qsizetype end = 0;
            while ((end = m_text.indexOf(QLatin1Char('\n'), m_read)) >= 0) {
                const QString line = m_text.mid(m_read, end - m_read);
                m_read = end + 1;
                if (const QRegularExpressionMatch match = pattern.match(line); match.hasMatch())
                    return match;
            }
            if (m_process.state() != QProcess::Running || deadline.hasExpired())
                return {};
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }
    // Everything said so far, for a failure's message.
    const QString &all() const { return m_text; }

private:
    QProcess &m_process;
    QString m_text;
    qsizetype m_read = 0;
};
