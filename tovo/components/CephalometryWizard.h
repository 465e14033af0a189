#pragma once
// The editor of cephalometry definitions: a wizard of five pages (name, points, lines,
// functions, help pictures) that edits a working definition, reads it from a definition file and
// writes it to one.

#include <QWizard>

#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QIcon;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace Tovo::Cephalometry {
class Cephalometry;
struct CephalometryLine;
struct CephalometryPoint;
} // namespace Tovo::Cephalometry

namespace Tovo::Components {

class CephalometryHelpPicture;
class ColorPickWidget;
class GroupButton;

/// Owns its working definition, which belongs to no scene; the records refer to each other by
/// position, and moving or removing a record takes the references to it along (a record still
/// referred to cannot be removed).
class CephalometryWizard : public QWizard {
    Q_OBJECT
public:
    enum PageId { NamePage = 0, PointsPage = 1, LinesPage = 2, FunctionsPage = 3, HelpPicturesPage = 4 };

    CephalometryWizard(const QString& title, QWidget* parent);
    ~CephalometryWizard() override;

    /// The window title and the Next button (and the help page's step buttons) for the page shown.
    void UpdatePage();
    /// The nine kinds of measurement into the kind list; the editor then shows only the name.
    void FillFunctionKinds();
    /// Reads the definition file into the working definition and lists its records; false (the
    /// reader logs why) when the file cannot be opened, and nothing is to be edited then.
    bool LoadDefinition(const std::wstring& path);
    /// Asks where to save and writes the working definition there; a failed write is reported,
    /// a cancelled dialog writes nothing. Whether a file was written.
    bool WriteDefinition();
    const Cephalometry::Cephalometry& GetDefinition() const { return *m_Definition; }

public slots:
    void OnNext();
    void OnBack();
    void OnFinish();
    // Points page.
    void AddPointClickedSlot();
    void SavePointClickedSlot();
    void RemovePointClickedSlot();
    void MovePointUpClickedSlot();
    void MovePointDownClickedSlot();
    void SelectPointOnClick(int row);
    void DoThrowChangedSlot(int state);
    void MidPointChangedSlot(int state);
    void CrosLineChangedSlot(int state);
    void ButtonChanged(QAbstractButton* button);
    // Lines page.
    void AddLineClickedSlot();
    void SaveLineClickedSlot();
    void RemoveLineClickedSlot();
    void SelectLineOnClick(int row);
    void PararelToFirstChangedSlot(int state);
    void PararelToSecondChangedSlot(int state);
    // Functions page.
    void FunctionIDChangedSlot(int kind);
    void AddFunctionClickedSlot();
    void SaveFunctionClickedSlot();
    void RemoveFunctionClickedSlot();
    void MoveFunctionUpClickedSlot();
    void MoveFunctionDownClickedSlot();
    void SelectFunctionOnClick(int row);
    // Help-pictures page.
    void SelectFinalOnClick(int row);
    void HelpPictureChangedSlot(int index);
    void FinalShowAllPointsClicked();
    void AddHelpPictureButtonClicked();
    void NextPointButtonClicked();
    void PrevPointButtonClicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;

private:
    static QString Text(const std::wstring& text);
    /// The icon of the skin's icon file name.
    static QIcon LayoutIcon(const wchar_t* name);
    void BuildNamePage();
    void BuildPointsPage();
    void BuildLinesPage();
    void BuildFunctionsPage();
    void BuildHelpPicturesPage();
    /// The Next, Back and Finish buttons run OnNext, OnBack and OnFinish instead of moving alone.
    void TakeOverButtons();

    // Points page (CephalometryWizard_Points.cpp).
    /// The name and sign fields simplified; blanks removed or turned into "_".
    void PointTexts(bool underscores, QString& name, QString& sign) const;
    /// The first refused rule of a point edit (skipping the point at row for the uniqueness
    /// checks), shown as "Adding point error"; true when the entries may be stored.
    bool CheckPoint(const QString& name, const QString& sign, int skippedRow);
    /// Kind and arguments from the checked option and its lists.
    void PointKind(int& kind, int& first, int& second) const;
    /// Whether the point at row, given the editor's kind and arguments, would be computed from
    /// itself through its references.
    bool PointEditMakesCycle(int row) const;
    /// The editor's entries (with the given normalised texts) into point; its ID and help spot stay.
    void StorePoint(Cephalometry::CephalometryPoint& point, const QString& name, const QString& sign) const;
    /// Shows the first (and second) point and line option lists, refilled, as many as asked.
    void ShowOptionLists(int points, int lines);
    /// Loads a point's kind, arguments, name, sign and colour into the editor.
    void ShowPoint(const Cephalometry::CephalometryPoint& point, bool withDescription);
    /// Empties the editor after an add or save and returns to add mode.
    void ResetPointEditor();
    void SetPointAddMode();
    /// Moves the selected point by step places.
    void MovePoint(int step);
    /// Refills a point or line option list with its placeholder and the records.
    void FillPointOptions(QComboBox* list, const QString& placeholder, const QString& separator) const;
    void FillLineOptions(QComboBox* list, const QString& placeholder, const QString& separator) const;

