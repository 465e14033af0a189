#pragma once
// Base of the slice views: a 2D view of the study's volume inside a view layout, with its own
// view and object operation modes.
#include <QWidget>

namespace Tovo::Components {

class ImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ImageWidget(QWidget* parent = nullptr);

    /// The view operation mode, 0 none.
    int GetOperationMode() const { return operationMode; }
    /// Sets the view operation mode (with force, or when it differs), else switches it off to 0.
    virtual void SetViewMode(int mode, bool force);
    /// The object operation mode, 0 none.
    int GetOperationSubMode() const { return operationSubMode; }
    /// Sets the object operation mode, or 0 when it is the current one.
    void ToggleOperationSubMode(int mode);
    /// A keyboard nudge (0-15) of the selected object or implant; nothing in the base.
    virtual void ApplyNudgeCommand(int command);
    /// Whether the view writes its information texts (off while a layout grabs a screenshot).
    bool IsInformationTextShown() const { return informationTextShown; }
    void SetInformationTextShown(bool shown) { informationTextShown = shown; }

signals:
    void FocusIn(Tovo::Components::ImageWidget* view);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int operationMode = 0;
    int operationSubMode = 0;
    bool informationTextShown = true;
};

} // namespace Tovo::Components
