// Painting of the slice view: the cached image, then the information layer drawn fresh on
// every paint (ruler, cross lines and slab bands, title, labels, layout buttons, orientation
// cube, brush circle and focus frame).
#include "tovo/components/DICOMWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Color.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SliceProjection.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovo::Components {

using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// Drops z; the points passed in are already in screen pixels.
QPointF ToQPoint(const Point& p)
{
    return QPointF(p.x, p.y);
}

} // namespace

// Picks the millimetres between ticks so that they stand at least 20 pixels apart, zoom being
// millimetres per pixel. A zoom of 0.13 needs 2.6 mm, rounded up to 3, so the step is 5 and ticks
// fall about 38 pixels apart. Past 100 the rounded-up need itself is the step.
int DICOMWidget::RulerStep(float zoom)
{
    const int f = static_cast<int>(std::ceil(zoom * 20.0f));
    for (int step : {1, 2, 5, 10, 20, 50, 100})
        if (f <= step)
            return step;
    return f;
}

// Places the ruler over the middle half of the width: a width of 800 gives ticks from x 200 up to,
// but not including, 600. It only computes positions, so the painting and the reserved text boxes
// can share one result. clearFrom is the leftmost x a text may use; ticks ignore it.
DICOMWidget::RulerMarks DICOMWidget::LayOutRuler(int width, float zoom, const QFontMetrics& metrics, int clearFrom)
{
    RulerMarks marks;
    const int length = width / 2;
    const int x0 = (width - length) / 2;
    const int step = RulerStep(zoom);
    const QString unit = tr("[mm]");
    const int height = metrics.boundingRect(unit).height();
    const int gap = metrics.horizontalAdvance(' ');
    int freeFrom = clearFrom;
    for (int i = 0;; ++i) {
        // Bounds the loop at 101 ticks, whatever the width and zoom.
        if (i > 100) {
            Tovo::Utils::WriteLog("DICOMWidget::DrawRuler drawing ruler problem %d %f", i, static_cast<double>(zoom));
            break;
        }
        const int x = x0 + static_cast<int>(static_cast<float>(i * step) / zoom);
        if (x >= x0 + length)
            break;
        marks.ticks.push_back(x);
        const QString text = QString::number(step * i);
        const int textWidth = metrics.horizontalAdvance(text);
        const QRect rect(x - textWidth / 2, 10, textWidth, height);
        // A value that would touch the previous text or the panel is left out, while its tick
        // stays.
        if (rect.left() < freeFrom)
            continue;
        marks.labels.push_back({rect, text});
        // QRect's right() is the last pixel inside, hence the extra 1 before the gap of one space.
        freeFrom = rect.right() + 1 + gap;
    }
    // The unit goes before the first value, or after the last where the view is too narrow.
    if (!marks.labels.empty()) {
        const int unitWidth = metrics.horizontalAdvance(unit);
        // With a first value starting at 196, a gap of 4 and a unit 30 wide, the unit starts at
        // 162. It must fit both the view's left edge and clearFrom.
        const int before = marks.labels.front().rect.left() - gap - unitWidth;
        if (before >= 0 && before >= clearFrom)
            marks.labels.insert(marks.labels.begin(), {QRect(before, 10, unitWidth, height), unit});
        else
            marks.labels.push_back({QRect(freeFrom, 10, unitWidth, height), unit});
    }
    return marks;
}

// Gives empty marks when the buttons are hidden or the zoom is unusable. LayOutRuler divides by
// the zoom and converts the result to int, so values near zero, NaN and infinity must be stopped
// here.
DICOMWidget::RulerMarks DICOMWidget::RulerLayout() const
{
    const float zoom = state.zoom;
    if (!showButtons || !(zoom >= 0.0001f) || !std::isfinite(zoom))
        return RulerMarks();
    const QFontMetrics metrics(font(), this);
    // The texts start right of every panel text that reaches into the ruler's band.
    const QRect band(0, 5, width(), 5 + metrics.boundingRect(tr("[mm]")).height());
    const QFontMetrics panelMetrics(PanelFont(), this);
    // The lowest int means no panel text is in the way, so the first value is never skipped.
    int clearFrom = std::numeric_limits<int>::min();
    for (const PanelText& line : InformationPanel()) {
        const QRect box = PanelTextBox(line, panelMetrics);
        // Only the vertical overlap is tested, since a text beside the ruler's band limits it from
        // the left. Both bottom() values are inclusive, hence the equal signs.
        if (box.top() <= band.bottom() && box.bottom() >= band.top())
            clearFrom = std::max(clearFrom, box.right() + 1 + metrics.horizontalAdvance(' '));
    }
    return LayOutRuler(width(), zoom, metrics, clearFrom);
}