    // Lines page (CephalometryWizard_Lines.cpp).
    void FillLinePoints();
    void LineTexts(QString& name, QString& sign) const;
    /// The first refused rule of a line edit (uniqueness skipping the line at row; the same two
    /// points only when adding), shown as "Adding line error"; true when the entries may be stored.
    bool CheckLine(const QString& name, const QString& sign, int skippedRow, bool adding);
    /// Whether the line at row, through the editor's two points, would make a derived point that
    /// uses it be computed from itself.
    bool LineEditMakesCycle(int row) const;
    QString LineItemText(int line) const;
    /// The editor's entries into line; its ID stays.
    void StoreLine(Cephalometry::CephalometryLine& line, const QString& name, const QString& sign) const;
    /// The list text of the line being added or saved: its points as their lists name them.
    QString EditedLineText(const QString& name, const QString& sign) const;
    void ResetLineEditor();
    void SetLineAddMode();

    // Functions page (CephalometryWizard_Functions.cpp).
    /// Hides the argument lists and their labels (the reset of the page).
    void ResetFunctionsPage();
    void FunctionTexts(QString& name, QString& sign) const;
    /// The first refused rule of a function edit, shown as "Adding function error".
    bool CheckFunction(const QString& name, const QString& sign, int skippedRow, bool saving);
    QString FunctionItemText(int function) const;
    void ResetFunctionEditor();
    void SetFunctionAddMode();
    void MoveFunction(int step);
    /// Loads a function into the editor (the fourth argument when asked).
    void ShowFunction(int function, bool withFourth);

    // Help pictures (CephalometryWizard_HelpPictures.cpp).
    void PrepareHelpPictures();
    /// The point of the help list's row (the row-th free point); null when there is none.
    Cephalometry::CephalometryPoint* HelpPoint(int row) const;
    void SaveMarker(Cephalometry::CephalometryPoint& point) const;
    void ShowHelpPoint(const Cephalometry::CephalometryPoint& point);
    /// The help picture chosen in the picture list into the view (an empty one when none).
    void ShowChosenPicture();

    std::unique_ptr<Cephalometry::Cephalometry> m_Definition;
    int m_NextPointId = 0;
    QWizardPage* m_Pages[5] = {};

    QLineEdit* m_Name = nullptr;

    QLineEdit* m_PointName = nullptr;
    QLineEdit* m_PointSign = nullptr;
    QLineEdit* m_PointDescription = nullptr;
    ColorPickWidget* m_PointColour = nullptr;
    QCheckBox* m_Project = nullptr;
    QCheckBox* m_Mid = nullptr;
    QCheckBox* m_Cross = nullptr;
    GroupButton* m_Options = nullptr;
    QComboBox* m_FirstPoint = nullptr;
    QComboBox* m_SecondPoint = nullptr;
    QComboBox* m_FirstLine = nullptr;
    QComboBox* m_SecondLine = nullptr;
    QPushButton* m_AddPoint = nullptr;
    QPushButton* m_SavePoint = nullptr;
    QListWidget* m_PointList = nullptr;
    QPushButton* m_RemovePoint = nullptr;
    QPushButton* m_PointUp = nullptr;
    QPushButton* m_PointDown = nullptr;

    QLineEdit* m_LineName = nullptr;
    QLineEdit* m_LineSign = nullptr;
    ColorPickWidget* m_LineColour = nullptr;
    QComboBox* m_LineFirst = nullptr;
    QComboBox* m_LineSecond = nullptr;
    QCheckBox* m_PerpendicularFirst = nullptr;
    QCheckBox* m_PerpendicularSecond = nullptr;
    QPushButton* m_AddLine = nullptr;
    QPushButton* m_SaveLine = nullptr;
    QListWidget* m_LineList = nullptr;
    QPushButton* m_RemoveLine = nullptr;

    QComboBox* m_Kinds = nullptr;
    QLineEdit* m_FunctionName = nullptr;
    QLabel* m_FunctionSignLabel = nullptr;
    QLineEdit* m_FunctionSign = nullptr;
    QLabel* m_ArgumentLabels[4] = {};
    QComboBox* m_Arguments[4] = {};
    QLabel* m_ExpectedLabel = nullptr;
    QDoubleSpinBox* m_Expected = nullptr;
    QLabel* m_DeviationLabel = nullptr;
    QDoubleSpinBox* m_Deviation = nullptr;
    QCheckBox* m_RightAngle = nullptr;
    QPushButton* m_AddFunction = nullptr;
    QPushButton* m_SaveFunction = nullptr;
    QListWidget* m_FunctionList = nullptr;
    QPushButton* m_FunctionUp = nullptr;
    QPushButton* m_FunctionDown = nullptr;
    QPushButton* m_RemoveFunction = nullptr;

    std::vector<QImage> m_HelpPictures;
    QComboBox* m_PictureList = nullptr;
    QListWidget* m_HelpPoints = nullptr;
    QScrollArea* m_HelpScroll = nullptr;
    CephalometryHelpPicture* m_HelpView = nullptr;
    QPushButton* m_ShowAll = nullptr;
    QPushButton* m_AddHelpPicture = nullptr;
    QPushButton* m_PrevHelpPoint = nullptr;
    QPushButton* m_NextHelpPoint = nullptr;
    int m_CurrentHelpPoint = 0;
    bool m_FillingPictures = false;
};

} // namespace Tovo::Components
