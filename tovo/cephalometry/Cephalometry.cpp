/*
 * Keeps the records of an analysis in lists of owning raw pointers: appending hands a record over,
 * removing hands it back, and the destructor deletes what is left. Access by position goes through
 * shared helpers that check the range first. The notifications and the current picture are reached
 * through the owner scene, which may be null.
 */
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/geometry/Geometry.h"

#include <utility>

namespace Tovo::Cephalometry {

namespace {

// An index of -1, the initial current landmark, and one equal to the list's size both give null,
// so callers can pass such positions unchecked.
template <typename T>
T* At(const std::vector<T*>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

template <typename T>
void DeleteAll(std::vector<T*>& list)
{
    for (T* item : list)
        delete item;
    // Clearing drops the pointers that now dangle and leaves an empty list that can be filled
    // again.
    list.clear();
}

} // namespace

Cephalometry::Cephalometry(Geometry::Geometry* owner) : owner(owner) {}

// The deletes need the complete record types, which the header only declares; this is why the
// destructor is defined here, below their includes.
Cephalometry::~Cephalometry()
{
    DeleteAll(points);
    DeleteAll(lines);
    DeleteAll(functions);
    DeleteAll(helpPictures);
    DeleteAll(contours);
    DeleteAll(helpLines);
}

void Cephalometry::AppendPoint(CephalometryPoint* point)
{
    if (point)
        points.push_back(point);
}

void Cephalometry::AppendLine(CephalometryLine* line)
{
    if (line)
        lines.push_back(line);
}

void Cephalometry::AppendFunction(CephalometryFunction* function)
{
    if (function)
        functions.push_back(function);
}

void Cephalometry::AppendHelpPicture(QImage* picture, const QByteArray& encoded)
{
    // A null picture must skip both lists: GetHelpPictureBytes checks its index against the
    // picture count only and then reads the byte list, so the two have to stay equally long.
    if (!picture)
        return;
    helpPictures.push_back(picture);
    helpPictureBytes.push_back(encoded);
}

namespace {

template <typename T>
T* TakeAt(std::vector<T*>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    T* taken = list[static_cast<size_t>(index)];
    // Erasing a raw pointer does not delete its record, so the caller becomes the owner of the one
    // copied out above.
    list.erase(list.begin() + index);
    return taken;
}

template <typename T>
void Exchange(std::vector<T*>& list, int first, int second)
{
    const int count = static_cast<int>(list.size());
    if (first >= 0 && first < count && second >= 0 && second < count)
        std::swap(list[static_cast<size_t>(first)], list[static_cast<size_t>(second)]);
}

} // namespace

// The current landmark index is not adjusted either: after taking out point 1, an index of 2 names
// the record that was at 3.
CephalometryPoint* Cephalometry::RemovePointAt(int index) { return TakeAt(points, index); }
CephalometryLine* Cephalometry::RemoveLineAt(int index) { return TakeAt(lines, index); }
CephalometryFunction* Cephalometry::RemoveFunctionAt(int index) { return TakeAt(functions, index); }
void Cephalometry::SwapPoints(int first, int second) { Exchange(points, first, second); }
void Cephalometry::SwapFunctions(int first, int second) { Exchange(functions, first, second); }

QByteArray Cephalometry::GetHelpPictureBytes(int index) const
{
    return index >= 0 && index < GetHelpPictureCount() ? helpPictureBytes[static_cast<size_t>(index)] : QByteArray();
}

void Cephalometry::AppendHelpLine(CephalometryHelpLine* line)
{
    if (line)
        helpLines.push_back(line);
}

CephalometryPoint* Cephalometry::GetPoint(int index) const { return At(points, index); }
CephalometryLine* Cephalometry::GetLine(int index) const { return At(lines, index); }
CephalometryFunction* Cephalometry::GetFunction(int index) const { return At(functions, index); }
QImage* Cephalometry::GetHelpPicture(int index) const { return At(helpPictures, index); }
CephalometryContour* Cephalometry::GetContour(int index) const { return At(contours, index); }
CephalometryHelpLine* Cephalometry::GetHelpLine(int index) const { return At(helpLines, index); }

bool Cephalometry::IsPointPlaced(int index) const
{
    const CephalometryPoint* point = GetPoint(index);
    return point && point->placed;
}

bool Cephalometry::AreAllPointsPlaced() const
{
    // Each entry is read without a null check; AppendPoint keeps nulls out, and code that edits
    // the list through GetPoints has to do the same.
    for (const CephalometryPoint* point : points) {
        if (!point->placed)
            return false;
    }
    return true;
}

Images::InternalImage* Cephalometry::CurrentPicture() const
{
    if (!owner)
        return nullptr;
    // The index is read anew on each call, so the result follows the picture chosen in the owner
    // at that moment.
    const int index = owner->GetParameters().currentImageIndex;
    const std::vector<Images::InternalImage*>& pictures = owner->GetInternalImages();
    return index >= 0 && index < static_cast<int>(pictures.size()) ? pictures[static_cast<size_t>(index)] : nullptr;
}

void Cephalometry::NotifyUpdateState() const
{
    if (owner)
        owner->UpdateState();
}

void Cephalometry::NotifyUpdateGeometry() const
{
    if (owner)
        owner->UpdateGeometry();
}

void Cephalometry::NotifyStateModified() const
{
    if (owner)
        owner->StateModified();
}

} // namespace Tovo::Cephalometry