void DICOMWidget::DrawRuler(QPainter& painter)
{
    // Cleared before the early return, so no boxes from an earlier paint remain when there is no
    // ruler.
    rulerTextBoxes.clear();
    const RulerMarks marks = RulerLayout();
    if (marks.ticks.empty())
        return;
    const QFont panelFont = painter.font();
    // The texts must be drawn in the widget's own font, the one RulerLayout measured. The caller's
    // font is put back at the end because paintEvent goes on to write the area in it.
    painter.setFont(font());
    painter.setPen(Qt::white);
    const int length = width() / 2;
    const int x0 = (width() - length) / 2;
    painter.drawLine(x0, 5, x0 + length, 5);
    for (const int x : marks.ticks)
        painter.drawLine(x, 5, x, 9);
    for (const RulerLabel& label : marks.labels) {
        painter.drawText(label.rect, Qt::AlignCenter, label.text);
        rulerTextBoxes.push_back(label.rect);
    }
    painter.setFont(panelFont);
}

// Recomputes the boxes from the same layout functions that painting uses, so the result does not
// depend on a paint having happened. The panel lines come first, then the ruler's texts, unit
// included.
std::vector<QRect> DICOMWidget::ReservedTextBoxes() const
{
    std::vector<QRect> boxes;
    const QFontMetrics panelMetrics(PanelFont(), this);
    for (const PanelText& line : InformationPanel())
        boxes.push_back(PanelTextBox(line, panelMetrics));
    for (const RulerLabel& label : RulerLayout().labels)
        boxes.push_back(label.rect);
    return boxes;
}

// ends holds the line's two end points. band holds four points, 0 and 1 on one edge of the slab
// and 2 and 3 on the other. The band is drawn only when the handles are not at the ends; otherwise
// thick 20 pixel strokes mark both ends.
void DICOMWidget::DrawCrossLine(QPainter& painter, const QColor& color, const Point* ends, const Point* band,
                                const Tovo::Math::Plane& plane, bool handlesAtEnds)
{
    painter.setPen(color);
    painter.drawLine(ToQPoint(ends[0]), ToQPoint(ends[1]));
    const Vector along = ends[1] - ends[0];
    const float length = along.Length();
    // The small marks sit 50 pixels in from each end, at 50 and 150 on a line of 200. Shorter
    // lines go without, as the two marks would crowd together.
    if (length > 140.0f) {
        const Vector d = along * (50.0f / length);
        const Vector m = Vector(plane.normal) * 2.0f;
        painter.drawLine(ToQPoint(ends[0] + d - m), ToQPoint(ends[0] + d + m));
        painter.drawLine(ToQPoint(ends[1] - d - m), ToQPoint(ends[1] - d + m));
    }
    if (!handlesAtEnds) {
        QColor fill = color;
        fill.setAlpha(32);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // Points 2 and 3 are swapped to walk round the outline; in index order the sides would
        // cross and the fill would be a bow tie.
        const QPointF polygon[4] = {ToQPoint(band[0]), ToQPoint(band[1]), ToQPoint(band[3]), ToQPoint(band[2])};
        painter.drawPolygon(polygon, 4);
        QColor edge = color;
        edge.setAlpha(128);
        painter.setPen(QPen(edge, 1));
        painter.drawLine(ToQPoint(band[0]), ToQPoint(band[1]));
        painter.drawLine(ToQPoint(band[2]), ToQPoint(band[3]));
    } else if (length > 0.0f) {
        painter.setPen(QPen(color, 3));
        const Vector e = along * (20.0f / length);
        painter.drawLine(ToQPoint(ends[0]), ToQPoint(ends[0] + e));
        painter.drawLine(ToQPoint(ends[1]), ToQPoint(ends[1] - e));
    }
}

