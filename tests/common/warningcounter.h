#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <atomic>

// Counts the warnings of one logging category while it lives (from any
// thread); every message still reaches the handler that was installed.
class WarningCounter
{
public:
    explicit WarningCounter(const char *category = "orvex.engine")
    {
        watched = category;
        count = 0;
        previous = qInstallMessageHandler(&WarningCounter::handle);
    }
    ~WarningCounter() { qInstallMessageHandler(previous); }
    WarningCounter(const WarningCounter &) = delete;
    WarningCounter &operator=(const WarningCounter &) = delete;

    int warnings() const { return count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && context.category && watched == context.category)
            ++count;
        previous(type, context, text);
    }
    static inline QByteArray watched;
    static inline std::atomic_int count{0};
    static inline QtMessageHandler previous = nullptr;
};
