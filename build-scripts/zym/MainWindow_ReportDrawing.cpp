// Drawing helpers of the window's printed reports: a ruled table of texts, a picture fitted into
// a box, the reference points by name, and the visibility of the jaw positions a report shows.
#include "MainWindow.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/studies/Study.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>

// Helpers for drawing a report page and for choosing what its pictures show. DrawTable and
// GetFittedRect work purely from the box and content they are given, in the painter's units.
// GetReferencePoint and the two visibility methods work on the active scene of the current study
// and do nothing, or return null, without one. SetPositionVisibilityForAll is the short form of
// SetPositionVisibilityByJaw, with the same positions for both jaws.
void MainWindow::DrawTable(QPainter& painter, int left, int top, int width, int height,
                           const std::vector<std::vector<std::wstring>>& rows)
{
    if (rows.empty() || rows.front().empty())
        return;
    const QFont remembered = painter.font();
    const auto n = static_cast<unsigned>(rows.size());
    // Short tables do not stretch over the whole box: three extra row heights are left free at the
    // top. With height 800 and 5 rows, 800 * 3 / 8 = 300 is skipped and the rows share the
    // remaining 500, 100 each. The height must not be negative, as it is cast to unsigned.
    const unsigned skipped = static_cast<unsigned>(height) * 3u / (n + 3u);
    top += static_cast<int>(skipped);
    height -= static_cast<int>(skipped);
    QPen pen = painter.pen();
    pen.setWidth(1);
    painter.setPen(pen);
    for (unsigned i = 0; i <= n; ++i) {
        // Multiplying before dividing spreads the remainder and puts the last line exactly on the
        // bottom edge: height 100 with 3 rows gives 0, 33, 66 and 100.
        const int y = top + static_cast<int>(i) * height / static_cast<int>(n);
        painter.drawLine(left, y, left + width, y);
    }
    // The vertical lines follow the first row's cell count, while the texts below divide the width
    // by their own row's count, so rows need equal counts for the texts to sit between the lines.
    const int m = static_cast<int>(rows.front().size());
    for (int j = 0; j <= m; ++j) {
        const int x = left + j * width / m;
        painter.drawLine(x, top, x, top + height);
    }
    for (unsigned i = 0; i < n; ++i) {
        QFont font = remembered;
        font.setPointSize(14);
        font.setWeight(i == 0 ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        // An empty row gives c = 0 and skips the loop, so the divisions by c are not reached.
        const int c = static_cast<int>(rows[i].size());
        for (int j = 0; j < c; ++j) {
            const QRect cell(left + j * width / c, top + static_cast<int>(i) * height / static_cast<int>(n), width / c,
                             height / static_cast<int>(n));
            painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdWString(rows[i][j]));
        }
    }
    painter.setFont(remembered);
}

QRect MainWindow::GetFittedRect(int left, int top, int width, int height, int pictureWidth, int pictureHeight,
                                float factor)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return QRect(left, top, 0, 0);
    // The smaller ratio makes the picture fit both ways. A picture of 800 by 400 in a box of 400
    // by 300 gets min(0.75, 0.5) = 0.5, thus 400 by 200, placed 50 below the top. A factor under 1
    // leaves a border; one over 1 can exceed the box.
    const float scale = std::min(static_cast<float>(height) / static_cast<float>(pictureHeight),
                                 static_cast<float>(width) / static_cast<float>(pictureWidth)) *
                        factor;
    const auto fittedWidth = static_cast<int>(static_cast<float>(pictureWidth) * scale);
    const auto fittedHeight = static_cast<int>(static_cast<float>(pictureHeight) * scale);
    return QRect(left + (width - fittedWidth) / 2, top + (height - fittedHeight) / 2, fittedWidth, fittedHeight);
}

Tovo::Measurements::ReferencePointMeasurement* MainWindow::GetReferencePoint(const std::wstring& name) const
{
    Tovo::Geometry::Geometry* scene = currentStudy ? currentStudy->GetActiveGeometry() : nullptr;
    if (!scene)
        return nullptr;
    for (Tovo::Measurements::Measurement* measurement : scene->GetMeasurements()) {
        // Measurements of other kinds cast to null and are passed over. If several points share
        // the name, the first in the scene's order is returned.
        auto* point = dynamic_cast<Tovo::Measurements::ReferencePointMeasurement*>(measurement);
        if (point && point->GetName() == name)
            return point;
    }
    return nullptr;
}

void MainWindow::SetPositionVisibilityForAll(Tovo::History::HistorySet* set, bool showUnflaggedJaw,
                                             bool showFlaggedJaw, bool showInitial, bool showFinal)
{
    SetPositionVisibilityByJaw(set, showUnflaggedJaw, showFlaggedJaw, showInitial, showFinal, showInitial, showFinal);
}

void MainWindow::SetPositionVisibilityByJaw(Tovo::History::HistorySet* set, bool showUnflaggedJaw,
                                            bool showFlaggedJaw, bool unflaggedInitial, bool unflaggedFinal,
                                            bool flaggedInitial, bool flaggedFinal)
{
    Tovo::Geometry::Geometry* scene = currentStudy ? currentStudy->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    // An item shows when its jaw is shown and at least one of its positions is wanted for that
    // jaw. One marked as both initial and final needs just one of the two; one marked as neither
    // is hidden.
    const auto visible = [&](bool jawFlag, bool initial, bool final) {
        const bool jaw = jawFlag ? showFlaggedJaw : showUnflaggedJaw;
        const bool position = (initial && (jawFlag ? flaggedInitial : unflaggedInitial)) ||
                              (final && (jawFlag ? flaggedFinal : unflaggedFinal));
        return jaw && position;
    };
    for (Tovo::Geometry::GeometryGroup* group : scene->GetGroups())
        group->SetVisible(visible(group->GetParameters()->movesWithArticulator, group->IsBeforeTreatment(),
                                  group->IsAfterTreatment()),
                          set);
    for (Tovo::Geometry::GeometryObject* object : scene->GetObjects()) {
        // Grouped objects are left alone, because their visibility was decided through their group
        // above.
        if (object->GetGroupId() != -1)
            continue;
        const Tovo::Geometry::GeometryObjectParameters* p = object->GetParameters();
        object->SetVisible(visible(p->movesWithArticulator, p->beforeTreatment, p->afterTreatment), set);
    }
}
