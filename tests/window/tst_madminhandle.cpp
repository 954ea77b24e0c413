/*
 * Drives a password handle through its real modal dialog and checks which access level comes out.
 * A test writes password digests into an access file in a temporary folder, points the handle at
 * that file, arms an answer for the next dialog and then calls showAdminDialog(), or presses the
 * shortcut. The answer has to be armed first, because the call that opens the dialog returns after
 * the dialog has been answered. The level is read from the return value, from the sendAdminStatus
 * signal, or from both. Each test builds its own window, handle and folder, so no level or file
 * carries over.
 */
#include "caccessfile.h"
#include "madminhandle.h"
#include "modalanswer.h"
#include "testworkdir.h"

#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QtTest>

namespace {
// One password per level; Service and Bootloader share one in the second
// file, so the order of the checks decides.
struct Passwords
{
    const char *admin;
    const char *service;
    const char *superUser;
    const char *bootloader;
};

// Stops at the first digest that cannot be stored and returns false, so a test can tell a bad
// setup from a wrong level. A null password makes no call for its level: {nullptr, "svc", nullptr,
// nullptr} stores Service and touches nothing else.
bool writeAccessFile(const QString &path, const Passwords &pw)
{
    const CAccessFile file(path);
    const std::pair<const char *, const char *> entries[] = {
        {"Admin", pw.admin}, {"Service", pw.service}, {"SuperUser", pw.superUser}, {"Bootloader", pw.bootloader}};
    for (const auto &entry : entries) {
        if (entry.second
            && !file.setDigest(QLatin1String(entry.first),
                               CAccessDigest::create(entry.second, CAccessDigest::kMinIterations)))
            return false;
    }
    return true;
}

// What the password dialog looked like at the moment it was answered. The dialog is gone when the
// test compares, so the values are copied out. The echo mode starts as Normal, so a later match
// with Password must come from the dialog, and shown stays false if no dialog appeared.
struct DialogSeen
{
    QString title;
    QString label;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QString initialText;
    bool shown = false;
};

// Answers the password dialog with the text, or cancels it when text is null.
QTimer *answerPassword(const QString &text, DialogSeen *seen = nullptr)
{
    // The text is captured by value, but seen is a bare pointer, so the DialogSeen must live until
    // the dialog has been answered.
    return answerNextModal<QInputDialog>([text, seen](QInputDialog *dialog) {
        if (seen) {
            seen->shown = true;
            seen->title = dialog->windowTitle();
            seen->label = dialog->labelText();
            seen->echo = dialog->textEchoMode();
            seen->initialText = dialog->textValue();
        }
        // Null and empty differ here: QString() cancels the dialog, while QStringLiteral("") is
        // not null and is accepted as an empty password.
        if (text.isNull()) {
            dialog->reject();
        } else {
            dialog->setTextValue(text);
            dialog->accept();
        }
    });
}
// A handle in a window, checking an access file with the four passwords below.
struct FourLevels
{
    // The body runs after the member initialisers, so the result stored here replaces the false
    // that written starts with. Tests check written before they trust a level.
    FourLevels() { written = writeAccessFile(path, {"adm-Pw1", "svc-Pw2", "su-Pw3", "bööt-Pw4"}); }
    // The member order matters. The path is built from dir, and the handle is a child of window:
    // members are destroyed in reverse, so the handle detaches itself before its parent goes. With
    // the two swapped, window would try to delete a member.
    TestWorkDir dir;
    const QString path = dir.filePath(QStringLiteral("access.ini"));
    QWidget window;
    MAdminHandle handle{&window};
    bool written = false;
};
} // namespace

class TestAdminHandle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void levelsAreTheFileKeys();
    void dialogDecidesLevel_data();
    void dialogDecidesLevel();
    void dialogLooksAsSpecified();
    void windowAnswersWhileTheKeysAreDerived();
    void sharedPasswordTakesFirstInOrder();
    void unusableEntriesGrantNothing();
    void handleTakesNoClicks();
    void shortcutsOpenDialog_data();
    void shortcutsOpenDialog();
    void shortcutIgnoredInOtherWindow();
};

void TestAdminHandle::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant and needs the enum known under the name used
    // in the signal; the tests read it back with value().
    qRegisterMetaType<MAdminHandle::AdminStates>("MAdminHandle::AdminStates");
}

