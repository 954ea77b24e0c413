/*
 * Keeps the owed requests in one list: sent() appends, while replies and expiry take from the
 * front. Expiry looks only at the front, so the times passed in must not run backwards.
 */
#include "creplyledger.h"

#include <algorithm>

void CReplyLedger::sent(const QByteArray &request, qint64 nowMs)
{
    if (owed.size() >= kMaxOwed)
        owed.removeFirst();
    owed.append({request, nowMs});
}

void CReplyLedger::expire(qint64 nowMs)
{
    while (!owed.isEmpty() && nowMs - owed.first().sentMs >= kLateReplyMs)
        owed.removeFirst();
}

QByteArray CReplyLedger::next() const
{
    return owed.isEmpty() ? QByteArray() : owed.first().request;
}

qint64 CReplyLedger::nextExpiry(qint64 nowMs) const
{
    return owed.isEmpty() ? nowMs : owed.first().sentMs + kLateReplyMs;
}

int CReplyLedger::leading(const QByteArray &request) const
{
    // Counting stops at the first other request: with A, A, B, A owed, A gives 2.
    int n = 0;
    while (n < owed.size() && owed.at(n).request == request)
        ++n;
    return n;
}

void CReplyLedger::answered(int n)
{
    owed.erase(owed.begin(), owed.begin() + std::clamp(n, 0, int(owed.size())));
}

void CReplyLedger::forget(const QByteArray &request)
{
    owed.erase(std::remove_if(owed.begin(), owed.end(), [&request](const Owed &o) { return o.request == request; }),
               owed.end());
}

int CReplyLedger::copies(const QByteArray &burst, int most)
{
    // The largest count is tried first, so "aaaa" with most 4 gives 4, not 2. An empty burst gives
    // 1.
    for (int m = int(std::min<qint64>(most, burst.size())); m >= 2; --m) {
        if (burst.size() % m != 0)
            continue;
        const QByteArray piece = burst.left(burst.size() / m);
        if (piece.repeated(m) == burst)
            return m;
    }
    return 1;
}
