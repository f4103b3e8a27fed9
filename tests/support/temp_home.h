// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <QtGlobal>

// Points HOME and the XDG folders at a fresh temporary folder for as long as it
// lives, so that a test never reads or writes the user's own files.
class TempHome
{
public:
    TempHome()
    {
        for (const char *name : kVariables) {
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        }
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/.cache")).toLocal8Bit());
        qunsetenv("XDG_DOCUMENTS_DIR");
    }

    ~TempHome()
    {
        for (const Saved &saved : std::as_const(m_saved)) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString configPath(const QString &relative) const { return m_dir.path() + QStringLiteral("/.config/") + relative; }
    QString documentsPath() const { return m_dir.path() + QStringLiteral("/Documents"); }

private:
    static constexpr const char *kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                                 "XDG_DOCUMENTS_DIR"};
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QTemporaryDir m_dir;
    QList<Saved> m_saved;
};

// Writes `text` to `path`, creating its folder.
inline bool writeTextFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text) == text.size();
}

// Puts at `path` (creating its folder) a file that nobody can read, root included: a
// link to a kernel setting that only takes writes, which the kernel refuses to read
// even for root. A file without read permission would not do: root reads it all the
// same, and the tests run as root. Nothing is ever written through the link.
inline bool linkUnreadableFile(const QString &path)
{
    static const QString kWriteOnly = QStringLiteral("/proc/sys/vm/drop_caches");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QFileInfo link(path);
    return QFile::link(kWriteOnly, path) && link.exists() && !link.isReadable();
}
