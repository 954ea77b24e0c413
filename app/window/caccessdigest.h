#pragma once

#include <QByteArray>
#include <QString>

// One salted password digest of an access level, in the text form the
// access file holds: "pbkdf2-sha256$<iterations>$<base64 salt>$<base64 key>".
class CAccessDigest
{
public:
    static constexpr int kSaltBytes = 16;
    static constexpr int kKeyBytes = 32;
    static constexpr int kMinIterations = 100000;
    // A bound of our own, so that a damaged file cannot stall the dialog.
    static constexpr int kMaxIterations = 10000000;
    static constexpr int kDefaultIterations = 310000;

    CAccessDigest() = default;

    // The digest of the password under a fresh random salt.
    static CAccessDigest create(const QByteArray &password, int iterations = kDefaultIterations);
    static CAccessDigest create(const QByteArray &password, const QByteArray &salt, int iterations);

    // Reads the text form; false (and the reason) when it is malformed.
    static bool parse(const QString &text, CAccessDigest &digest, QString *reason = nullptr);
    QString toString() const;

    bool isValid() const;
    // Digests the candidate with this salt and compares in constant time.
    bool matches(const QByteArray &password) const;

    int iterations() const { return m_iterations; }
    QByteArray salt() const { return m_salt; }
    QByteArray key() const { return m_key; }

    static QByteArray deriveKey(const QByteArray &password, const QByteArray &salt, int iterations);
    // Compares every byte whatever the first difference, so the time taken
    // tells nothing about how much of a guess was right.
    static bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

private:
    int m_iterations = 0;
    QByteArray m_salt;
    QByteArray m_key;
};
