/*
 * Passes each log line on to a sink or holds it back, judging by a key made from its type,
 * category and text. For each key a record keeps when a line was last written, how many were held
 * back since and the text of the latest. A new message, a sweep or a flush turns that count into a
 * line. The records are guarded by one mutex, which is also held while the sink writes, so a sink
 * must not log through the same throttle.
 */
#include "clogthrottle.h"

#include <QElapsedTimer>
#include <QMutexLocker>

#include <memory>

namespace {

// Looking for ended intervals at every message of a flood would cost more
// than the message itself.
constexpr qint64 kSweepEveryMs = 100;

std::unique_ptr<CLogThrottle> installed;
QtMessageHandler previousHandler = nullptr;

void throttledHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    installed->message(type, context, text);
}

qint64 monotonicMs()
{
    static QElapsedTimer clock;
    static QBasicMutex mutex;
    QMutexLocker lock(&mutex);
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

// An empty clock is replaced by monotonicMs, which counts from its own first call.
CLogThrottle::CLogThrottle(Sink sink, Clock clock)
    : m_sink(std::move(sink))
    , m_clock(clock ? std::move(clock) : Clock(&monotonicMs))
{
}

QString CLogThrottle::kindKey(QtMsgType type, const char *category, const QString &text)
{
    QString key = QString::number(int(type)) + QLatin1Char(' ') + QLatin1String(category ? category : "")
                  + QLatin1Char(' ');
    key.reserve(key.size() + text.size());
    bool inNumber = false;
    // A run of digits becomes one #, so "retry 9 of 20" and "retry 10 of 20" both give "retry # of
    // #", while "1.5" gives "#.#".
    for (const QChar c : text) {
        const bool digit = c.isDigit();
        if (!digit)
            key += c;
        else if (!inNumber)
            key += QLatin1Char('#');
        inNumber = digit;
    }
    return key;
}

void CLogThrottle::write(const Kind &kind, const QString &text, int more, qint64 now)
{
    const QMessageLogContext context(nullptr, 0, nullptr, kind.category.constData());
    if (more <= 0) {
        m_sink(kind.type, context, text);
        return;
    }
    // With shownAt 1000, now 3500 and more 4, the text ends in "(and 4 more like it in 2.5 s)".
    const QString seconds = QString::number(double(now - kind.shownAt) / 1000.0, 'f', 1);
    m_sink(kind.type, context,
           QStringLiteral("%1 (and %2 more like it in %3 s)").arg(text).arg(more).arg(seconds));
}

void CLogThrottle::sweep(qint64 now)
{
    for (auto it = m_kinds.begin(); it != m_kinds.end();) {
        Kind &kind = it.value();
        if (now - kind.shownAt < kIntervalMs) {
            ++it;
            continue;
        }
        if (kind.suppressed == 0) {
            it = m_kinds.erase(it);
            continue;
        }
        // The last held text is itself written, so it is taken off the count: 5 held back give
        // that text and "4 more", 1 gives the plain text.
        write(kind, kind.lastText, kind.suppressed - 1, now);
        kind.shownAt = now;
        kind.suppressed = 0;
        kind.lastText.clear();
        ++it;
    }
}

void CLogThrottle::message(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt ends the program after a fatal message, so it goes out at once, without the lock or a
    // count.
    if (type == QtFatalMsg) {
        m_sink(type, context, text);
        return;
    }
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock();
    const QString key = kindKey(type, context.category, text);
    auto it = m_kinds.find(key);
    if (it != m_kinds.end() && now - it->shownAt < kIntervalMs) {
        ++it->suppressed;
        it->lastText = text;
    } else if (it == m_kinds.end() && m_kinds.size() >= kMaxKinds) {
        m_sink(type, context, text);
    } else {
        // This line carries the count of the ones held back before it.
        if (it == m_kinds.end())
            it = m_kinds.insert(key, Kind{type, QByteArray(context.category ? context.category : ""), now, 0, {}});
        write(*it, text, it->suppressed, now);
        it->shownAt = now;
        it->suppressed = 0;
        it->lastText.clear();
    }
    // The second test keeps sweeps going if the clock steps back.
    if (now - m_lastSweep >= kSweepEveryMs || now < m_lastSweep) {
        m_lastSweep = now;
        sweep(now);
    }
}

void CLogThrottle::flush()
{
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock();
    for (Kind &kind : m_kinds) {
        if (kind.suppressed > 0)
            write(kind, kind.lastText, kind.suppressed - 1, now);
    }
    m_kinds.clear();
}

CLogThrottle::Installation::Installation()
{
    if (installed)
        return;
    // The object must exist before the handler is installed, because throttledHandler dereferences
    // it.
    installed = std::make_unique<CLogThrottle>(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            previousHandler(type, context, text);
        });
    previousHandler = qInstallMessageHandler(&throttledHandler);
}

CLogThrottle::Installation::~Installation()
{
    if (!installed)
        return;
    // The old handler goes back first, so that new messages bypass the throttle while it writes
    // its last counts.
    qInstallMessageHandler(previousHandler);
    installed->flush();
    installed.reset();
}
