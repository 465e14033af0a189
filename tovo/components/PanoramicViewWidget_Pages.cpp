// The printed pages of the panoramic layout: its 2D views rendered at true scale for the page's
// resolution, one millimetre of the volume on one millimetre of paper.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/PanoramicWidget.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <new>

namespace Tovo::Components {

namespace {

const QImage* CachedImage(const DICOMWidget& view) { return view.GetSliceImage(); }
const QImage* CachedImage(const PanoramicWidget& view) { return view.GetImage(); }
const QImage* CachedImage(const PanoramicSlicesWidget& view) { return view.GetImage(); }

/// The view's picture of width x height pixels at zoom millimetres per pixel, centred; the view
/// gets its size and its view state back afterwards.
template <typename View>
QImage ViewPicture(View& view, int width, int height, float zoom)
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
    const QImage* cached = CachedImage(view);
    QImage picture = cached ? cached->copy() : QImage();
    view.SetViewState(saved);
    view.SetInformationTextShown(true);
    rebuild(size);
    view.update();
    return picture;
}

/// An empty page of the layout's background; null with the log line when it cannot be made.
QImage* PageImage(float width, float height, unsigned dpi)
{
    const float d = static_cast<float>(dpi);
    const int w = static_cast<int>(d * width), h = static_cast<int>(d * height);
    std::unique_ptr<QImage> page(w > 0 && h > 0 ? new (std::nothrow) QImage(w, h, QImage::Format_RGB32) : nullptr);
    if (!page || page->isNull()) {
        Utils::WriteLog("PanoramicViewWidget::SliceScreenShot Memory error (1)");
        return nullptr;
    }
    if (OpenGL::WhiteBackground) {
        page->fill(Qt::white);
    } else {
        const Math::Color background = ApplicationSettings::Settings::Instance().GetColor(0);
        page->fill(QColor::fromRgbF(background.r, background.g, background.b, 1.0));
    }
    return page.release();
}

} // namespace

QImage* PanoramicViewWidget::SliceScreenShot(float width, float height, unsigned dpi)
{
    std::unique_ptr<QImage> page(PageImage(width, height, dpi));
    if (!page || !study)
        return page.release();
    const float d = static_cast<float>(dpi);
    const float pixelSize = 25.4f / d;
    const int halfW = static_cast<int>(d * width * 0.5f), halfH = static_cast<int>(d * height * 0.5f);
    QPainter painter(page.get());
    painter.drawImage(0, 0, ViewPicture(*axialView, halfW, halfH, pixelSize));
    // The 3D view as it is looked at, its aspect kept, its middle part when wider than the cell.
    const float aspect = glView->width() > 0 ? static_cast<float>(glView->height()) / glView->width() : 1.0f;
    const auto w = static_cast<unsigned>(aspect > height / width ? halfH * aspect : halfH / aspect);
    std::unique_ptr<QImage> view(glView->ScreenShot(w, static_cast<unsigned>(halfH), nullptr, false));
    glView->SetDecorationsShown(true);
    if (view) {
        const int excess = view->width() > halfW ? (view->width() - halfW) / 2 : 0;
        painter.drawImage(QPoint(page->width() - halfW, 0), *view, QRect(excess, 0, halfW, halfH));
    }
    painter.drawImage(0, halfH, ViewPicture(*panoramicView, page->width(), halfH, pixelSize));
    painter.end();
    return page.release();
}

QImage* PanoramicViewWidget::SliceScreenShot(float width, float height, unsigned dpi, int firstSlice, int lastSlice)
{
    std::unique_ptr<QImage> page(PageImage(width, height, dpi));
    if (!page || !study)
        return page.release();
    const float d = static_cast<float>(dpi);
    const float pixelSize = 25.4f / d;
    const int cellW = static_cast<int>(d * width / 6.0f), cellH = static_cast<int>(d * height / 3.0f);
    QPainter painter(page.get());
    painter.drawImage(0, 0, ViewPicture(*axialView, 3 * cellW, cellH, pixelSize));

    Layers::LayerContainer& volume = study->GetLayerContainer();
    volume.SetPanoramicSlicesLayout(0, 1, 1);
    painter.setPen(QColor(255, 255, 0));
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(cellH / 20.0)));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int yOffset = static_cast<int>(cellH - metrics.height() * 0.1);
    const int last = std::min(lastSlice, firstSlice + SlicesPerPage - 1);
    for (int slice = firstSlice; slice <= last; ++slice) {
        const int cell = slice - firstSlice + 3, column = cell % 6, row = cell / 6;
        volume.SetCurrentPanoramicSlice(slice, true);
        painter.drawImage(column * cellW, row * cellH, ViewPicture(*slicesView, cellW, cellH, pixelSize));
        const QString label = QString::number(slice + 1);
        painter.drawText(column * cellW + static_cast<int>((cellW - metrics.horizontalAdvance(label)) * 0.5),
                         row * cellH + yOffset, label);
    }
    painter.end();
    return page.release();
}

} // namespace Tovo::Components
