#pragma once
// Base of the view layouts the main window stacks (one layout shown at a time). The main
// window drives a layout only through these operations.
#include "tovo/components/SpaceMouse.h"

#include <QWidget>

namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Math {
struct Matrix;
struct Point;
}

namespace Tovo::Components {

class GLWidget;

class BaseViewWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    /// Tells the layout whether it is the shown one; it passes the flag on to its 3D views.
    virtual void SetActive(bool active) = 0;
    /// Activation of a layout that has just been made current.
    virtual void Activate() = 0;
    /// Sets every visible text of the layout again after a language change.
    virtual void Retranslate() = 0;
    /// Moves or rotates the selected object or implant of the focused 3D view (movement 0-15).
    virtual void KeyboardMove(int movement) = 0;
    /// Hands one 3D-mouse motion to the layout's focused 3D view; false when it has none.
    virtual bool Apply3DMouseMotion(const SpaceMouse::ViewMotion& motion) = 0;

    /// Asks the shell to refresh its actions (emits UpdateComponentsSignal).
    void UpdateComponents();
    /// The child 3D view that holds the layout's focus (may be null).
    GLWidget* GetFocusedGLWidget() const { return focusedGLWidget; }
    /// Gives a child 3D view the focus, without undo.
    void SetFocusedGLWidget(GLWidget* view) { focusedGLWidget = view; }

    // ---- Questions and notifications of the layout's 3D views ----

    /// A 3D view zoomed by delta (wheel, drag); a layout may mirror it onto its other views.
    virtual void OnGLZoomed(const float* delta, GLWidget* source);
    /// A 3D view panned by delta.
    virtual void OnGLPanned(const Tovo::Math::Point* delta, GLWidget* source);
    /// A 3D view rotated by the step.
    virtual void OnGLRotated(const Tovo::Math::Matrix* rotationStep, GLWidget* source);
    /// A 3D view moved to a fixed view.
    virtual void OnGLViewSet(int fixedView, GLWidget* source);
    /// Whether the view's last recorded camera command still counts as the top undo step.
    virtual bool IsGLViewUndoCurrent(GLWidget* source) const;
    /// Whether the view ignores fixed-view and mouse commands.
    virtual bool IsGLWidgetLocked(GLWidget* source) const;
    /// A 3D view recorded its camera into set.
    virtual void OnGLViewRecorded(Tovo::History::HistorySet* set, GLWidget* source);
    /// A 3D view recorded its camera into a step of its own.
    virtual void OnGLViewRecordedWithId(Tovo::History::HistorySet* set, GLWidget* source);
    /// Whether the volume is drawn (asking may be null): show volume and scene shown.
    virtual bool IsVolumeShown(GLWidget* asking) const;
    /// Whether meshes and the other scene items are drawn: show 3D objects and scene shown.
    virtual bool Are3DObjectsShown(GLWidget* asking) const;
    /// The inclusive range of scene object ids a 3D view draws and picks.
    virtual unsigned GetLowestObjectId(GLWidget* asking) const;
    virtual unsigned GetHighestObjectId(GLWidget* asking) const;

    /// Whether the 3D views draw anaglyph stereo pictures.
    bool IsStereo() const { return stereo; }

signals:
    void UpdateComponentsSignal();

protected:
    GLWidget* focusedGLWidget = nullptr;
    bool showVolume = true;
    bool show3DObjects = true;
    bool sceneShown = true;
    bool stereo = false;
};

} // namespace Tovo::Components
