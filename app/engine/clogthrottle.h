#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <functional>

// Keeps a flood of one message out of the log: lines of one kind (type,
// category and text with its numbers left out) reach the log at most once
// per interval. The first goes out at once; the ones after it are counted,
// and the next line of that kind (or the end of the interval, seen at the
// next message or at flush) tells how many there were.
class CLogThrottle
{
public:
    static constexpr qint64 kIntervalMs = 1000;
    // Kinds followed at once; past it, messages of further kinds go out unthrottled.
    static constexpr int kMaxKinds = 256;

    using Sink = std::function<void(QtMsgType, const QMessageLogContext &, const QString &)>;
    using Clock = std::function<qint64()>;

    // sink writes a line; clock gives milliseconds (a monotonic clock when empty).
    explicit CLogThrottle(Sink sink, Clock clock = Clock());

    void message(QtMsgType type, const QMessageLogContext &context, const QString &text);
    // Writes the counts still pending.
    void flush();

    // Puts one throttle in front of the process's message handler while it lives.
    class Installation
    {
    public:
        Installation();
        ~Installation();
        Installation(const Installation &) = delete;
        Installation &operator=(const Installation &) = delete;
    };

private:
    struct Kind
    {
        QtMsgType type = QtDebugMsg;
        QByteArray category;
        qint64 shownAt = 0;
        int suppressed = 0;
        QString lastText;
    };

    static QString kindKey(QtMsgType type, const char *category, const QString &text);
    // Writes the pending count of every kind whose interval has ended and
    // forgets kinds with nothing pending.
    void sweep(qint64 now);
    void write(const Kind &kind, const QString &text, int more, qint64 now);

    Sink m_sink;
    Clock m_clock;
    QMutex m_mutex;
    QHash<QString, Kind> m_kinds;
    qint64 m_lastSweep = 0;
};
