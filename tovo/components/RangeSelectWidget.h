#pragma once
// A histogram strip with a selected value range dragged by its markers or as a whole.

#include "tovo/history/layers/RangeFilterTarget.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace Tovo::Components {

/// Shows a logarithmic histogram of 16-bit values between minimum and maximum and the selected
/// range; the user drags the start marker, the stop marker or the whole range.
class RangeSelectWidget : public QWidget, public Tovo::History::Components::RangeFilterTarget {
    Q_OBJECT
public:
    RangeSelectWidget();

    /// Copies the bins and stores the four values; emits nothing.
    void SetHistogram(const std::vector<std::uint32_t>& bins, unsigned short start,
                      unsigned short stop, unsigned short minimum, unsigned short maximum);
    /// Stores the pair, emits RangeChangedSignal (also for an unchanged pair) and repaints.
    void SetRange(unsigned short start, unsigned short stop) override;
    unsigned short GetRangeStart() const override { return rangeStart; }
    unsigned short GetRangeStop() const override { return rangeStop; }
    void RepaintRange() override;

signals:
    void RangeChangedSignal(ushort wRangeStart, ushort wRangeStop);
    void rangeChangeStarted();
    void rangeChangeEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// The column of a value (integer arithmetic, truncated toward zero).
    int columnOf(int value) const;
    /// The value of a column.
    int valueAt(int x) const;
    bool isDragging() const { return draggingStart || draggingStop || draggingWhole; }
    void hover(int x);
    void dragStart(int x);
    void dragStop(int x);
    void dragWhole(int x);

    std::vector<std::uint32_t> histogram;
    unsigned short rangeStart = 0;
    unsigned short rangeStop = 0;
    unsigned short minimum = 0;
    unsigned short maximum = 0;
    bool draggingStart = false;
    bool draggingStop = false;
    bool draggingWhole = false;
    int pressX = 0;
    unsigned short startAtPress = 0;
    unsigned short stopAtPress = 0;
    bool wholeDragAllowed = true;
    bool startDragAllowed = true;
    bool stopDragAllowed = true;
};

} // namespace Tovo::Components