void TestAdminHandle::levelsAreTheFileKeys()
{
    const QMetaEnum levels = QMetaEnum::fromType<MAdminHandle::AdminStates>();
    QStringList grantable;
    // Collects the names of the enum values other than User, which is the level without a
    // password. The set comparison below ignores order, as the enum may be declared in another
    // order than the checks run; the second comparison then pins the order of the file's level
    // names.
    for (int i = 0; i < levels.keyCount(); ++i) {
        if (levels.value(i) != MAdminHandle::User)
            grantable << QLatin1String(levels.key(i));
    }
    QCOMPARE(QSet<QString>(grantable.begin(), grantable.end()),
             QSet<QString>(CAccessFile::levelNames().begin(), CAccessFile::levelNames().end()));
    QCOMPARE(CAccessFile::levelNames(),
             (QStringList{QStringLiteral("Admin"), QStringLiteral("Service"), QStringLiteral("SuperUser"),
                          QStringLiteral("Bootloader")}));
}

void TestAdminHandle::dialogDecidesLevel_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("level");
    // User stands for every refusal, whether the dialog was cancelled, left empty or answered
    // wrongly. The near misses of "svc-Pw2" show that neither letter case nor a trailing blank is
    // forgiven.
    QTest::newRow("cancelled") << QString() << int(MAdminHandle::User);
    QTest::newRow("empty entry") << QStringLiteral("") << int(MAdminHandle::User);
    QTest::newRow("wrong password") << QStringLiteral("guess") << int(MAdminHandle::User);
    QTest::newRow("admin") << QStringLiteral("adm-Pw1") << int(MAdminHandle::Admin);
    QTest::newRow("service") << QStringLiteral("svc-Pw2") << int(MAdminHandle::Service);
    QTest::newRow("service, one letter in the other case") << QStringLiteral("Svc-Pw2") << int(MAdminHandle::User);
    QTest::newRow("service with a trailing blank") << QStringLiteral("svc-Pw2 ") << int(MAdminHandle::User);
    QTest::newRow("super user") << QStringLiteral("su-Pw3") << int(MAdminHandle::SuperUser);
    QTest::newRow("bootloader, non-ASCII") << QString::fromUtf8("bööt-Pw4") << int(MAdminHandle::Bootloader);
}

void TestAdminHandle::dialogDecidesLevel()
{
    QFETCH(QString, answer);
    QFETCH(int, level);
    FourLevels levels;
    QVERIFY(levels.written);
    MAdminHandle &handle = levels.handle;
    handle.setAccessFile(levels.path);
    QSignalSpy spy(&handle, &MAdminHandle::sendAdminStatus);

    answerPassword(answer);
    const MAdminHandle::AdminStates result = handle.showAdminDialog();

    QCOMPARE(int(result), level);
    // The signal is expected exactly once per dialog, also for a refusal or a cancel, and it must
    // carry the same level as the return value.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(int(spy.first().first().value<MAdminHandle::AdminStates>()), level);
}

void TestAdminHandle::dialogLooksAsSpecified()
{
    TestWorkDir dir;
    QWidget window;
    MAdminHandle handle(&window);
    handle.setAccessFile(dir.filePath(QStringLiteral("access.ini")));
    DialogSeen seen;
    answerPassword(QString(), &seen);
    handle.showAdminDialog();
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Insert password"));
    QCOMPARE(seen.label, QStringLiteral("Please insert the password:"));
    QCOMPARE(seen.echo, QLineEdit::Password);
    QVERIFY(seen.initialText.isEmpty());
}

// The check runs beside the GUI thread: its events go on (the window is
// painted) while the wait cursor shows, and only then is the level known.
void TestAdminHandle::windowAnswersWhileTheKeysAreDerived()
{
    FourLevels levels;
    QVERIFY(levels.written);
    MAdminHandle &handle = levels.handle;
    handle.setAccessFile(levels.path);
    QSignalSpy spy(&handle, &MAdminHandle::sendAdminStatus);
    bool busySeen = false;
    // Starts at -1 so that "never observed" cannot pass for "no status sent yet", which is 0.
    int statusBeforeAnswer = -1;
    QTimer watcher;
    // A timer with interval 0 fires whenever the event loop gets a turn. It also fires while the
    // dialog is open, so the wait cursor is what marks the check itself. The first such moment
    // alone is recorded, and at that moment no status may have been sent.
    connect(&watcher, &QTimer::timeout, &watcher, [&] {
        const QCursor *cursor = QApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::WaitCursor && !busySeen) {
            busySeen = true;
            statusBeforeAnswer = spy.count();
        }
    });
    watcher.start(0);
    answerPassword(QStringLiteral("wrong"));
    QCOMPARE(handle.showAdminDialog(), MAdminHandle::User);
    watcher.stop();
    QVERIFY2(busySeen, "no event ran while the keys were derived");
    QCOMPARE(statusBeforeAnswer, 0);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!QApplication::overrideCursor());
}

