#pragma once
// Pictures of a study's active scene without a window: the meshes drawn into an OpenGL
// framebuffer object from one of ten fixed views, fitted, at twice the asked size and then scaled
// down. The shared OpenGL context of the 3D views must be current. Made for one picture:
// construct, SetStudy, RenderView, ScreenShot, delete.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <QGLFramebufferObject>

class QImage;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class GLFramebufferObject : public QGLFramebufferObject
{
public:
    /// A framebuffer of width x height pixels with a depth attachment; scale is the camera zoom.
    GLFramebufferObject(int width, int height, float scale);
    ~GLFramebufferObject() override;

    /// The study whose active scene is drawn (not owned; may be null).
    void SetStudy(Tovo::Studies::Study* shownStudy) { study = shownStudy; }
    /// Camera of a fixed view (0 to 9), then fitted to the scene's meshes; ids 4 and 5 show one
    /// jaw each, an id outside 0..9 turns nothing and keeps the jaw flags.
    void RenderView(int view);
    /// The picture of width x height pixels; pixelsPerUnit (may be null) receives the
    /// framebuffer's pixels per scene unit. The caller owns the image; null when it cannot be made.
    virtual QImage* ScreenShot(int width, int height, float* pixelsPerUnit);

    float GetZoom() const { return zoom; }
    const Tovo::Math::Matrix& GetRotation() const { return rotation; }
    const Tovo::Math::Point& GetPan() const { return pan; }
    bool IsMaxillaShown() const { return showMaxilla; }
    bool IsMandibleShown() const { return showMandible; }

private:
    /// Projection x model-view of the framebuffer's camera.
    void GetViewMatrix(Tovo::Math::Matrix& out, bool withRotation, bool withZoom, bool withPan) const;
    void SetupSceneProjection();
    void SetupOverlayProjection();
    void PaintScene();
    /// Draws one frame (or tile) into the framebuffer.
    void Render();

    Tovo::Studies::Study* study = nullptr;
    float zoom;
    Tovo::Math::Matrix rotation;
    Tovo::Math::Point pan;
    bool showMaxilla = true;
    bool showMandible = true;
    float sideViewTilt;
    float resetZoom;
};

} // namespace Tovo::Components
