#pragma once

#include <QComboBox>

// The measurement-range selector ("0,1 T" ... "20 T", index = range code).
// A stored index it has no item for leaves the selection as it was, and the
// stored index is then kept until the operator picks an item, so that a
// range the box could not show is neither lost nor sent as -1.
class MRangeComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kRangeCount = 4;

    explicit MRangeComboBox(QWidget *parent = nullptr);

    // Selects the item of index when there is one.
    void showRange(int index);
    // The range to store: the selected item, or stored while the box does
    // not show it.
    int rangeFor(int stored) const;

private:
    bool m_showsStored = true;
};
