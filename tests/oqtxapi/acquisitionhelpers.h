#pragma once

#include <QVector>

// Reads from one device until n values arrived or timeoutMs passed.
QVector<double> readSamples(int serial, int n, int timeoutMs);
// Waits until DAQGetState returns something other than 0 or timeoutMs passed.
int waitForState(int serial, int timeoutMs);
// The value the n-th sample of a simulated device should read as.
double expectedValue(quint64 n, unsigned gain);
// The index of the first value that does not follow the simulated device's
// samples from sample 0 on, or -1.
int firstMismatch(const QVector<double> &values, unsigned gain);
