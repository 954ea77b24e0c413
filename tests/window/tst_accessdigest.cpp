/*
 * Checks password digests from the bare key derivation up to the command line tool that stores
 * them. The early tests run derivation, parsing and comparison on their own, anchored to fixed
 * reference keys. The later ones put digests into an ini file inside a temporary folder, through
 * CAccessFile, by hand, or by running the tool as a child process, and read them back through
 * CAccessFile. Tests with a _data function run once per row and share no state between rows.
 * Digests made here use the minimum iteration count, as each derivation and each match costs that
 * many rounds.
 */
#include "caccessdigest.h"
#include "caccessfile.h"
#include "testworkdir.h"

#include <QProcess>
#include <QSettings>
#include <QtTest>

// Reference keys computed independently with Python's
// hashlib.pbkdf2_hmac('sha256', password, salt, iterations, 32).
namespace {
const char kKnownSalt64[] = "MDEyMzQ1Njc4OWFiY2RlZg=="; // "0123456789abcdef"
const char kKnownKey64[] = "TiWB2VnIqXpo8FC04sfSeQGG7NtjT3Z+YwbqxaxD9y8=";
// Fields are scheme, iterations, salt and key, separated by '$'. The password behind this entry is
// "orvex-test"; the same password, salt and count appear as a row of deriveKey_data, where the key
// is written in hex. Change one and the other has to follow.
const QString kKnownEntry = QStringLiteral("pbkdf2-sha256$100000$%1$%2")
                                .arg(QLatin1String(kKnownSalt64), QLatin1String(kKnownKey64));
} // namespace

class TestAccessDigest : public QObject
{
    Q_OBJECT
private slots:
    void deriveKey_data();
    void deriveKey();
    void parseRejects_data();
    void parseRejects();
    void knownEntryMatchesOnlyItsPassword_data();
    void knownEntryMatchesOnlyItsPassword();
    void createdDigestRoundTrips();
    void constantTimeEquals_data();
    void constantTimeEquals();
    void fileEntries();
    void handWrittenFileIsRead();
    void serializedValueIsNoEntry();
    void unwritableFileReportsReason();
    void passwdTool_data();
    void passwdTool();
};

void TestAccessDigest::deriveKey_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("keyHex");
    // First 32 bytes of the published PBKDF2-HMAC-SHA256 vector (RFC 7914).
    QTest::newRow("published vector, 1 iteration")
        << QByteArray("passwd") << QByteArray("salt") << 1
        << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    QTest::newRow("ascii, 100000 iterations")
        << QByteArray("orvex-test") << QByteArray("0123456789abcdef") << 100000
        << QByteArray("4e2581d959c8a97a68f050b4e2c7d2790186ecdb634f767e6306eac5ac43f72f");
    // Bytes 0 to 15, so the salt starts with a zero byte. Code that took the salt for a C string
    // would see it as empty and derive another key.
    QByteArray salt;
    for (char i = 0; i < 16; ++i)
        salt.append(i);
    // The password has six characters but eight UTF-8 bytes, as two of them take two bytes each;
    // the key depends on those bytes. The expected key is turned into hex because deriveKey()
    // compares hex, which stays readable when a comparison fails.
    QTest::newRow("utf-8 password, binary salt")
        << QString::fromUtf8("Grün-Ω").toUtf8() << salt << 120000
        << QByteArray::fromBase64("E1fmw4MDq4UPJP0PmdENKULgyfXed4xQA2/i5LGD6PA=").toHex();
}

void TestAccessDigest::deriveKey()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, keyHex);
    QCOMPARE(CAccessDigest::deriveKey(password, salt, iterations).toHex(), keyHex);
}

