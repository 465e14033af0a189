#pragma once
// The side profile of one implant layer inside the implant creator, with the boxes that edit it.

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPainter;

namespace Tovo::Implants {
class ImplantLayer;
class ImplantSettings;
} // namespace Tovo::Implants

namespace Tovo::Components {

class DoubleSpinBox;

/// Draws the current layer of an implant definition as a profile (20 pixels per millimetre, the
/// axis at x = 580, the highest top of the library layers at y = 40) and places beside it a
/// diameter box at every segment boundary, a height box beside every segment and, for the
/// abutment, the tilt of the top segment. Edits go straight into the layer (not owned).
class ImplantsCreatorRenderAreaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ImplantsCreatorRenderAreaWidget(QWidget* parent);

    /// The definition to show (not owned, may be null).
    void SetParameters(Implants::ImplantSettings* parameters);
    /// Shows the layer of this index, with new boxes.
    void SetCurrentLayer(int index);
    /// Whether the other library layers are drawn in thin black beside the current one.
    void SetShowAllLayers(bool show);
    /// Matches the boxes to the layer again and repaints.
    void Refresh();

    /// Diameter boxes, one per segment boundary, top first.
    const std::vector<DoubleSpinBox*>& GetDiameterBoxes() const { return m_RadiusBoxes; }
    /// Height boxes, one per segment, top first.
    const std::vector<DoubleSpinBox*>& GetHeightBoxes() const { return m_HeightBoxes; }
    /// The tilt box of the top segment (null while the layer has no segment).
    DoubleSpinBox* GetAngleBox() const { return m_AngleBox; }
    /// The read-only sum of the segment heights.
    QLineEdit* GetTotalHeightEdit() const { return m_TotalHeight; }

    QSize sizeHint() const override { return QSize(400, 200); }
    QSize minimumSizeHint() const override { return QSize(100, 100); }

public slots:
    /// Stores every box's value into the current layer and lays out again.
    void valueChangedClickSlot(double value, bool addHistory);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Implants::ImplantLayer* CurrentLayer() const;
    bool IsInsertLayer() const;
    // Pixels the stack moves down so that its highest top lands at the top margin.
    double Shift() const;
    DoubleSpinBox* MakeBox(double minimum, double maximum, double step);
    void AppendSegmentRow();
    void RemoveSegmentRow();
    void UpdateLayout();
    // Draws the layer segment by segment; the current layer gets its outline, axis and
    // dimension lines, any other one thin black edges.
    void DrawLayer(QPainter& painter, const Implants::ImplantLayer& layer, bool current) const;

    bool m_Updating = false;
    bool m_ShowAllLayers = true;
    int m_CurrentLayer = 0;
    Implants::ImplantSettings* m_Parameters = nullptr;
    QLabel* m_AngleLabel = nullptr;
    QLabel* m_TotalLabel = nullptr;
    QLineEdit* m_TotalHeight = nullptr;
    std::vector<DoubleSpinBox*> m_RadiusBoxes;
    std::vector<DoubleSpinBox*> m_HeightBoxes;
    DoubleSpinBox* m_AngleBox = nullptr;
};

} // namespace Tovo::Components