void DICOMWidget::DrawLayoutButtons(QPainter& painter)
{
    const int w = width();
    painter.setPen(Qt::white);
    // Draws one icon's frame and stores its rectangle under the button's index, so the clickable
    // area follows the icon when the width changes. Icons are 10 pixels wide and stand 14 apart,
    // counted from the right edge.
    const auto square = [&](int index, int left) {
        const QRect r(left, 4, 10, 10);
        buttonRects[index] = r;
        painter.drawRect(r.left(), r.top(), 10, 10);
        return r;
    };
    if (showLayoutIcons) {
        square(7, w - 14);
        const QRect oneByThree = square(9, w - 28);
        const int split = oneByThree.left() + 10 * 2 / 3;
        painter.drawLine(split, oneByThree.top(), split, oneByThree.top() + 10);
        painter.drawLine(split, oneByThree.top() + 10 / 3, oneByThree.left() + 10, oneByThree.top() + 10 / 3);
        painter.drawLine(split, oneByThree.top() + 10 * 2 / 3, oneByThree.left() + 10,
                         oneByThree.top() + 10 * 2 / 3);
        const QRect grid = square(8, w - 42);
        // right() is left plus 9, so halving and adding 1 lands on left plus 5, the middle of the
        // drawn frame.
        const int mx = (grid.left() + grid.right()) / 2 + 1, my = (grid.top() + grid.bottom()) / 2 + 1;
        painter.drawLine(mx, grid.top(), mx, grid.top() + 10);
        painter.drawLine(grid.left(), my, grid.left() + 10, my);
    }
    if (showLayout1x2Icon) {
        // Takes the fourth place from the right, or the first when the other icons are hidden.
        const QRect oneByTwo = square(10, showLayoutIcons ? w - 56 : w - 14);
        const int mx = (oneByTwo.left() + oneByTwo.right()) / 2 + 1, my = (oneByTwo.top() + oneByTwo.bottom()) / 2 + 1;
        painter.drawLine(mx, oneByTwo.top(), mx, oneByTwo.top() + 10);
        painter.drawLine(mx, my, oneByTwo.left() + 10, my);
    }
}

// Single source for the panel's texts, baselines and button indices; paintEvent, RulerLayout and
// ReservedTextBoxes all read it, so a line added here moves with all three. Each line is 16 pixels
// below the one before. With a title at 16 the rest run from 32 to 80, then 96 for the curve and
// 112 for the tooth icons. A button of -1 marks plain text.
std::vector<DICOMWidget::PanelText> DICOMWidget::InformationPanel() const
{
    std::vector<PanelText> lines;
    if (!showButtons || !IsInformationTextShown())
        return lines;
    // The title names the plane the view shows, with the cross lines or without them (while a
    // curve is edited); a view its layout gave no name has none.
    int y = 16;
    if (!viewName.isEmpty()) {
        lines.push_back({" " + viewName + " ", 16, -1, true});
        y = 32;
    }
    if (!study)
        return lines;
    lines.push_back({tr("Th:") + " " + QString::number(GetViewThickness(), 'f', 2) + " " + tr("mm"), y, 0, false});
    lines.push_back({tr("MPR"), y + 16, -1, false});
    y += 32;
    const QString value = state.showDensityValue ? QString::number(densityValue) + " " + tr("Hu") : tr("Off");
    lines.push_back({tr("Value") + ": " + value, y, 1, false});
    const QString sharpen =
        state.sharpenFactor == 0 ? ": " + tr("Off") : ": x " + QString::number(static_cast<int>(state.sharpenFactor));
    lines.push_back({tr("Sharpen") + sharpen, y + 16, 2, false});
    y += 32;
    if (showCurveButton) {
        QString curve = tr("Off");
        if (state.curveMode)
            curve = study->GetLayerContainer().GetParameters().m_Curves.GetActiveIndex() == 0 ? tr("Maxilla")
                                                                                                 : tr("Mandible");
        lines.push_back({tr("Panoramic curve") + ": " + curve, y, 3, false});
        if (state.curveMode)
            lines.push_back({tr("Tooth icons: %1").arg(state.showToothIcons ? tr("On") : tr("Off")), y + 16, 4, false});
    }
    return lines;
}

