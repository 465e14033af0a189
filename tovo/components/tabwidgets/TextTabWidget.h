#pragma once
// The Text tab: a line of text written as a 3D mesh, placed on a jaw model with a click and
// joined to it, raised or engraved.
#include "tovo/components/TabVisibility.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Tovo::Geometry {
struct Text3DParameters;
}
namespace Tovo::Studies {
class Study;
}
namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Components {

class SpinBox;

/// Keeps no text data: the parameter block and the text mesh live in the active scene's 3D-text
/// tool, and every change is an undo step of the scene. SetStudy is the only refresh.
class TextTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    TextTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
    /// The text edit loses the focus while the tab is taken down: its end of editing no longer
    /// reaches the tab.
    ~TextTabWidget() override;

    /// The study (or null): the controls from the scene's block, Place and Attach by the pick mode.
    void SetStudy(Studies::Study* study);

public slots:
    void PlaceButtonClicked();
    void InflateButtonClicked();
    void TextChanged();
    void FontChanged(const QFont& font);
    void SizeChanged(int size, bool addToHistory);
    void ThicknessChanged(int thickness, bool addToHistory);
    void ModeChanged(int mode);
    void EmbossClicked();

private:
    void CreateContents() override;
    /// Writes the block into the controls without their signals (the emboss box keeps its state).
    void SetControls(const Geometry::Text3DParameters& block);
    /// A new block from the controls (the caller owns it).
    Geometry::Text3DParameters* GetParameters() const;
    /// Installs the controls' block as one undo step when addToHistory, else without one.
    void UpdateParameters(bool addToHistory);

    Studies::Study* m_Study = nullptr;
    Utils::Progress* m_Progress = nullptr;
    QLineEdit* m_Text = nullptr;
    QFontComboBox* m_Font = nullptr;
    QPushButton* m_Place = nullptr;
    QPushButton* m_Attach = nullptr;
    SpinBox* m_Thickness = nullptr;
    SpinBox* m_Size = nullptr;
    QGroupBox* m_FontGroup = nullptr;
    QComboBox* m_Mode = nullptr;
    QCheckBox* m_Emboss = nullptr;
};

} // namespace Tovo::Components
