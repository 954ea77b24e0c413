#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The text vocabulary shared by USB and networked devices: how requests are
// composed and how replies are read. Replies carry no length field and no
// terminator; a zero byte ends the text part.
namespace DeviceProtocol {

// Largest reply a device may hand back to a text command.
constexpr int kMaxReplyBytes = 20000;
// Largest command the worker sends; longer texts are refused.
constexpr int kMaxCommandBytes = 15000 - 1;

// The bytes of a reply up to its first zero byte.
QByteArray untilZero(const QByteArray &reply);

// "a0", "e0", "t": two characters, then an unsigned 16-bit hexadecimal number
// (either case, white space around it allowed). Anything else gives 0; ok
// tells whether a number was there.
quint16 numericReply(const QByteArray &reply, bool *ok = nullptr);

// "c": 48 bytes 0xFF name the "5KLV" edition; otherwise the text up to the
// first zero byte (each byte one Latin-1 character).
QString deviceName(const QByteArray &reply);

// A rate or "v1x" value: 0..9 as one digit, 10 and above as the single
// character with code 48 + value (10 gives ':'). Values whose character would
// not fit in one byte are clamped to the largest that does.
QByteArray rateText(unsigned value);
QByteArray setRateCommand(int rate);   // "d1" + rate
QByteArray setRangeCommand(int range); // "x1" + range in decimal

// "<length> : 0x.. 0x.. " with two lowercase hex digits and a blank per byte.
QString replyDump(const QByteArray &reply);

// "d0"/"x0" replies: every copy of the echoed request removed, the rest read
// as an unsigned decimal number; fallback when that fails.
int parseQueryReply(const QString &reply, const QString &request, int fallback, QString *rest,
                    bool *ok);

} // namespace DeviceProtocol
