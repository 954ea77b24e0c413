#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary working folder for one test. Every INI file is opened by
// bare name, so a test must never run in a folder that holds real settings.
class TestWorkDir
{
public:
    TestWorkDir();
    ~TestWorkDir();
    TestWorkDir(const TestWorkDir &) = delete;
    TestWorkDir &operator=(const TestWorkDir &) = delete;

    bool isValid() const { return m_dir.isValid() && m_entered; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes the given text as a file in the folder; true on success.
    bool writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;

    // Points the program at a device on loopback only.
    bool writeNetworkIni(int port, const QString &address = QStringLiteral("127.0.0.1")) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_entered = false;
};