// Each row spoils one part of an otherwise well-formed entry, apart from the empty text, so that a
// refusal points to the check for that part.
void TestAccessDigest::parseRejects_data()
{
    QTest::addColumn<QString>("text");
    const QString salt = QLatin1String(kKnownSalt64);
    const QString key = QLatin1String(kKnownKey64);
    QTest::newRow("empty") << QString();
    QTest::newRow("other scheme") << QStringLiteral("pbkdf2-sha1$100000$%1$%2").arg(salt, key);
    QTest::newRow("three fields") << QStringLiteral("pbkdf2-sha256$100000$%1").arg(salt);
    QTest::newRow("five fields") << QStringLiteral("pbkdf2-sha256$100000$%1$%2$x").arg(salt, key);
    // One below the count in kKnownEntry, which has to parse, so the two together pin the lower
    // limit to exactly 100000.
    QTest::newRow("iterations below minimum") << QStringLiteral("pbkdf2-sha256$99999$%1$%2").arg(salt, key);
    // This number still fits a 32-bit int, whose maximum is 2147483647, so failed conversion can't
    // refuse it; parse() needs an upper limit of its own. Without one, a single password check
    // would run two billion rounds.
    QTest::newRow("iterations beyond bound") << QStringLiteral("pbkdf2-sha256$2000000000$%1$%2").arg(salt, key);
    QTest::newRow("iterations not a number") << QStringLiteral("pbkdf2-sha256$lots$%1$%2").arg(salt, key);
    // 15 bytes encode to 20 base64 characters without padding. The text is valid base64, and just
    // the decoded length, one short of the 16 bytes in the known salt, gives it away.
    QTest::newRow("salt of 15 bytes")
        << QStringLiteral("pbkdf2-sha256$100000$%1$%2").arg(QLatin1String(QByteArray(15, 'a').toBase64()), key);
    // Qt's default base64 decoding skips characters outside the alphabet, so this text would
    // quietly yield 6 bytes from "notbase64" instead of an error.
    QTest::newRow("salt not base64") << QStringLiteral("pbkdf2-sha256$100000$!!notbase64!!$%1").arg(key);
    // 31 and 32 bytes both encode to 44 characters, differing in padding, so the length of the
    // text can't tell them apart and the decoded key has to be measured.
    QTest::newRow("key of 31 bytes")
        << QStringLiteral("pbkdf2-sha256$100000$%1$%2").arg(salt, QLatin1String(QByteArray(31, 'k').toBase64()));
    // The closing '$' keeps the field count at four with an empty last field, so counting fields
    // does not catch this one.
    QTest::newRow("key empty") << QStringLiteral("pbkdf2-sha256$100000$%1$").arg(salt);
}

void TestAccessDigest::parseRejects()
{
    QFETCH(QString, text);
    CAccessDigest digest;
    QString reason;
    QVERIFY2(!CAccessDigest::parse(text, digest, &reason), qPrintable(text));
    QVERIFY(!reason.isEmpty());
    // The empty password is tried on purpose: a refused entry whose key stayed empty must not
    // count as equal to some other empty value.
    QVERIFY2(!digest.isValid() && !digest.matches(QByteArray()), "a refused entry must not grant anything");
}

// The wrong passwords are near misses. They would pass if matching ignored case, trimmed blanks or
// stopped at the shorter length.
void TestAccessDigest::knownEntryMatchesOnlyItsPassword_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("matches");
    QTest::newRow("exact") << QByteArray("orvex-test") << true;
    QTest::newRow("other case") << QByteArray("Orvex-test") << false;
    QTest::newRow("trailing blank") << QByteArray("orvex-test ") << false;
    QTest::newRow("prefix only") << QByteArray("orvex-tes") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestAccessDigest::knownEntryMatchesOnlyItsPassword()
{
    QFETCH(QByteArray, password);
    QFETCH(bool, matches);
    CAccessDigest digest;
    // parse() is called without a reason here, so that argument has to stay optional.
    QVERIFY(CAccessDigest::parse(kKnownEntry, digest));
    QCOMPARE(digest.iterations(), 100000);
    QCOMPARE(digest.matches(password), matches);
}

void TestAccessDigest::createdDigestRoundTrips()
{
    // Same password and same count twice, so the salt is the one input that can make the two keys
    // differ.
    const CAccessDigest first = CAccessDigest::create("secret", CAccessDigest::kMinIterations);
    const CAccessDigest second = CAccessDigest::create("secret", CAccessDigest::kMinIterations);
    QVERIFY(first.isValid());
    QVERIFY2(first.salt() != second.salt(), "every digest needs a salt of its own");
    QVERIFY(first.key() != second.key());
    CAccessDigest parsed;
    QString reason;
    // Going through text proves that toString() writes what parse() accepts, including the count,
    // which sits exactly on the lower limit.
    QVERIFY2(CAccessDigest::parse(first.toString(), parsed, &reason), qPrintable(reason));
    QVERIFY(parsed.matches("secret"));
    QVERIFY(!parsed.matches("Secret"));
}

// The rows cover results, not timing. Differences sit in the first byte, the last byte and a
// single bit (0x01 against 0x03 differ by 0x02), so a comparison that skips an end or folds bytes
// together wrongly shows up. Unequal lengths are unequal even when one value begins with the
// other.
void TestAccessDigest::constantTimeEquals_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << QByteArray("abcd") << QByteArray("abcd") << true;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("first byte differs") << QByteArray("xbcd") << QByteArray("abcd") << false;
    QTest::newRow("last byte differs") << QByteArray("abcx") << QByteArray("abcd") << false;
    QTest::newRow("one bit") << QByteArray("\x01", 1) << QByteArray("\x03", 1) << false;
    QTest::newRow("prefix") << QByteArray("abc") << QByteArray("abcd") << false;
}

