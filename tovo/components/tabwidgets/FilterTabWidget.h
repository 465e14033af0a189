#pragma once
// The Filters tab: display ranges and filters of the volume.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class FilterTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    FilterTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

signals:
    /// The picture display range changed (start, end).
    void ImageRangeChangedSignal(unsigned short start, unsigned short end);
    /// The volume display range changed (start, end).
    void VolumeRangeChangedSignal(unsigned short start, unsigned short end);
};

} // namespace Tovo::Components
