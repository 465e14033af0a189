#pragma once
// The Cracow tab: the user measures eight tooth measurements of the Cracow analysis on the active
// scene; Copy stores their values, the two arch depths derived from their points and the lengths
// of both dental arches as the scene's eight Cracow values. The tab also inserts phantom teeth.
#include "tovo/components/TabVisibility.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class MeasurementEdit;

/// Keeps no analysis data: every slot reads the study's active scene again.
class CracowTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    static constexpr int FieldCount = 8;
    static constexpr int ValueCount = 8;

    CracowTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
    /// The fields' focus changes while the tab goes reach it no more.
    ~CracowTabWidget() override;

    /// Stores the study (may be null) and shows the active scene's measurements and Cracow values.
    void SetStudy(Studies::Study* study);
    /// The tooth-measurement kind of result field R1 to R8 (index 0 to 7).
    static int FieldKind(int index);
    /// A Cracow value as the tab shows it: "undefined" for a distance between parallel lines.
    static QString FormatValue(float value);

public slots:
    void MeasurementFocusInSlot(MeasurementEdit* field);
    void MeasurementFocusOutSlot(MeasurementEdit* field);
    void AddPhantomToothButtonClicked();
    void PhantomCurrentIndexChanged(int index);
    void CopyMeasurementsButtonClicked();

private:
    Geometry::Geometry* ActiveScene() const;
    /// Shows the value of each complete measurement in its field (others keep their text).
    void ShowMeasurements(Geometry::Geometry& scene);
    void ShowValues(const Geometry::Geometry* scene);

    Studies::Study* m_Study = nullptr;
    /// Set while the tab fills its fields: focus then starts no measurement.
    bool m_Blocking = false;
    std::array<MeasurementEdit*, FieldCount> m_Fields{};
    std::array<QLabel*, ValueCount> m_Values{};
    QComboBox* m_Phantoms = nullptr;
    QPushButton* m_AddPhantom = nullptr;
};

} // namespace Tovo::Components