void TestAccessDigest::constantTimeEquals()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(CAccessDigest::constantTimeEquals(a, b), equal);
}

void TestAccessDigest::fileEntries()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    const CAccessFile file(dir.filePath(QStringLiteral("access.ini")));
    CAccessDigest digest;
    // The file does not exist yet. That has to read as a missing entry, not as a malformed one.
    QCOMPARE(file.digest(QStringLiteral("Admin"), digest), CAccessFile::Entry::Missing);

    const CAccessDigest service = CAccessDigest::create("service-pw", CAccessDigest::kMinIterations);
    const CAccessDigest admin = CAccessDigest::create("admin-pw", CAccessDigest::kMinIterations);
    QVERIFY(file.setDigest(QStringLiteral("Service"), service));
    QVERIFY(file.setDigest(QStringLiteral("Admin"), admin));
    QCOMPARE(file.digest(QStringLiteral("Service"), digest), CAccessFile::Entry::Found);
    QVERIFY2(digest.matches("service-pw"), "setting a second level must keep the first");
    QCOMPARE(file.digest(QStringLiteral("Admin"), digest), CAccessFile::Entry::Found);
    QVERIFY(digest.matches("admin-pw"));
    QCOMPARE(file.digest(QStringLiteral("Bootloader"), digest), CAccessFile::Entry::Missing);

    {
        // The inner scope matters: QSettings writes pending changes when it is destroyed, so the
        // entry is on disk before file.digest() reads it. The same CAccessFile object then has to
        // notice a change made behind its back.
        QSettings settings(file.path(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Access/SuperUser"), QStringLiteral("pbkdf2-sha256$10$AAAA$BBBB"));
    }
    QString reason;
    // The entry has four fields, but 10 iterations are too few and "AAAA" decodes to just 3 bytes.
    // A present but unusable entry is reported apart from a missing one, with a reason that names
    // the level.
    QCOMPARE(file.digest(QStringLiteral("SuperUser"), digest, &reason), CAccessFile::Entry::Malformed);
    QVERIFY2(reason.contains(QLatin1String("SuperUser")), qPrintable(reason));
}

void TestAccessDigest::handWrittenFileIsRead()
{
    // As the README tells an installer to write it: no quotes around '='.
    TestWorkDir dir;
    // The value contains '=' itself, two at the end of the salt and one at the end of the key.
    // Just the first '=' on the line may separate name and value, or the base64 padding is lost.
    QVERIFY(dir.writeFile(QStringLiteral("access.ini"),
                          "[Access]\nService=" + kKnownEntry.toLatin1() + "\n"));
    const CAccessFile file(dir.filePath(QStringLiteral("access.ini")));
    CAccessDigest digest;
    QString reason;
    QCOMPARE(file.digest(QStringLiteral("Service"), digest, &reason), CAccessFile::Entry::Found);
    QVERIFY(digest.matches("orvex-test"));
}

// A crafted serialized value would make the settings parser build a list of
// 2^31 entries; it reads as no entry, and the other levels stay usable.
void TestAccessDigest::serializedValueIsNoEntry()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile(QStringLiteral("access.ini"),
                          "[Access]\nAdmin=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)\nService="
                              + kKnownEntry.toLatin1() + "\n"));
    const CAccessFile file(dir.filePath(QStringLiteral("access.ini")));
    CAccessDigest digest;
    QCOMPARE(file.digest(QStringLiteral("Admin"), digest), CAccessFile::Entry::Missing);
    QCOMPARE(file.digest(QStringLiteral("Service"), digest), CAccessFile::Entry::Found);
    QVERIFY(digest.matches("orvex-test"));
    // Writing has to cope with the crafted line too: adding a level must succeed and leave the
    // Service entry readable.
    QVERIFY(file.setDigest(QStringLiteral("Bootloader"), CAccessDigest::create("b", CAccessDigest::kMinIterations)));
    QCOMPARE(file.digest(QStringLiteral("Bootloader"), digest), CAccessFile::Entry::Found);
    QCOMPARE(file.digest(QStringLiteral("Service"), digest), CAccessFile::Entry::Found);
}

