// The pictures shown on the five X-ray picture planes, the cephalometry of the current picture
// and the adjustments the picture textures are made with.

#include "tovo/geometry/Geometry.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/images/InternalImage.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
void Geometry::SetBigImagePicture(int plane, int picture, bool record, bool texturesStale, History::HistorySet* set)
{
    // An index outside the planes is ignored, which also protects the array accesses below.
    if (plane < 0 || plane >= PicturePlaneCount)
        return;
    // Choosing the picture already shown makes no undo step, but a request to reload the textures
    // is still honoured.
    if (m_Parameters.xRayPlaneImageIndices[plane] == picture) {
        if (texturesStale)
            m_ImagesChanged2 = true;
        return;
    }
    if (record) {
        // BeginStep runs before the parameters change. If it returns the caller's own set, pushing
        // that set is left to the caller; a different set is pushed here. Without a set the change
        // goes ahead unrecorded.
        History::HistorySet* step = BeginStep(set);
        if (step && step != set)
            History::HistoryManager::GetInstance()->PushSet(step);
    }
    OpenGL::BigImageWithMatrix& target = m_PicturePlanes[plane];
    // Planes 0-2 turn about their third ring only, planes 3 and 4 about their second.
    target.GetRotateManipulator().SetRingsEnabled(false, plane > 2, plane < 3);
    target.SetHandlesVisible(true);
    m_Parameters.xRayPlaneImageIndices[plane] = picture;
    // PaintPicturePlanes picks this flag up at the next painting and reloads the planes that have
    // a valid picture index.
    if (texturesStale)
        m_ImagesChanged2 = true;
    StateModified();
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ResetXRayPlanes(bool record, bool texturesStale, History::HistorySet* set)
{
    // The lateral picture, the front picture and the planes are checked together, with -1 meaning
    // none. If nothing is shown, no undo step is made.
    bool anyShown = m_Parameters.currentImageIndex != -1 || m_Parameters.currentFrontXRayImageIndex != -1;
    for (int index : m_Parameters.xRayPlaneImageIndices)
        anyShown = anyShown || index != -1;
    if (!anyShown) {
        if (texturesStale)
            m_ImagesChanged2 = true;
        return;
    }
    if (record) {
        History::HistorySet* step = BeginStep(set);
        if (step && step != set)
            History::HistoryManager::GetInstance()->PushSet(step);
    }
    for (int plane = 0; plane < PicturePlaneCount; ++plane) {
        m_Parameters.xRayPlaneImageIndices[plane] = -1;
        m_PicturePlanes[plane].SetHandlesVisible(false);
    }
    // Two flags are needed because the lateral and front pictures reload on m_ImagesChanged and
    // the picture planes on m_ImagesChanged2.
    if (texturesStale) {
        m_ImagesChanged = true;
        m_ImagesChanged2 = true;
    }
    m_Parameters.currentImageIndex = -1;
    m_Parameters.currentFrontXRayImageIndex = -1;
    StateModified();
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCephalometry(Cephalometry::Cephalometry* cephalometry)
{
    const int index = m_Parameters.currentImageIndex;
    // Without a valid current picture, -1 included, the call has no effect.
    if (index >= 0 && index < static_cast<int>(m_InternalImages.size()))
        m_InternalImages[static_cast<size_t>(index)]->SetCephalometry(cephalometry);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCephalometryImageAdjustments(int brightness, int contrast, int gamma, bool record)
{
    if (record) {
        // The set must be filled before the new values are stored below. If memory runs out, the
        // failure is logged and the adjustments still take effect, without an undo step.
        if (auto* set = new (std::nothrow) History::HistorySet()) {
            RestoreSectionedObjects(set, true);
            RecordParameters(set, set);
            History::HistoryManager::GetInstance()->PushSet(set);
        } else {
            Utils::WriteLog("Geometry::SetCephalometryImageAdjustments memory error");
        }
    }
    m_Parameters.imageContrast = contrast;
    m_Parameters.imageBrightness = brightness;
    m_Parameters.imageGamma = gamma;
    // PaintXRayPictures then makes the adjusted lateral image again. The picture planes show
    // unadjusted images, so m_ImagesChanged2 stays as it is.
    m_ImagesChanged = true;
}

} // namespace Tovo::Geometry
