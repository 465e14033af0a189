// The printed pages of the panoramic layout: its 2D views rendered at true scale for the page's
// resolution, one millimetre of the volume on one millimetre of paper.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/PanoramicWidget.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Tovo::Components {

namespace {

const QImage* CachedImage(const DICOMWidget& view) { return view.GetSliceImage(); }
const QImage* CachedImage(const PanoramicWidget& view) { return view.GetImage(); }

/// Sets the view to width x height pixels at zoom millimetres per pixel, centred, without its
/// information texts, and calls draw, which takes its picture (CachedImage) and may change what
/// the view shows and rebuild it (UpdateImage); the view gets its size and its view state back
/// afterwards.
template <typename View, typename Draw>
void DrawPrinted(View& view, int width, int height, float zoom, const Draw& draw)
{
    // A shown view rebuilds its image when it is resized; a hidden one, or one of that size
    // already, is asked to.
    const auto rebuild = [&view](const QSize& size) {
        const bool resized = view.size() != size;
        view.resize(size);
        if (!resized || !view.isVisible())
            view.UpdateImage();
    };
    const auto saved = view.GetViewState();
    const QSize size = view.size();
    auto printed = saved;
    printed.zoom = zoom;
    printed.pan = Math::Point();
    view.SetInformationTextShown(false);
    view.SetViewState(printed);
    rebuild(QSize(width, height));
    draw();
    view.SetViewState(saved);
    view.SetInformationTextShown(true);
    rebuild(size);
    view.update();
}

/// Draws the view's picture with its top left corner at the point, when it has one.
template <typename View>
void DrawPicture(QPainter& painter, const QPoint& at, const View& view)
{
    if (const QImage* picture = CachedImage(view))
        painter.drawImage(at, *picture);
}

/// Makes page an empty page of the layout's background at its resolution, reusing its pixels
/// when it has the page's size; false with the log line when it cannot be made.
bool EmptyPage(QImage& page, float width, float height, unsigned dpi)
{
    const float d = static_cast<float>(dpi);
    const int w = static_cast<int>(d * width), h = static_cast<int>(d * height);
    if (w > 0 && h > 0 && (page.size() != QSize(w, h) || page.format() != QImage::Format_RGB32))
        page = QImage(w, h, QImage::Format_RGB32);
    if (w <= 0 || h <= 0 || page.isNull()) {
        Utils::WriteLog("PanoramicViewWidget::SliceScreenShot Memory error (1)");
        return false;
    }
    const int dotsPerMetre = qRound(d / 0.0254f);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    if (OpenGL::WhiteBackground) {
        page.fill(Qt::white);
    } else {
        const Math::Color background = ApplicationSettings::Settings::Instance().GetColor(0);
        page.fill(QColor::fromRgbF(background.r, background.g, background.b, 1.0));
    }
    return true;
}

} // namespace

bool PanoramicViewWidget::SliceScreenShot(QImage& page, float width, float height, unsigned dpi)
{
    if (!EmptyPage(page, width, height, dpi))
        return false;
    if (!study)
        return true;
    const float d = static_cast<float>(dpi);
    const float pixelSize = 25.4f / d;
    const int halfW = static_cast<int>(d * width * 0.5f), halfH = static_cast<int>(d * height * 0.5f);
    QPainter painter(&page);
    DrawPrinted(*axialView, halfW, halfH, pixelSize, [&] { DrawPicture(painter, QPoint(0, 0), *axialView); });
    // The 3D view as it is looked at, at the page's true scale (the cell's height spans
    // 25.4 x height / 2 mm), its aspect kept, its middle part when wider than the cell.
    glView->SetZoom(1.0f / (height * 12.7f * 0.025f));
    const float aspect = glView->width() > 0 ? static_cast<float>(glView->height()) / glView->width() : 1.0f;
    const auto w = static_cast<unsigned>(aspect > height / width ? halfH * aspect : halfH / aspect);
    std::unique_ptr<QImage> view(glView->ScreenShot(w, static_cast<unsigned>(halfH), nullptr, false));
    glView->SetDecorationsShown(true);
    if (view) {
        const int excess = view->width() > halfW ? (view->width() - halfW) / 2 : 0;
        painter.drawImage(QPoint(page.width() - halfW, 0), *view, QRect(excess, 0, halfW, halfH));
    }
    DrawPrinted(*panoramicView, page.width(), halfH, pixelSize,
                [&] { DrawPicture(painter, QPoint(0, halfH), *panoramicView); });
    painter.end();
    return true;
}

bool PanoramicViewWidget::SliceScreenShot(QImage& page, float width, float height, unsigned dpi, int firstSlice,
                                          int lastSlice)
{
    if (!EmptyPage(page, width, height, dpi))
        return false;
    if (!study)
        return true;
    const float d = static_cast<float>(dpi);
    const float pixelSize = 25.4f / d;
    const int cellW = static_cast<int>(d * width / 6.0f), cellH = static_cast<int>(d * height / 3.0f);
    Layers::LayerContainer& volume = study->GetLayerContainer();
    volume.SetCurrentPanoramicSlice(firstSlice, true);
    QPainter painter(&page);
    DrawPrinted(*axialView, 3 * cellW, cellH, pixelSize, [&] { DrawPicture(painter, QPoint(0, 0), *axialView); });

    volume.SetPanoramicSlicesLayout(0, 1, 1);
    painter.setPen(QColor(255, 255, 0));
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(cellH / 20.0)));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int yOffset = static_cast<int>(cellH - metrics.height() * 0.1);
    const int last = std::min(lastSlice, firstSlice + SlicesPerPage - 1);
    // Each section of the page is rendered into a cell picture of its own at the page's scale;
    // the cross-sections view keeps its size and gets its view state and sections back.
    const PanoramicSlicesViewState saved = slicesView->GetViewState();
    PanoramicSlicesViewState printed = saved;
    printed.zoom = pixelSize;
    printed.pan = Math::Point();
    slicesView->SetViewState(printed);
    QImage cellPicture(cellW, cellH, QImage::Format_RGB32);
    for (int slice = firstSlice; slice <= last && !cellPicture.isNull(); ++slice) {
        const int cell = slice - firstSlice + 3, column = cell % 6, row = cell / 6;
        volume.SetCurrentPanoramicSlice(slice, true);
        cellPicture.fill(Qt::black);
        if (Images::ImageBuffer buffer;
            buffer.Create(static_cast<std::uint32_t>(cellW), static_cast<std::uint32_t>(cellH))) {
            slicesView->RenderSlices(buffer);
            buffer.CopyToQImage(cellPicture);
        }
        slicesView->PaintOverlays(&cellPicture);
        painter.drawImage(QPoint(column * cellW, row * cellH), cellPicture);
        const QString label = QString::number(slice + 1);
        painter.drawText(column * cellW + static_cast<int>((cellW - metrics.horizontalAdvance(label)) * 0.5),
                         row * cellH + yOffset, label);
    }
    slicesView->SetViewState(saved);
    slicesView->UpdateImage();
    slicesView->update();
    painter.end();
    return true;
}

} // namespace Tovo::Components
