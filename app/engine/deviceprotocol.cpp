/*
 * Stateless helpers that compose command bytes and read reply bytes. The number parsers return a
 * default on bad input, so a caller that must tell a real 0 from a failure passes ok.
 */
#include "deviceprotocol.h"

#include <algorithm>
#include <limits>

namespace DeviceProtocol {

QByteArray untilZero(const QByteArray &reply)
{
    const int zero = reply.indexOf('\0');
    return zero < 0 ? reply : reply.left(zero);
}

quint16 numericReply(const QByteArray &reply, bool *ok)
{
    bool parsed = false;
    // The first two characters are skipped unchecked: "a01F" gives 31, and a reply with nothing
    // after them fails to parse.
    const uint value = reply.mid(2).trimmed().toUInt(&parsed, 16);
    parsed = parsed && value <= 0xFFFF;
    if (ok)
        *ok = parsed;
    return parsed ? quint16(value) : quint16(0);
}

QString deviceName(const QByteArray &reply)
{
    // Tested before the text is read, as 0xFF is also a valid Latin-1 character.
    if (reply.size() == 48 && std::all_of(reply.cbegin(), reply.cend(),
                                          [](char c) { return quint8(c) == 0xFF; }))
        return QStringLiteral("5KLV");
    return QString::fromLatin1(untilZero(reply));
}

QByteArray rateText(unsigned value)
{
    if (value <= 9)
        return QByteArray::number(value);
    // 12 gives '<' (code 60); from 207 up the result stays at 255.
    return QByteArray(1, char(quint8(std::min(48u + value, 255u))));
}

QByteArray setRateCommand(int rate)
{
    // Without the lower bound, -1 would wrap round to code 47, a '/'.
    return QByteArrayLiteral("d1") + rateText(unsigned(std::max(rate, 0)));
}

QByteArray setRangeCommand(int range)
{
    return QByteArrayLiteral("x1") + QByteArray::number(range);
}

QString replyDump(const QByteArray &reply)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray dump = QByteArray::number(reply.size()) + " : ";
    dump.reserve(dump.size() + reply.size() * 5);
    for (char c : reply) {
        const quint8 b = quint8(c);
        dump += "0x";
        dump += hex[b >> 4];
        dump += hex[b & 0x0F];
        dump += ' ';
    }
    return QString::fromLatin1(dump);
}

int parseQueryReply(const QString &reply, const QString &request, int fallback, QString *rest,
                    bool *ok)
{
    QString text = reply;
    text.remove(request, Qt::CaseSensitive);
    bool parsed = false;
    const uint value = text.toUInt(&parsed, 10);
    parsed = parsed && value <= uint(std::numeric_limits<int>::max());
    // The remaining text is handed out even when it is no number.
    if (rest)
        *rest = text;
    if (ok)
        *ok = parsed;
    return parsed ? int(value) : fallback;
}

} // namespace DeviceProtocol
