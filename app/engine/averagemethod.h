#pragma once

#include <QtGlobal>

// How the values of an averaging window are combined: the one method enum of
// the plot, the values page and the recorder. The codes are those the values
// page reports and the recording settings keep; any other code adds nothing.
enum class AverageMethod : qint16 { ArithmeticMean = 0, RootMeanSquare = 3 };