void TestAccessDigest::unwritableFileReportsReason()
{
    TestWorkDir dir;
    // A regular file stands where the folder should be, so creating access.ini below it fails
    // whatever rights the user running the test has.
    QVERIFY(dir.writeFile(QStringLiteral("plain"), "not a folder"));
    const CAccessFile file(dir.filePath(QStringLiteral("plain/access.ini")));
    QString reason;
    QVERIFY(!file.setDigest(QStringLiteral("Admin"), CAccessDigest::create("x", CAccessDigest::kMinIterations),
                            &reason));
    QVERIFY2(reason.contains(file.path()), qPrintable(reason));
}

// An empty level marks a run that must store nothing, and then password is not looked at.
// Successful rows show that the line end, LF or CR LF, is not part of the password while a blank
// inside it is.
void TestAccessDigest::passwdTool_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("sets a level") << QStringList{QStringLiteral("Service")} << QByteArray("pw one\n") << 0
                                  << QStringLiteral("Service") << QByteArray("pw one");
    QTest::newRow("level in any case, CR LF line end")
        << QStringList{QStringLiteral("bootloader")} << QByteArray("Boot\r\n") << 0 << QStringLiteral("Bootloader")
        << QByteArray("Boot");
    QTest::newRow("no line end") << QStringList{QStringLiteral("Admin")} << QByteArray("last") << 0
                                 << QStringLiteral("Admin") << QByteArray("last");
    QTest::newRow("unknown level") << QStringList{QStringLiteral("User")} << QByteArray("pw\n") << 1 << QString()
                                   << QByteArray();
    QTest::newRow("no level") << QStringList() << QByteArray("pw\n") << 1 << QString() << QByteArray();
    QTest::newRow("empty password") << QStringList{QStringLiteral("Admin")} << QByteArray("\n") << 1 << QString()
                                    << QByteArray();
    QTest::newRow("no input") << QStringList{QStringLiteral("Admin")} << QByteArray() << 1 << QString()
                              << QByteArray();
    // passwdTool() already puts a valid --iterations in front of these arguments, so the option
    // occurs twice here and the row expects the later value, 1000, to be the one that is judged.
    QTest::newRow("too few iterations")
        << QStringList{QStringLiteral("--iterations"), QStringLiteral("1000"), QStringLiteral("Admin")}
        << QByteArray("pw\n") << 1 << QString() << QByteArray();
}

void TestAccessDigest::passwdTool()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, level);
    QFETCH(QByteArray, password);
    TestWorkDir dir;
    const QString path = dir.filePath(QStringLiteral("access.ini"));
    // An entry set before must survive whatever the tool does.
    const CAccessFile file(path);
    QVERIFY(file.setDigest(QStringLiteral("SuperUser"), CAccessDigest::create("kept", CAccessDigest::kMinIterations)));

    QProcess tool;
    // ORVEX_PASSWD_TOOL has to be defined by the build as a string literal holding the program's
    // path, since QStringLiteral accepts nothing else.
    tool.start(QStringLiteral(ORVEX_PASSWD_TOOL),
               QStringList{QStringLiteral("--file"), path, QStringLiteral("--iterations"),
                           QString::number(CAccessDigest::kMinIterations)}
                   + arguments);
    QVERIFY(tool.waitForStarted());
    tool.write(input);
    // Closing the channel after the pending bytes are written gives the tool its end of input. The
    // rows without a line end or without any input depend on it; a tool still waiting for more
    // would run into the 30 second limit.
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(30000));
    // Checked before the exit code, because QProcess gives no valid exit code for a process that
    // crashed.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QVERIFY2(tool.exitCode() == exitCode, tool.readAllStandardError().constData());

    CAccessDigest digest;
    QCOMPARE(file.digest(QStringLiteral("SuperUser"), digest), CAccessFile::Entry::Found);
    QVERIFY(digest.matches("kept"));
    // Going through the other levels shows that the tool changed the requested one and nothing
    // else. With an empty level, each of them has to be missing.
    for (const QString &name : CAccessFile::levelNames()) {
        if (name == QLatin1String("SuperUser"))
            continue;
        const CAccessFile::Entry entry = file.digest(name, digest);
        if (name == level) {
            QCOMPARE(entry, CAccessFile::Entry::Found);
            QVERIFY(digest.matches(password));
            QCOMPARE(digest.iterations(), CAccessDigest::kMinIterations);
        } else {
            QVERIFY2(entry == CAccessFile::Entry::Missing, qPrintable(name));
        }
    }
}

// No GUI application object is created, so these tests run without a display.
QTEST_GUILESS_MAIN(TestAccessDigest)
#include "tst_accessdigest.moc"
