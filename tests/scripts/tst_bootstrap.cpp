/*
 * Runs the bootstrap script under bash in a temporary directory, with shell scripts standing in
 * for dpkg-query, sudo and apt-get. The fake apt-get logs its arguments on each call, and that log
 * is both its own call counter and the evidence read afterwards. Each data row sets the error
 * text, how often it occurs, and whether the script should retry until the install or give up.
 */
#include "testworkdir.h"

#include <QProcess>
#include <QtTest>

// scripts/bootstrap against fake package tools on PATH: every package is
// missing, and apt-get fails as the data row says before it succeeds.
class TstBootstrap : public QObject
{
    Q_OBJECT

private slots:
    void waitsForPackageLocks_data();
    void waitsForPackageLocks();
};

void TstBootstrap::waitsForPackageLocks_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("updates");
    // Each failed update is followed by one more try, so two failures make three updates: fail,
    // fail, succeed.
    QTest::newRow("lists lock held by a background update")
        << "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" << 2 << true << 3;
    QTest::newRow("package lock held") << "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 7"
                                       << 1 << true << 2;
    // The single failure would pass on a second try, so one update and a non-zero exit show that
    // the script did not retry.
    QTest::newRow("another failure is not waited for")
        << "E: The repository 'http://deb.example/ bookworm Release' does not have a Release file." << 1 << false
        << 1;
}

void TstBootstrap::waitsForPackageLocks()
{
    QFETCH(QString, failure);
    QFETCH(int, failures);
    QFETCH(bool, succeeds);
    QFETCH(int, updates);
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("bin")));
    const QString log = dir.filePath("apt.log");
    const auto tool = [&](const QString &name, const QString &body) {
        QVERIFY(dir.writeFile("bin/" + name, ("#!/bin/sh\n" + body).toUtf8()));
        QVERIFY(QFile::setPermissions(dir.filePath("bin/" + name), QFile::ReadOwner | QFile::WriteOwner
                                                                         | QFile::ExeOwner));
    };
    tool("dpkg-query", "exit 1\n");
    // Runs its arguments as the command, so apt-get is looked up on PATH again and the fake one is
    // found.
    tool("sudo", "exec \"$@\"\n");
    // Fails the first times with the given message, then succeeds.
    tool("apt-get", QStringLiteral("echo \"$*\" >> '%1'\n"
                                   "n=$(grep -c . '%1')\n"
                                   "if [ \"$n\" -le %2 ]; then echo '%3' >&2; exit 100; fi\n"
                                   "exit 0\n")
                        .arg(log)
                        .arg(failures)
                        .arg(failure));

    QProcess bootstrap;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The fakes come first to hide the real tools, while the system directories still supply grep
    // and the like.
    env.insert("PATH", dir.filePath("bin") + ":/usr/bin:/bin");
    bootstrap.setProcessEnvironment(env);
    bootstrap.start(QStringLiteral("/bin/bash"), {QStringLiteral(ORVEX_BOOTSTRAP)});
    QVERIFY(bootstrap.waitForFinished(60000));
    QCOMPARE(bootstrap.exitStatus(), QProcess::NormalExit);
    QVERIFY2((bootstrap.exitCode() == 0) == succeeds, bootstrap.readAllStandardError().constData());

    QFile calls(log);
    QVERIFY(calls.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = calls.readAll().trimmed().split('\n');
    int seenUpdates = 0;
    for (const QByteArray &line : lines)
        seenUpdates += line.endsWith("update");
    QCOMPARE(seenUpdates, updates);
    // After a success the last apt-get call must be the install; after giving up it must not be.
    QCOMPARE(lines.last().contains("install -y"), succeeds);
}

QTEST_GUILESS_MAIN(TstBootstrap)
#include "tst_bootstrap.moc"
