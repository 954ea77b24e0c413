/*
 * Reads a scenario file of "key = value" lines into a SimScenario, on top of the defaults already
 * in it. Plain keys go through a table of setters bound to the fields; keys that need more than
 * one plain conversion are handled before the table is searched. The first line that cannot be
 * used ends the load with its line number in the error, and fields set by earlier lines keep their
 * new values. Limits that a single setter cannot express are checked after the last line.
 */
#include "simscenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>
#include <map>

namespace {

// Base 0 takes C notation: "0x10" is 16 and "010" is 8. Empty text, trailing characters or a value
// outside low..high fail and leave out unchanged.
bool toBounded(const QString &text, int low, int high, int &out)
{
    bool ok = false;
    const int value = text.toInt(&ok, 0);
    if (!ok || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool toNumberSet(const QString &text, QSet<int> &out)
{
    out.clear();
    // Empty parts are dropped, so "3,,5" gives 3 and 5, and an empty value gives an empty set.
    // Numbers start at 1, like the device's counters of reads and writes.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int n = 0;
        if (!toBounded(part.trimmed(), 1, 1000000000, n))
            return false;
        out.insert(n);
    }
    return true;
}

bool toHex(const QString &text, QByteArray &out)
{
    const QByteArray compact = text.toLatin1().replace(' ', QByteArray());
    if (compact.size() % 2 != 0)
        return false;
    // fromHex() skips characters that are not hex digits, so they must be refused here or the
    // remaining digits would pair up differently.
    for (const char c : compact)
        if (!isxdigit(uchar(c)))
            return false;
    out = QByteArray::fromHex(compact);
    return true;
}

} // namespace

bool SimScenario::load(const QString &path, SimScenario &s, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    using Setter = std::function<bool(const QString &)>;
    // The setters hold references into s, so they must not outlive this call.
    const auto number = [](int &field, int low, int high) {
        return Setter([&field, low, high](const QString &v) { return toBounded(v, low, high, field); });
    };
    const auto flag = [](bool &field) {
        return Setter([&field](const QString &v) {
            int n = 0;
            if (!toBounded(v, 0, 1, n))
                return false;
            field = n == 1;
            return true;
        });
    };
    const auto text = [](QString &field) { return Setter([&field](const QString &v) { field = v; return true; }); };
    const auto bytes = [](QByteArray &field, int maxSize) {
        return Setter([&field, maxSize](const QString &v) {
            field = v.toLatin1();
            return field.size() <= maxSize;
        });
    };
    const auto numbers = [](QSet<int> &field) { return Setter([&field](const QString &v) { return toNumberSet(v, field); }); };
    // The two clock keys cannot be given below 0; left out, they keep -1, which turns them off.
    const std::map<QString, Setter> setters = {
        {QStringLiteral("devices"), number(s.devices, 0, 10)},
        {QStringLiteral("list-fails"), flag(s.listFails)},
        {QStringLiteral("product"), text(s.product)},
        {QStringLiteral("serial"), text(s.serial)},
        {QStringLiteral("sensors"), number(s.sensors, 0, 0xFFF)},
        {QStringLiteral("chanpertemp"), number(s.chanPerTemp, 0, 0xFFF)},
        {QStringLiteral("measurements"), number(s.measurements, 0, 0xFFF)},
        {QStringLiteral("width"), number(s.width, 2, 4)},
        {QStringLiteral("period"), number(s.period, 1, 60000)},
        {QStringLiteral("rate"), number(s.rate, 0, 74)},
        {QStringLiteral("range"), number(s.range, 0, 1000000)},
        {QStringLiteral("reply-zeros"), number(s.replyZeros, 0, 1000)},
        {QStringLiteral("firmware"), bytes(s.firmware, 20000)},
        {QStringLiteral("handshake"), bytes(s.handshake, 48)},
        {QStringLiteral("modules"), number(s.modules, 0, 9)},
        {QStringLiteral("busy"), number(s.busy, 0, 1000000)},
        {QStringLiteral("fail-read"), numbers(s.failRead)},
        {QStringLiteral("fail-write"), numbers(s.failWrite)},
        {QStringLiteral("drop-reply"), numbers(s.dropReply)},
        {QStringLiteral("rom-not-ready"), number(s.romNotReady, 0, 1000000)},
        {QStringLiteral("commit-nak"), number(s.commitNak, 0, 1000000)},
        {QStringLiteral("clock-stop-after"), number(s.clockStopAfter, 0, 1000000000)},
        {QStringLiteral("clock-reset-after"), number(s.clockResetAfter, 0, 1000000000)},
        {QStringLiteral("realtime"), flag(s.realtime)},
    };

    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first "=" splits the line, so a value may contain further ones.
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        const auto apply = [&]() {
            // This refuses a line without "=" and a line that begins with it.
            if (eq <= 0)
                return false;
            if (key == QLatin1String("stale"))
                return toHex(value, s.stale) && s.stale.size() <= 15000;
            if (key.startsWith(QLatin1String("rom."))) {
                int bank = 0;
                QByteArray content;
                // A bank holds 8 pages of 256 bytes, 2048 in all. SimSensorDevice copies the
                // content into a buffer of that size and relies on this limit.
                if (!toBounded(key.mid(4), 0, 9, bank) || !toHex(value, content) || content.size() > 8 * 256)
                    return false;
                s.rom[bank] = content;
                return true;
            }
            if (key == QLatin1String("plug-file")) {
                // A relative name lies beside the scenario file.
                s.plugFile = QFileInfo(path).absoluteDir().absoluteFilePath(value);
                return !value.isEmpty();
            }
            if (key == QLatin1String("unplug-after")) {
                // The last colon splits off the count: "b:3" means the third "b". Without a colon
                // the count is left as it is, 1 by default.
                const int colon = value.lastIndexOf(QLatin1Char(':'));
                s.unplugCommand = (colon < 0 ? value : value.left(colon)).toLatin1();
                return !s.unplugCommand.isEmpty()
                       && (colon < 0 || toBounded(value.mid(colon + 1), 1, 1000000000, s.unplugCount));
            }
            if (key.startsWith(QLatin1String("block."))) {
                int number = 0;
                QByteArray content;
                // Block numbers start at 1 because the device raises its counter before it looks
                // up the reply.
                if (!toBounded(key.mid(6), 1, 100000, number) || !toHex(value, content)
                    || content.size() > kMaxBlockBytes)
                    return false;
                s.blocks[number] = content;
                return true;
            }
            const auto it = setters.find(key);
            return it != setters.end() && it->second(value);
        };
        const bool ok = apply();
        if (!ok) {
            error = QStringLiteral("%1:%2: cannot use \"%3\"").arg(path).arg(lineNumber).arg(line);
            return false;
        }
    }
    // The setter's range of 2 to 4 lets 3 through, so it is refused here.
    if (s.width != 2 && s.width != 4) {
        error = QStringLiteral("%1: width must be 2 or 4").arg(path);
        return false;
    }
    // Each full group of chanPerTemp sensors adds one channel. The defaults give 24 + 24 / 3 = 32
    // channels and a block of 1 + 1 * (4 + 32 * 4) = 133 bytes.
    const qint64 channels = s.sensors + (s.chanPerTemp > 0 ? s.sensors / s.chanPerTemp : 0);
    if (1 + qint64(s.measurements) * (4 + channels * s.width) > kMaxBlockBytes) {
        error = QStringLiteral("%1: a data block of this size is beyond the simulator").arg(path);
        return false;
    }
    return true;
}