// Keeps the widget's font family but fixes size, weight and slant. Every measurement of panel text
// has to use this font, or the boxes will not match what is painted.
QFont DICOMWidget::PanelFont() const
{
    QFont panel = font();
    panel.setPointSize(8);
    panel.setWeight(QFont::Normal);
    panel.setItalic(false);
    return panel;
}

// The 10 is the same left margin paintEvent draws at, and the top is the baseline less the ascent.
// The metrics must be those of PanelFont.
QRect DICOMWidget::PanelTextBox(const PanelText& line, const QFontMetrics& metrics)
{
    return QRect(10, line.baseline - metrics.ascent(), metrics.horizontalAdvance(line.text), metrics.height());
}

// Projects a cube of side 40 onto the view's axes and returns the faces turned towards the viewer,
// ready to draw. The centre is 40 pixels from the left and bottom edges; a corner reaches at most
// about 35 from it, so the cube stays inside those edges however it is turned.
std::vector<DICOMWidget::CubeFace> DICOMWidget::OrientationCubeFaces() const
{
    // The cube's corners are given along the volume's index directions (columns to the
    // patient's left, rows to the back, layers to the feet), which run against the millimetre x
    // and z axes that the view's axes are given in. It turns with the section (a cross line
    // turned, the slices aimed along an implant), as the picture does.
    Vector shownU, shownV;
    GetShownAxes(shownU, shownV);
    const Vector h(Tovo::Utils::FlippedXZ(Tovo::Math::Normalized(shownU)));
    const Vector v(Tovo::Utils::FlippedXZ(Tovo::Math::Normalized(shownV)));
    const Vector depth = h.Cross(v);
    const Vector corners[8] = {Vector(-20, -20, 20), Vector(20, -20, 20), Vector(20, 20, 20), Vector(-20, 20, 20),
                               Vector(-20, -20, -20), Vector(20, -20, -20), Vector(20, 20, -20), Vector(-20, 20, -20)};
    Vector screen[8];
    // The z component is the depth along the view direction, needed only for the facing test
    // below.
    for (int i = 0; i < 8; ++i)
        screen[i] = Vector(40.0f + corners[i].Dot(h), static_cast<float>(height()) - 40.0f + corners[i].Dot(v),
                           corners[i].Dot(depth));
    struct Face {
        int a, b, c, d;
        const char* letter;
    };
    static const Face faces[6] = {{0, 1, 2, 3, "F"}, {5, 4, 7, 6, "H"}, {1, 5, 6, 2, "L"},
                                  {4, 0, 3, 7, "R"}, {4, 5, 1, 0, "A"}, {3, 2, 6, 7, "P"}};
    std::vector<CubeFace> shown;
    for (const Face& face : faces) {
        const Vector &a = screen[face.a], &b = screen[face.b], &c = screen[face.c], &d = screen[face.d];
        // The corner order makes this normal point into the cube, so a positive z means a face
        // turned away. With the axes along columns and rows, F gives a negative z and is kept, H
        // is dropped, and the four side faces, at zero, are kept edge-on.
        Vector n = (a - b).Cross(c - b);
        if (n.z > 0.0f)
            continue;
        n.Normalize();
        CubeFace drawn;
        drawn.corners = {QPointF(a.x, a.y), QPointF(b.x, b.y), QPointF(c.x, c.y), QPointF(d.x, d.y)};
        drawn.letter = QString::fromLatin1(face.letter);
        // Subtracting the inward normal pushes the letter up to 10 pixels outwards: an edge-on L
        // centred at x 60 is written at 67. The shifts of 3 roughly centre the glyph, as text is
        // placed by its left end and baseline.
        drawn.letterAt = QPointF((a.x + b.x + c.x + d.x) / 4.0f - 3.0f - 10.0f * n.x,
                                 (a.y + b.y + c.y + d.y) / 4.0f + 3.0f - 10.0f * n.y);
        shown.push_back(drawn);
    }
    return shown;
}

