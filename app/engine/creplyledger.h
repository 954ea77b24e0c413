#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// The replies a networked device still owes, oldest first. A device answers
// its requests in order, and TCP gives no message boundaries: a reply that
// comes after the wait for it gave up belongs to its own request, and the
// next request's reply comes only after it. The client reads every owed
// reply before it takes bytes as the reply to a new request.
class CReplyLedger
{
public:
    // A reply not come this long after its request is taken as never coming.
    static constexpr qint64 kLateReplyMs = 3000;
    // Requests kept at most; an older one is forgotten.
    static constexpr int kMaxOwed = 64;

    void clear() { owed.clear(); }
    void sent(const QByteArray &request, qint64 nowMs);
    // Forgets the replies that are later than kLateReplyMs.
    void expire(qint64 nowMs);
    bool isEmpty() const { return owed.isEmpty(); }
    // The request whose reply comes next; empty when none is owed.
    QByteArray next() const;
    // When the next owed reply is given up; nowMs when none is owed.
    qint64 nextExpiry(qint64 nowMs) const;
    // Owed replies, from the oldest, that answer this request.
    int leading(const QByteArray &request) const;
    // The replies to the n oldest requests have come.
    void answered(int n = 1);
    // The replies to this request will not come.
    void forget(const QByteArray &request);

    // How many replies, up to most, a burst holds: a device that answered a
    // request sent again late gives the same bytes several times in a row.
    static int copies(const QByteArray &burst, int most);

private:
    struct Owed
    {
        QByteArray request;
        qint64 sentMs;
    };
    QList<Owed> owed;
};
