#pragma once
// The model analyses tab: for the active scene, one orthodontic analysis at a time (chosen in a
// selector), with the tooth-measurement fields it reads and a page of its results. Focusing a
// field starts measuring it in the 3D view, a double click declares it absent, and the mouse
// resting on a result highlights the fields it is computed from. The tab also writes the
// analyses of every scene side by side into a PDF.
#include "tovo/components/TabVisibility.h"

#include <QStringList>

#include <map>
#include <typeindex>
#include <vector>

class QComboBox;
class QLabel;
class QRadioButton;
class QCheckBox;
class QGroupBox;
class QTableWidget;
class QTabWidget;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Measurements {
class Analyse;
class PARIndexAnalyse;
}

namespace Tovo::Components {

class MeasurementEdit;
class PARIndexBuccalOcclusionWidget;
class PARIndexCenterlineWidget;
class PARIndexOverbiteWidget;
class PARIndexOverjetWidget;
class PARIndexSegmentSumWidget;
class TipDialog;

/// Keeps no analysis data: every refresh and slot reads the study's active scene again.
class AnalisysTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    AnalisysTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Stores the study (may be null) and refreshes the tab; with onlyMeasurementFields only the
    /// selector, the page and the measurement fields.
    void SetStudy(Studies::Study* study, bool onlyMeasurementFields = false);
    /// Writes the analyses PDF of the study to fileName; on failure tells the user why and
    /// returns false.
    bool ExportJuxtaposition(const QString& fileName);

    /// "-" for a negative PAR score, else the number.
    static QString FormatScore(int value);
    /// The highlight style of the skin ("Layout" 0 is the dark skin).
    static QString HighlightStyle();

    /// The measurement field of kind; null when the tab has none.
    MeasurementEdit* GetMeasurementField(int kind) const;
    /// While suppressed, showing or hiding the tab neither shows nor hides its tip; off at first.
    void SetTipSuppressed(bool suppressed) { m_TipSuppressed = suppressed; }

public slots:
    void HoverLeaveInSlot(MeasurementEdit* field);
    /// Highlights a result field and the measurement fields it is computed from.
    void ResultHoverEnterInSlot(MeasurementEdit* field);
    void MeasurementFocusInSlot(MeasurementEdit* field);
    void MeasurementDoubleClickSlot(MeasurementEdit* field);
    void visibilityChangedSlot(bool visible);
    void AnalysisIndexChangedSlot(int index);
    void SymetryMaxillaMandibleClickedSlot(bool checked);
    void SymetryTabCurrentChangedSlot(int index);
    void SymetryShowAllStateChangedSlot(int state);
    void SymetryTableCurrentCellChangedSlot(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void SymetryAxisFromGridClickedSlot();
    void SymetryNewAxisClickedSlot();
    /// Open the panel of PAR item n beside the PAR page, preset from the analysis.
    void PARIndex1ClickedSlot() { OpenPARPanel(1); }
    void PARIndex2ClickedSlot() { OpenPARPanel(2); }
    void PARIndex3ClickedSlot() { OpenPARPanel(3); }
    void PARIndex4ClickedSlot() { OpenPARPanel(4); }
    void PARIndex5ClickedSlot() { OpenPARPanel(5); }
    void PARIndex6ClickedSlot() { OpenPARPanel(6); }
    void PARIndex7ClickedSlot() { OpenPARPanel(7); }
    void PARIndex8ClickedSlot() { OpenPARPanel(8); }
    void PARIndex9ClickedSlot() { OpenPARPanel(9); }
    void PARIndex10ClickedSlot() { OpenPARPanel(10); }
    void PARIndex11ClickedSlot() { OpenPARPanel(11); }
    /// Store a panel's choices into the PAR index analysis of the active scene (one undo step
    /// unless unchanged).
    void PARIndexBuccalOcclusionWidgetApplyChangesSlot();
    void PARIndexCenterlineWidgetApplyChangesSlot();
    void PARIndexOverjetWidgetApplyChangesSlot();
    void PARIndexOverbiteWidgetApplyChangesSlot();
    /// Asks for a file name and writes the analyses of every scene side by side into it.
    void CreateJuxtapositionClicked();

private:
    /// The active scene of the study, or null.
    Geometry::Geometry* ActiveScene() const;
    QWidget* CreateMeasurementPanel();
    /// The result page of analyse's class, one field per result row.
    QWidget* CreateResultPage(Measurements::Analyse& analyse);
    QWidget* CreatePARPage();
    void CreatePARPanels(QWidget* parent);
    QWidget* CreateSymetryPage();
    /// A symmetry table of columns columns with its heads.
    QTableWidget* CreateSymetryTable(const QStringList& heads, QWidget* parent);
    /// The PAR index analysis when it is the active scene's current analysis, else null.
    Measurements::PARIndexAnalyse* CurrentPARIndex() const;
    void OpenPARPanel(int item);
    void UpdateMeasurementField(Geometry::Geometry& scene, MeasurementEdit& field);
    void UpdateResults(Geometry::Geometry& scene);
    void UpdatePARIndex(Geometry::Geometry& scene);
    void UpdateSymetry(Geometry::Geometry& scene);
    void SetBackgroundColor(int kind);
    void ClearAllMeasurementsEditsBackgroundColor();
    void ShowTip(const QString& text, QWidget* anchor);

    Studies::Study* m_Study = nullptr;
    bool m_Updating = false;
    bool m_TipSuppressed = false;
    QComboBox* m_Selector = nullptr;
    /// The pages, of which only the current analysis's is shown.
    QWidget* m_Pages = nullptr;
    QWidget* m_MeasurementPanel = nullptr;
    QLabel* m_MeasuringLabel = nullptr;
    std::vector<MeasurementEdit*> m_MeasurementFields;
    std::vector<QGroupBox*> m_FieldGroups;
    /// The page of each analysis class, the result fields of the result pages and the
    /// measurement kinds each result is computed from.
    std::map<std::type_index, QWidget*> m_PagesByAnalysis;
    std::map<std::type_index, std::vector<MeasurementEdit*>> m_ResultFields;
    std::map<MeasurementEdit*, std::vector<int>> m_ResultInputs;
    std::vector<QLabel*> m_PARDisplays;
    /// The widget beside whose top-right corner the PAR panels open.
    QWidget* m_PARAnchor = nullptr;
    PARIndexSegmentSumWidget* m_SegmentSumPanel = nullptr;
    PARIndexBuccalOcclusionWidget* m_BuccalOcclusionPanel = nullptr;
    PARIndexOverjetWidget* m_OverjetPanel = nullptr;
    PARIndexOverbiteWidget* m_OverbitePanel = nullptr;
    PARIndexCenterlineWidget* m_CenterlinePanel = nullptr;
    /// The buccal occlusion panel edits the right side (else the left).
    bool m_BuccalRight = true;
    QRadioButton* m_SymetryMaxilla = nullptr;
    QRadioButton* m_SymetryMandible = nullptr;
    QCheckBox* m_SymetryShowAll = nullptr;
    /// The two symmetry tables: the plane distances of each pair, and these with the heights.
    QTabWidget* m_SymetryTabs = nullptr;
    QTableWidget* m_SymetryTable = nullptr;
    QTableWidget* m_SymetryHeightsTable = nullptr;
    TipDialog* m_Tip = nullptr;
};

} // namespace Tovo::Components
