#pragma once
// Base of the slice views: a 2D view of the study's volume inside a view layout, with its own
// view and object operation modes and the implant outlines its last overlay pass drew.
#include "tovo/math/Point.h"

#include <QList>
#include <QPolygonF>
#include <QWidget>

#include <vector>

namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Implants {
class Implant;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class BaseViewWidget;

/// One implant as drawn on one tile of a view: the hit-test record of the mouse code. Screen
/// points use x and y (z 0); centre is a scene point.
struct ImplantOutline {
    Tovo::Math::Point handleStart;
    Tovo::Math::Point handleEnd;
    Tovo::Math::Point bodyStart;
    Tovo::Math::Point bodyEnd;
    Tovo::Math::Point centre;
    Tovo::Implants::Implant* implant = nullptr;
    QList<QPolygonF> outlines;
    int tileIndex = 0;
};

class ImageWidget : public QWidget
{
    Q_OBJECT
public:
    /// A view without a Qt parent (the layout places it) owned by layout, which may be null.
    explicit ImageWidget(BaseViewWidget* layout = nullptr);

    BaseViewWidget* GetLayout() const { return layout; }
    Tovo::Studies::Study* GetStudy() const { return study; }

    /// Stores the study and rebuilds the view.
    virtual void SetStudy(Tovo::Studies::Study* shown);
    /// Fits the view at its next build; nothing in the base.
    virtual void ResetZoom(Tovo::History::HistorySet* set);
    /// Rebuilds the cached image; nothing in the base.
    virtual void UpdateImage();
    /// UpdateImage, then an immediate repaint.
    virtual void UpdateAndRepaint();
    /// The view operation mode (mouse tool), 0 none.
    virtual int GetOperationMode() const { return operationMode; }
    /// Sets the mode when force is set or it differs from the current one, else 0.
    virtual void SetOperationMode(int mode, bool force);
    /// Sets the object operation mode, or 0 when it is the current one.
    virtual void SetOperationSubMode(int mode);
    virtual int GetOperationSubMode() const { return operationSubMode; }
    /// A keyboard movement command (0-15) for the current item or implant; nothing in the base.
    virtual void MovementCommand(int command);

    /// Whether the view writes its information texts (off while a layout grabs a screenshot).
    bool IsInformationTextShown() const { return informationTextShown; }
    void SetInformationTextShown(bool shown) { informationTextShown = shown; }

    /// The implants drawn by the last overlay pass.
    const std::vector<ImplantOutline>& GetImplantOutlines() const { return implantOutlines; }

signals:
    void FocusIn(Tovo::Components::ImageWidget* view);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    ImplantOutline grabbedOutline;
    std::vector<ImplantOutline> implantOutlines;
    BaseViewWidget* layout;
    Tovo::Studies::Study* study = nullptr;

private:
    int operationMode = 0;
    int operationSubMode = 0;
    bool informationTextShown = true;
};

} // namespace Tovo::Components
