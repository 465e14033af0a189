#pragma once
// The picture editor: an eraser that makes the picture transparent along the mouse path with a
// soft round brush, over a checkerboard, with its own undo and redo of the strokes.
#include "tovo/components/pictures/ScaledViewPictureWidget.h"
#include "tovo/history/components/HistoryCommandEditPicture.h"

#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace Tovo::Components {

class EditPictureWidget;

/// The canvas of the editor: the picture zoomed with Ctrl and the wheel, panned with the middle
/// button, erased with the left button while the eraser is on.
class EditPictureWorkspaceWidget : public ScaledViewPictureWidget
{
    Q_OBJECT
signals:
    /// A stroke ended (the left button was released with the eraser on).
    void lineFinished();
    /// The wheel turned without Ctrl: -1 or +1.
    void wheelMoved(int direction);

public:
    EditPictureWorkspaceWidget(EditPictureWidget* parent, bool hideOnClick, bool drawBackground);

    /// The picture being edited.
    QImage GetImage() const { return source; }
    /// Brush radius in pixels of the shown picture (at least 1).
    void SetBrushSize(int size);
    int GetBrushSize() const { return brushSize; }
    void SetEraserOn() { eraserOn = true; }
    void SetEraserOff() { eraserOn = false; }
    /// The undo step of the pixels changed since the last one (alpha before the stroke).
    std::unique_ptr<History::Components::HistoryCommandEditPicture> CreateHistoryCommand();
    void ClearChangedPixels() { changed.clear(); }
    /// The picture the undo steps work on.
    QImage* GetEditedImage() { return &source; }

protected:
    void DrawBackground(QPainter& painter) override;
    void OnImageChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void EraseSegment(const QPoint& from, const QPoint& to);

    int brushSize = 20;
    float hardness = 0.5f;
    QPoint cursor;
    bool mouseInside = false;
    bool eraserOn = false;
    History::Components::HistoryCommandEditPicture::AlphaMap changed;
};

class EditPictureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EditPictureWidget(QWidget* parent);
    ~EditPictureWidget() override;

    void SetImage(const QImage& picture);
    QImage GetImage() const { return current; }
    EditPictureWorkspaceWidget* GetWorkspace() const { return workspace; }
    QToolButton* GetEraserButton() const { return eraserButton; }
    QToolButton* GetUndoButton() const { return undoButton; }
    QToolButton* GetRedoButton() const { return redoButton; }
    QSpinBox* GetSizeBox() const { return sizeBox; }
    /// The main layout's margin (0 without a layout).
    int GetLayoutMargin() const;
    /// The main layout's spacing (0 without a layout).
    int GetLayoutSpacing() const;
    /// The size the tool group box asks for (invalid without the box).
    QSize GetToolBoxSize() const;

public slots:
    void imageChanged();
    void eraserButtonClicked();
    void sizeValueChanged(int value);
    void historyBackButtonClicked();
    void historyForwardButtonClicked();
    void onWorkspaceWheelMoved(int direction);

private:
    void UpdateButtons();

    QImage current;
    QGroupBox* toolBox = nullptr;
    QLabel* sizeLabel = nullptr;
    QSpinBox* sizeBox = nullptr;
    QToolButton* eraserButton = nullptr;
    QToolButton* undoButton = nullptr;
    QToolButton* redoButton = nullptr;
    EditPictureWorkspaceWidget* workspace = nullptr;
    std::vector<std::unique_ptr<History::Components::HistoryCommandEditPicture>> undoList;
    std::vector<std::unique_ptr<History::Components::HistoryCommandEditPicture>> redoList;
};

} // namespace Tovo::Components
