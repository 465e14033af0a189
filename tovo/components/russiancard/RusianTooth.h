#pragma once
// One tooth of the orthodontic card's dental formula, drawn as a square divided into four, five
// or six surfaces, each of which can carry a one-letter finding code (caries at the spot stage,
// carious cavity, filling, hypoplasia, fluorosis, root). The editor keeps the codes of one tooth
// only; its owner moves them to and from the card record when the tooth changes.

#include <QPolygon>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QMenu;
class QAction;

namespace Tovo::Components {

class RusianTooth : public QWidget
{
    Q_OBJECT
public:
    using SurfaceCodes = std::array<std::wstring, 6>;

    /// toothKind: 1, 2 or 3 for four, five or six surfaces, anything else for no tooth.
    /// chartPicture (not owned) gets the keyboard focus back after each click, menu choice or
    /// Return.
    RusianTooth(int toothKind, QWidget* chartPicture, QWidget* parent);
    ~RusianTooth() override;

    /// Shows the tooth with this FDI number; the previous tooth becomes GetPreviousTooth. A new
    /// tooth starts with surface 1 selected.
    void SetTooth(int tooth);
    /// Replaces the codes of the six surfaces.
    void SetSurfaceCodes(SurfaceCodes codes);

    int GetCurrentTooth() const { return m_CurrentTooth; }
    int GetPreviousTooth() const { return m_PreviousTooth; }
    int GetToothKind() const { return m_ToothKind; }
    const SurfaceCodes& GetSurfaceCodes() const { return m_Codes; }
    /// 1 to 6, or 0 or -1 for none.
    int GetSelectedSurface() const { return m_SelectedSurface; }
    void SetSelectedSurface(int surface) { m_SelectedSurface = surface; }
    /// The outline of a surface (1 to 6) of the current kind at the current size; empty when the
    /// kind has no such surface.
    QPolygon SurfaceOutline(int surface) const;

signals:
    /// A code was picked from the menu for the current tooth: the owner stores the codes in the
    /// card record and hands back what it stored.
    void ChangeTooth(int nTooth);

public slots:
    void ActionTriggered(QAction* action);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildOutlines();
    int SurfacesOfKind() const;
    void FocusChart();

    QWidget* m_ChartPicture;
    int m_ToothKind;
    std::unique_ptr<QMenu> m_Menu;
    int m_SelectedSurface = 0;
    int m_CurrentTooth = 0;
    int m_PreviousTooth = 0;
    SurfaceCodes m_Codes;
    /// The outlines of the surfaces of kinds 1, 2 and 3, surface n at index n - 1.
    std::array<std::array<QPolygon, 6>, 3> m_Outlines;
};

} // namespace Tovo::Components