// The remainder joins the last corner back to the first. Edges shared by two shown faces are drawn
// twice, which does not show with an opaque pen.
void DICOMWidget::DrawOrientationCube(QPainter& painter)
{
    painter.setPen(Qt::white);
    for (const CubeFace& face : OrientationCubeFaces()) {
        for (std::size_t i = 0; i < face.corners.size(); ++i)
            painter.drawLine(face.corners[i], face.corners[(i + 1) % face.corners.size()]);
        painter.drawText(face.letterAt, face.letter);
    }
}

void DICOMWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const bool focused = layout && layout->GetFocusedImageWidget() == this;
    const bool decorated = showButtons && IsInformationTextShown();
    // While the study is changing the cached image is not used; the view is black, with only the
    // focus frame over it.
    if (!sliceImage || studyChanging) {
        painter.fillRect(event->rect(), Qt::black);
    } else {
        painter.drawImage(0, 0, *sliceImage);
        informationTextBoxes.clear();
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        const bool comparison = study && study->IsComparison();
        if (study && state.crossLinesEnabled && decorated && !comparison) {
            // Only a line in state 2 is drawn; the other states leave its geometry unused here.
            if (crossGeometry.line1State == 2)
                DrawCrossLine(painter, crossLine1Color, crossGeometry.line1, crossGeometry.line1ThicknessLines,
                              crossGeometry.line1Plane, line1HandlesAtEnds);
            if (crossGeometry.line2State == 2)
                DrawCrossLine(painter, crossLine2Color, crossGeometry.line2, crossGeometry.line2ThicknessLines,
                              crossGeometry.line2Plane, line2HandlesAtEnds);
        }
        // Set before the metrics are taken, so the boxes stored below have the same size as those
        // PanelTextBox gives elsewhere.
        painter.setFont(PanelFont());
        if (decorated)
            DrawLayoutButtons(painter);
        const QFontMetrics metrics = painter.fontMetrics();
        const std::vector<PanelText> panel = InformationPanel();
        for (const PanelText& line : panel) {
            if (line.title) {
                painter.setPen(Qt::black);
                // An opaque background paints the view's colour behind the title's text, including
                // its padding spaces. It is switched off after each line, or later texts would get
                // it too.
                painter.setBackgroundMode(Qt::OpaqueMode);
                painter.setBackground(viewColor);
            } else {
                painter.setPen(Qt::white);
            }
            painter.drawText(10, line.baseline, line.text);
            painter.setBackgroundMode(Qt::TransparentMode);
            informationTextBoxes.push_back(PanelTextBox(line, metrics));
            // A label's button runs over the text's width and the font height above its baseline.
            if (line.button >= 0)
                buttonRects[line.button] = QRect(10, line.baseline - metrics.height(),
                                                 metrics.horizontalAdvance(line.text), metrics.height());
        }
        // One line below the panel, or 16 if it is empty. With the last baseline at 80 the area is
        // written at 101.
        const int y = panel.empty() ? 16 : panel.back().baseline + 16;
        DrawRuler(painter);
        if (areaShown) {
            painter.setPen(Qt::white);
            painter.drawText(10, y + 5, tr("Area") + ": " + QString::number(areaValue, 'f', 2) + " mm2");
        }
        if (study && decorated && !study->IsComparison())
            DrawOrientationCube(painter);
        // The circle needs both a brush size in the layer parameters and a positive size in
        // pixels, which is its diameter, and follows only the focused view.
        if (study && focused && study->GetLayerContainer().GetParameters().m_fMaskBrushSize != 0.0f &&
            brushSizePx > 0) {
            painter.setPen(Qt::white);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(brushPos), brushSizePx / 2.0, brushSizePx / 2.0);
        }
    }
    // Drawn last and outside the image branch, so the focused view keeps its frame even when
    // black. The far edges are at width and height less 1, the last visible pixels.
    if (focused) {
        const Tovo::Math::Color c = Tovo::ApplicationSettings::Settings::Instance().GetColor(27);
        painter.setPen(QColor::fromRgbF(c.r, c.g, c.b, 1.0));
        const int w = width(), h = height();
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(w - 1, 0, w - 1, h - 1);
        painter.drawLine(0, 0, 0, h - 1);
        painter.drawLine(0, h - 1, w - 1, h - 1);
    }
}

} // namespace Tovo::Components
