/*
 * Turns a password into a salted PBKDF2 key and checks candidates against it. create() derives the
 * key, toString() and parse() carry the digest to and from its text form, and matches() derives
 * again with the stored salt and iteration count and compares the keys. A digest filled by parse()
 * is within the limits that isValid() tests.
 */
#include "caccessdigest.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");

// Strict decoding: a character outside the alphabet is an error instead of being skipped, and
// empty text counts as a failure too.
QByteArray decodeBase64(const QString &text, bool &ok)
{
    const QByteArray bytes = text.toLatin1();
    QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
    ok = bool(result) && !bytes.isEmpty();
    return result.decoded;
}
} // namespace

CAccessDigest CAccessDigest::create(const QByteArray &password, int iterations)
{
    // The generator fills whole 32-bit words: 16 bytes make 4 words. kSaltBytes must stay a
    // multiple of 4, or the copy below would read past the array. system() draws from the
    // operating system's random source.
    quint32 words[kSaltBytes / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    return create(password, QByteArray(reinterpret_cast<const char *>(words), kSaltBytes), iterations);
}

// Nothing is checked here: a count below kMinIterations still gives a digest, but isValid() and
// parse() refuse it.
CAccessDigest CAccessDigest::create(const QByteArray &password, const QByteArray &salt, int iterations)
{
    CAccessDigest digest;
    digest.m_iterations = iterations;
    digest.m_salt = salt;
    digest.m_key = deriveKey(password, salt, iterations);
    return digest;
}

bool CAccessDigest::parse(const QString &text, CAccessDigest &digest, QString *reason)
{
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    // The dollar sign does not occur in base64, so a well-formed text splits into exactly four
    // parts. Trimming forgives blanks or a line end around the whole.
    const QStringList parts = text.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return fail(QStringLiteral("not of the form %1$<iterations>$<salt>$<key>").arg(kScheme));
    bool ok = false;
    // A number too large for an int fails the conversion and is refused like one out of range;
    // 99999 is just too small.
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return fail(QStringLiteral("iteration count must be %1 to %2").arg(kMinIterations).arg(kMaxIterations));
    const QByteArray salt = decodeBase64(parts.at(2), ok);
    if (!ok || salt.size() != kSaltBytes)
        return fail(QStringLiteral("salt must be %1 bytes in base64").arg(kSaltBytes));
    const QByteArray key = decodeBase64(parts.at(3), ok);
    if (!ok || key.size() != kKeyBytes)
        return fail(QStringLiteral("key must be %1 bytes in base64").arg(kKeyBytes));
    // The result is written only after all the parts have passed, so a failed parse leaves the
    // caller's digest as it was.
    digest.m_iterations = iterations;
    digest.m_salt = salt;
    digest.m_key = key;
    return true;
}

QString CAccessDigest::toString() const
{
    // A 16-byte salt takes 24 characters and a 32-byte key 44, so with 310000 iterations the text
    // is 90 characters long.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(m_iterations)
        .arg(QString::fromLatin1(m_salt.toBase64()), QString::fromLatin1(m_key.toBase64()));
}

bool CAccessDigest::isValid() const
{
    return m_iterations >= kMinIterations && m_iterations <= kMaxIterations && m_salt.size() == kSaltBytes
        && m_key.size() == kKeyBytes;
}

bool CAccessDigest::matches(const QByteArray &password) const
{
    // A default-constructed digest has no key and zero iterations; it matches no password, and no
    // derivation is tried.
    if (!isValid())
        return false;
    return constantTimeEquals(deriveKey(password, m_salt, m_iterations), m_key);
}

QByteArray CAccessDigest::deriveKey(const QByteArray &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, kKeyBytes);
}

bool CAccessDigest::constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // XOR gives 0 for equal bytes, and OR keeps any bit that ever differed: 0x41 against 0x43
    // leaves 0x02, which later equal bytes cannot clear.
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}