void TestAdminHandle::sharedPasswordTakesFirstInOrder()
{
    TestWorkDir dir;
    const QString path = dir.filePath(QStringLiteral("access.ini"));
    QWidget window;
    MAdminHandle handle(&window);
    handle.setAccessFile(path);

    // "same" fits both Service and Bootloader. Service comes earlier in the level order, so it is
    // the one granted.
    QVERIFY(writeAccessFile(path, {nullptr, "same", "other", "same"}));
    answerPassword(QStringLiteral("same"));
    QCOMPARE(handle.showAdminDialog(), MAdminHandle::Service);

    // A password set while the program runs counts at the next try.
    QVERIFY(writeAccessFile(path, {"same", nullptr, nullptr, nullptr}));
    answerPassword(QStringLiteral("same"));
    QCOMPARE(handle.showAdminDialog(), MAdminHandle::Admin);
}

void TestAdminHandle::unusableEntriesGrantNothing()
{
    TestWorkDir dir;
    const QString path = dir.filePath(QStringLiteral("access.ini"));
    QWidget window;
    MAdminHandle handle(&window);
    handle.setAccessFile(path);

    answerPassword(QStringLiteral("anything"));
    QCOMPARE(handle.showAdminDialog(), MAdminHandle::User); // no file at all

    QVERIFY(writeAccessFile(path, {nullptr, "svc", nullptr, nullptr}));
    {
        // A damaged Admin entry (too few iterations, short salt) and a
        // plain-text "password" where a digest belongs.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Access/Admin"), QStringLiteral("pbkdf2-sha256$1$AAAA$AAAA"));
        settings.setValue(QStringLiteral("Access/Bootloader"), QStringLiteral("plain"));
    }
    answerPassword(QStringLiteral("plain"));
    // Expected warnings have to be announced before the call that prints them. QtTest also fails
    // the test if an announced message never arrives, so these lines prove the warnings as well as
    // silence them.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Admin cannot be granted")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Bootloader cannot be granted")));
    QCOMPARE(handle.showAdminDialog(), MAdminHandle::User);

    answerPassword(QStringLiteral("svc"));
    // Just the Admin warning is announced this time: Service matches before the Bootloader entry
    // has its turn.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Admin cannot be granted")));
    QCOMPARE(handle.showAdminDialog(), MAdminHandle::Service);
}

void TestAdminHandle::handleTakesNoClicks()
{
    QWidget window;
    window.resize(200, 100);
    MAdminHandle handle(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(handle.isVisible(), "window shortcuts fire only while their widget is visible");
    // The handle has to stay visible for its shortcuts, so it is kept out of the way by an empty
    // size and by letting mouse events through, not by hiding it.
    QCOMPARE(handle.size(), QSize(0, 0));
    QVERIFY(handle.testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(window.childAt(handle.pos()) != &handle);
}

void TestAdminHandle::shortcutsOpenDialog_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Alt+F10") << int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("Ctrl+Alt+Shift+F10") << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
}

void TestAdminHandle::shortcutsOpenDialog()
{
    QFETCH(int, modifiers);
    TestWorkDir dir;
    const QString path = dir.filePath(QStringLiteral("access.ini"));
    QVERIFY(writeAccessFile(path, {"adm", nullptr, nullptr, nullptr}));
    QWidget window;
    MAdminHandle handle(&window);
    handle.setAccessFile(path);
    window.show();
    // A window shortcut needs its window to be active, so the key is sent after the activation has
    // been confirmed.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy spy(&handle, &MAdminHandle::sendAdminStatus);

    DialogSeen seen;
    answerPassword(QStringLiteral("adm"), &seen);
    QTest::keyClick(&window, Qt::Key_F10, Qt::KeyboardModifiers(modifiers));
    // Waits for the signal instead of reading the count at once, so the test does not depend on
    // the dialog having been answered within keyClick().
    QTRY_COMPARE(spy.count(), 1);
    QVERIFY(seen.shown);
    QCOMPARE(spy.first().first().value<MAdminHandle::AdminStates>(), MAdminHandle::Admin);
}

void TestAdminHandle::shortcutIgnoredInOtherWindow()
{
    QWidget window;
    MAdminHandle handle(&window);
    window.show();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QSignalSpy spy(&handle, &MAdminHandle::sendAdminStatus);
    // Cancels a dialog that wrongly opens, so the test fails instead of hanging.
    QPointer<QTimer> guard = answerPassword(QString());
    QTest::keyClick(&other, Qt::Key_F10, Qt::ControlModifier | Qt::AltModifier);
    // Gives a wrongly triggered shortcut time to act, since a count of 0 right after the key press
    // would prove little. Both windows are visible here, so activation is what makes the
    // difference.
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
    delete guard;
}

QTEST_MAIN(TestAdminHandle)
#include "tst_madminhandle.moc"
