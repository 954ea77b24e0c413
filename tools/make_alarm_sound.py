#!/usr/bin/python3
"""Writes app/resources/sounds/alarm.wav, the built-in alarm beep: two short
tones (880 Hz, 1175 Hz), 16-bit mono at 22050 Hz with soft edges."""
import math
import struct
import sys
import wave

RATE = 22050


def tone(freq, seconds, volume=0.5):
    n = int(RATE * seconds)
    fade = int(RATE * 0.005)
    out = []
    for i in range(n):
        edge = min(1.0, i / fade, (n - 1 - i) / fade)
        out.append(int(32767 * volume * edge * math.sin(2 * math.pi * freq * i / RATE)))
    return out


def main(path):
    samples = tone(880, 0.09) + [0] * int(RATE * 0.03) + tone(1175, 0.09)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/resources/sounds/alarm.wav")
