#include "tovo/history/contours/HistoryCommandToothContour.h"

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"

namespace Tovo::History::Contours {

HistoryCommandToothContour::HistoryCommandToothContour(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                                       Tovo::Contours::ToothContour* contour, int key)
    : HistoryCommand(owner), scene(scene), contour(contour), kind(kind), key(key)
{
}

void HistoryCommandToothContour::BeginUpdate()
{
    if (scene)
        scene->BeginHistoryUpdate();
}

void HistoryCommandToothContour::Swap()
{
    if (!scene)
        return;
    std::map<int, Tovo::Contours::ToothContour*>& contours = scene->GetToothContours();
    if (kind == Removed) {
        contours[key] = contour;
        kind = Added;
    } else {
        const auto found = contours.find(key);
        if (found != contours.end() && found->second == contour)
            contours.erase(found);
        kind = Removed;
    }
}

void HistoryCommandToothContour::EndUpdate()
{
    EndHistoryUpdateAndRefresh(scene);
}

void HistoryCommandToothContour::Release()
{
    if (kind == Removed)
        delete contour;
    contour = nullptr;
}

} // namespace Tovo::History::Contours
