// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/chime.h"
#include "sound/sound_effect_player.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The chime as a kitchen hears it: played by the program's own player into a real
// sound server (a private PulseAudio with a null sink, see with_null_sink.sh), and
// recorded back from the sink's monitor. And without any sound server: one console
// line, and nothing else goes wrong.
class TestChimeSound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chimeIsHeard_data();
    void chimeIsHeard();
    void withoutAnAudioOutput();
};

namespace {

// What the recorder asks for: 16-bit stereo at 44.1 kHz, four bytes a frame.
constexpr int kRate = 44100;
constexpr int kFrameBytes = 4;
// The loudest sample in each sound's file (both made at -3 dBFS).
constexpr double kFilePeak = 0.7075;

// Records the sink's monitor as raw samples for as long as it lives. It reads while
// the test waits in the event loop, where the player feeds the sound server too.
class MonitorRecorder
{
public:
    explicit MonitorRecorder(const QString &sink)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_said += m_process.readAllStandardError(); });
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { take(); });
        m_process.start(QStringLiteral("pacat"),
                        {QStringLiteral("--record"), QStringLiteral("--verbose"), QStringLiteral("--raw"),
                         QStringLiteral("--device=%1.monitor").arg(sink), QStringLiteral("--format=s16le"),
                         QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=2"),
                         QStringLiteral("--latency-msec=20")});
    }
    ~MonitorRecorder()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // True once the recording stream stands, so that nothing played later is missed.
    bool waitUntilRecording()
    {
        return QTest::qWaitFor([this] { return m_said.contains("Stream successfully created"); }, 10000);
    }

    // Waits until `seconds` of sound have come in from the first sample that is not
    // silent (a null sink's monitor sends silence while nothing plays); the loudest
    // sample of that stretch, from 0 to 1. Negative when no sound came in time.
    double peakOfNextSound(double seconds)
    {
        m_wanted = qsizetype(seconds * kRate) * kFrameBytes;
        m_sound.clear();
        m_pending.clear();
        if (!QTest::qWaitFor([this] { return m_sound.size() >= m_wanted; }, 10000))
            return -1;
        int peak = 0;
        for (qsizetype i = 0; i + 1 < m_sound.size(); i += 2)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(m_sound.constData() + i))));
        return peak / 32768.0;
    }

private:
    void take()
    {
        m_pending += m_process.readAllStandardOutput();
        if (m_wanted == 0)
            return m_pending.clear();
        const qsizetype whole = m_pending.size() - m_pending.size() % 2;
        QByteArray samples = m_pending.left(whole);
        m_pending.remove(0, whole);
        if (m_sound.isEmpty()) {
            qsizetype first = 0;
            while (first + 1 < samples.size() && qFromLittleEndian<qint16>(samples.constData() + first) == 0)
                first += 2;
            samples.remove(0, first);
        }
        m_sound += samples;
    }

    QProcess m_process;
    QByteArray m_said;
    QByteArray m_pending;
    QByteArray m_sound;
    // Bytes of sound wanted; 0 while nobody listens.
    qsizetype m_wanted = 0;
};

} // namespace

void TestChimeSound::chimeIsHeard_data()
{
    QTest::addColumn<int>("volumePercent");
    QTest::addColumn<QUrl>("source");
    QTest::newRow("full volume") << 100 << SoundEffectPlayer::chimeSource();
    QTest::newRow("a third") << 30 << SoundEffectPlayer::chimeSource();
    QTest::newRow("the expo's all-ready sound, a third") << 30 << SoundEffectPlayer::allReadySource();
}

void TestChimeSound::chimeIsHeard()
{
    QFETCH(int, volumePercent);
    QFETCH(QUrl, source);
    const QString sink = qEnvironmentVariable("KDS_NULL_SINK");
    QVERIFY2(!sink.isEmpty(), "run through with_null_sink.sh");

    SoundEffectPlayer player(source);
    QTRY_VERIFY_WITH_TIMEOUT(player.isReady(), 10000);
    MonitorRecorder recorder(sink);
    QVERIFY2(recorder.waitUntilRecording(), "pacat did not start recording");

    const double volume = Chime::linearVolume(volumePercent);
    player.play(volume);
    const double peak = recorder.peakOfNextSound(0.8);
    QVERIFY2(peak >= 0, "nothing reached the sink");
    // Heard, and as loud as the volume says (the server may round a little).
    const double expected = kFilePeak * volume;
    QVERIFY2(peak > 0.02, qPrintable(QStringLiteral("peak %1").arg(peak)));
    QVERIFY2(std::abs(peak - expected) < 0.1 * expected + 0.01,
             qPrintable(QStringLiteral("peak %1, expected about %2").arg(peak).arg(expected)));
}

void TestChimeSound::withoutAnAudioOutput()
{
    // Pointed at a sound server that is not there, Qt finds no output.
    qputenv("PULSE_SERVER", "unix:/nonexistent/kds-no-sound-server");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^PulseAudioService: ")));
    QTest::ignoreMessage(QtWarningMsg, "chime: no audio output found, new orders arrive without a sound");
    SoundEffectPlayer player;
    QVERIFY(!player.isReady());
    player.play(1.0);
    player.play(0.5);
}

int main(int argc, char **argv)
{
    int status = 0;
    {
        QCoreApplication application(argc, argv);
        TestChimeSound test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
    }
    // Qt Multimedia 6.4 drops its sound-server connection among the process's static
    // destructors while that connection's own thread still runs, and now and then the
    // sound library aborts there ("pa_pdispatch_run"). The results are in by now: the
    // process ends without those destructors, after the leak check they would precede.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    std::quick_exit(status);
}

#include "tst_chime_sound.moc"
