#pragma once

#include <QComboBox>

// The measurement-range selector ("0,1 T" ... "20 T", index = range code).
// A stored index it has no item for leaves the selection as it was; the page
// then takes the range shown, so that what the box shows is what is stored
// and sent to the device.
class MRangeComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kRangeCount = 4;

    explicit MRangeComboBox(QWidget *parent = nullptr);

    // Selects the item of index when there is one; returns the range shown.
    int showRange(int index);
};
