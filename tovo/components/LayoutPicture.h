#pragma once
// The picture of a view layout: drawn at four times the asked size, the 3D views in tiles of
// their own size, then scaled down to the asked size (aspect kept).
#include <QImage>
#include <QRect>

class QPainter;

namespace Tovo::Components {

class GLWidget;

namespace LayoutPicture {

/// A picture of (4 x width) x (4 x height) filled with the view background colour (white while
/// pictures are made on white, Tovo::OpenGL::WhiteBackground); null (and the
/// log line "<owner>::ScreenShot Memory error (1)") when it cannot be made or a side is not
/// positive.
QImage* Create(const char* owner, int width, int height);
/// The rectangle of a view of size (viewWidth, viewHeight) at (x, y) in a picture of
/// (4 x width) x (4 x height) made of a layout of layoutWidth x layoutHeight pixels.
QRect ViewRect(unsigned x, unsigned y, int viewWidth, int viewHeight, int width, int height, int layoutWidth,
               int layoutHeight);
/// Draws the view into rect, one tile of the view's size at a time, reading the back buffer
/// (without alpha while pictures are opaque, Tovo::OpenGL::OpaquePicture); nothing is drawn
/// outside rect.
void DrawTiled(QPainter& painter, GLWidget* view, const QRect& rect);
/// DrawTiled with the view's information texts, buttons and frame switched off; they are
/// switched on again afterwards.
void DrawTiledWithoutTexts(QPainter& painter, GLWidget* view, const QRect& rect);
/// The picture scaled by 0.25 with smooth filtering, keeping its aspect; deletes the big one.
QImage* Finish(QImage* picture);

} // namespace LayoutPicture
} // namespace Tovo::Components
