/*
 * Draws an implant definition's layers to scale and places spin boxes for diameters, heights and
 * an angle beside the profile. A box's signal reaches valueChangedClickSlot, which writes the
 * boxes into the layer; UpdateLayout then reads the layer back, matches the rows to the segment
 * count and positions them, and update() schedules the painting. A layer of n segments has n
 * height boxes and n + 1 diameter boxes, as neighbouring segments share a boundary. UpdateLayout
 * and DrawLayer use the same scale, margin and Shift, which keeps boxes and drawing level.
 */
#include "tovo/components/ImplantsCreatorRenderAreaWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

namespace {

constexpr int DiameterColumn = 10;
constexpr int HeightColumn = 225;
constexpr int AngleColumn = 315;
// The x of the profile's axis; radii are drawn to both sides of it, so a radius of 2 mm spans 540
// to 620.
constexpr int ProfileAxis = 580;
constexpr double PixelsPerMillimetre = 20.0;
constexpr int TopMargin = 40;
constexpr int BoxHeight = 20;
constexpr int BoxWidth = 60;
constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;

QLabel* MakeLabel(const QString& text, const QRect& geometry, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

int Pixels(double millimetres)
{
    return static_cast<int>(millimetres * PixelsPerMillimetre);
}

QPen RoundPen(const QColor& color, int width, Qt::PenStyle style)
{
    return QPen(QBrush(color), width, style, Qt::RoundCap);
}

} // namespace

ImplantsCreatorRenderAreaWidget::ImplantsCreatorRenderAreaWidget(QWidget* parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    const QString millimetres = tr("[mm]");
    MakeLabel(tr("Diameter") + QLatin1Char(' ') + millimetres, QRect(DiameterColumn, 0, 140, BoxHeight), this);
    MakeLabel(tr("Height") + QLatin1Char(' ') + millimetres, QRect(HeightColumn, 0, 140, BoxHeight), this);
    m_AngleLabel = MakeLabel(tr("Angle") + QLatin1Char(' ') + tr("[deg]"), QRect(AngleColumn, 0, 140, BoxHeight), this);
    MakeLabel(tr("Implant draw"), QRect(ProfileAxis, 0, 140, BoxHeight), this);
    m_TotalLabel = MakeLabel(tr("Total height"), QRect(DiameterColumn, TopMargin, 140, BoxHeight), this);
    m_TotalHeight = new QLineEdit(QStringLiteral("0.0"), this);
    m_TotalHeight->setReadOnly(true);
    m_TotalHeight->setGeometry(HeightColumn, TopMargin, 140, BoxHeight);
    m_AngleLabel->setVisible(false);
    UpdateLayout();
    update();
}

void ImplantsCreatorRenderAreaWidget::SetParameters(Implants::ImplantSettings* parameters)
{
    m_Parameters = parameters;
    UpdateLayout();
    update();
}

void ImplantsCreatorRenderAreaWidget::SetCurrentLayer(int index)
{
    m_CurrentLayer = index;
    // The boxes are thrown away, not reused, because their minimum height was chosen for the old
    // layer. The vectors must be cleared along with them, since UpdateLayout goes by their sizes
    // when it builds new rows.
    for (DoubleSpinBox* box : m_RadiusBoxes)
        delete box;
    for (DoubleSpinBox* box : m_HeightBoxes)
        delete box;
    m_RadiusBoxes.clear();
    m_HeightBoxes.clear();
    UpdateLayout();
    update();
}

void ImplantsCreatorRenderAreaWidget::SetShowAllLayers(bool show)
{
    m_ShowAllLayers = show;
    UpdateLayout();
    update();
}

void ImplantsCreatorRenderAreaWidget::Refresh()
{
    UpdateLayout();
    update();
}

Implants::ImplantLayer* ImplantsCreatorRenderAreaWidget::CurrentLayer() const
{
    return m_Parameters ? m_Parameters->GetLayer(m_CurrentLayer) : nullptr;
}

bool ImplantsCreatorRenderAreaWidget::IsInsertLayer() const
{
    return m_CurrentLayer == 2 || m_CurrentLayer == 5 || m_CurrentLayer == 8;
}

// Finds how far everything must move down so that nothing starts above the top margin. y grows
// downwards, so negative offsets lie higher: a minimum offset of -1.5 and a bone level of -2 give
// a shift of 2, which puts the bone level at y 40 and an offset of 0 at y 80.
double ImplantsCreatorRenderAreaWidget::Shift() const
{
    double highest = m_Parameters ? m_Parameters->GetMinOffset() : 0.0;
    if (m_Parameters && ApplicationSettings::Settings::IsBoneLevelOffsetEnabled())
        highest = std::min(highest, m_Parameters->GetBoneLevelOffset());
    return highest < 0.0 ? -highest : 0.0;
}

void ImplantsCreatorRenderAreaWidget::valueChangedClickSlot(double, bool)
{
    Implants::ImplantLayer* layer = CurrentLayer();
    // m_Updating is set while UpdateLayout fills the boxes; a signal handled then would store a
    // half-filled set.
    if (m_Updating || !layer)
        return;
    // The signal does not say which box sent it, so all of them are written. Diameters are halved
    // because the layer stores radii: 4.1 becomes 2.05.
    for (size_t i = 0; i < m_HeightBoxes.size(); ++i)
        layer->SetSegmentHeight(static_cast<int>(i), m_HeightBoxes[i]->value());
    for (size_t i = 0; i < m_RadiusBoxes.size(); ++i)
        layer->SetSegmentRadius(static_cast<int>(i), m_RadiusBoxes[i]->value() * 0.5);
    // The angle box is created along with the first row whatever the layer, but shown only for
    // layer 1, so only there is its value stored.
    if (m_CurrentLayer == 1 && m_AngleBox)
        layer->SetTopSegmentAngle(m_AngleBox->value());
    UpdateLayout();
    update();
}

DoubleSpinBox* ImplantsCreatorRenderAreaWidget::MakeBox(double minimum, double maximum, double step)
{
    auto* box = new DoubleSpinBox(this);
    box->setDecimals(3);
    box->setRange(minimum, maximum);
    box->SetValueNoSignal(1.0);
    box->setSingleStep(step);
    box->setMinimumWidth(70);
    // A child added to a widget already on screen stays hidden until it is shown explicitly.
    box->setVisible(true);
    connect(box, qOverload<double, bool>(&DoubleSpinBox::valueChanged), this,
            &ImplantsCreatorRenderAreaWidget::valueChangedClickSlot);
    return box;
}

void ImplantsCreatorRenderAreaWidget::AppendSegmentRow()
{
    if (m_RadiusBoxes.empty())
        m_RadiusBoxes.push_back(MakeBox(0.0, 10.0, 1.0));
    if (!m_AngleBox) {
        m_AngleBox = new DoubleSpinBox(this);
        m_AngleBox->setDecimals(3);
        m_AngleBox->setRange(-45.0, 45.0);
        m_AngleBox->SetValueNoSignal(0.0);
        m_AngleBox->setFixedWidth(70);
        connect(m_AngleBox, qOverload<double, bool>(&DoubleSpinBox::valueChanged), this,
                [this](double value, bool addHistory) { valueChangedClickSlot(value, addHistory); });
    }
    auto* height = MakeBox(IsInsertLayer() ? 0.0 : 0.1, 70.0, 1.0);
    height->setFixedWidth(70);
    // The rules can outlive the boxes they look at: RemoveSegmentRow deletes the lower and height
    // boxes while the upper one may stay with its rule. The QPointers are null then, and the
    // comparison is skipped.
    QPointer<DoubleSpinBox> upper = m_RadiusBoxes.back();
    m_HeightBoxes.push_back(height);
    QPointer<DoubleSpinBox> lower = MakeBox(0.0, 10.0, 1.0);
    m_RadiusBoxes.push_back(lower);
    QPointer<DoubleSpinBox> segment = height;

    // An insert may have flat steps (height 0) but no segment that is flat and straight at once.
    height->AddValidator([this, upper, lower](double v) {
        return v >= 0.0 && (!IsInsertLayer() || v != 0.0 || !upper || !lower || upper->value() != lower->value());
    });
    // The height rule seen from a diameter box: in an insert, with height 0 between diameters 3.5
    // and 4.0, changing 4.0 to 3.5 is refused. In other layers only negative values are refused.
    const auto boundaryRule = [this, segment](QPointer<DoubleSpinBox> other) {
        return [this, segment, other](double v) {
            return v >= 0.0 && (!IsInsertLayer() || !segment || !other || segment->value() != 0.0 || v != other->value());
        };
    };
    // An inner boundary borders two segments, so its box gets one rule as the lower end of the
    // segment above and another as the upper end of the one below.
    upper->AddValidator(boundaryRule(lower));
    lower->AddValidator(boundaryRule(upper));
}

// Needs at least one row. Two segments have 3 diameter and 2 height boxes; removal leaves 2 and 1,
// then 1 and 0. A lone diameter box bounds no segment, so it goes too, together with the angle
// box, whose pointer must become null for AppendSegmentRow to build a new one.
void ImplantsCreatorRenderAreaWidget::RemoveSegmentRow()
{
    delete m_RadiusBoxes.back();
    m_RadiusBoxes.pop_back();
    delete m_HeightBoxes.back();
    m_HeightBoxes.pop_back();
    if (m_RadiusBoxes.size() == 1) {
        delete m_RadiusBoxes.back();
        m_RadiusBoxes.clear();
        delete m_AngleBox;
        m_AngleBox = nullptr;
    }
}

void ImplantsCreatorRenderAreaWidget::UpdateLayout()
{
    const Implants::ImplantLayer* layer = CurrentLayer();
    if (!layer)
        return;
    m_Updating = true;
    const size_t segments = static_cast<size_t>(layer->GetSegmentCount());
    while (m_HeightBoxes.size() < segments)
        AppendSegmentRow();
    while (m_HeightBoxes.size() > segments)
        RemoveSegmentRow();

    const double top = (layer->GetOffset() + Shift()) * PixelsPerMillimetre + TopMargin;
    double y = top;
    for (size_t i = 0; i < m_HeightBoxes.size(); ++i) {
        DoubleSpinBox* box = m_HeightBoxes[i];
        const std::vector<double>& heights = layer->GetHeights();
        box->SetValueNoSignal(i < heights.size() ? heights[i] : 0.0);
        const double h = box->value();
        // The box is centred on its segment: 2 mm are 40 pixels, so the 20-pixel box starts 10
        // lower. For segments under 1 mm the result would be negative, and the box stays at the
        // segment's top.
        const int boxY = static_cast<int>(y + std::max(0.0, h * PixelsPerMillimetre / 2 - BoxHeight / 2));
        box->setGeometry(HeightColumn, boxY, BoxWidth, BoxHeight);
        if (i == 0 && m_AngleBox)
            m_AngleBox->setGeometry(AngleColumn, boxY, BoxWidth, BoxHeight);
        y += h * PixelsPerMillimetre;
    }
    y = top;
    double total = 0.0;
    for (size_t i = 0; i < m_RadiusBoxes.size(); ++i) {
        DoubleSpinBox* box = m_RadiusBoxes[i];
        const std::vector<double>& radii = layer->GetRadii();
        box->SetValueNoSignal(i < radii.size() ? 2.0 * radii[i] : 0.0);
        QRect rect(DiameterColumn, static_cast<int>(y) - BoxHeight / 2, BoxWidth, BoxHeight);
        // The box takes its normal place first because the test below compares geometries. The
        // sideways step of 75 clears the 60-pixel width of the box before it.
        box->setGeometry(rect);
        // A zero-height segment would put two boxes on top of each other.
        if (i > 0 && m_RadiusBoxes[i - 1]->geometry().contains(box->geometry()))
            box->setGeometry(rect.translated(75, 0));
        if (i < m_HeightBoxes.size()) {
            y += m_HeightBoxes[i]->value() * PixelsPerMillimetre;
            total += m_HeightBoxes[i]->value();
        }
    }
    const int bottom = static_cast<int>(y);
    m_TotalHeight->setGeometry(HeightColumn, bottom + TopMargin, BoxWidth, BoxHeight);
    m_TotalLabel->setGeometry(DiameterColumn, bottom + TopMargin, 140, BoxHeight);
    m_TotalHeight->setText(QString::number(total, 'g', 6));
    m_Updating = false;
    if (m_AngleBox) {
        m_AngleBox->SetValueNoSignal(layer->GetTopSegmentAngle());
        m_AngleBox->setVisible(m_CurrentLayer == 1);
    }
    m_AngleLabel->setVisible(m_CurrentLayer == 1);
}

void ImplantsCreatorRenderAreaWidget::DrawLayer(QPainter& painter, const Implants::ImplantLayer& layer,
                                                bool current) const
{
    const QPen outline = RoundPen(Qt::red, 4, Qt::SolidLine);
    const QPen axis = RoundPen(Qt::red, 2, Qt::DashDotLine);
    const QPen boundary = RoundPen(Qt::red, 1, Qt::DashLine);
    const QPen dimension = RoundPen(Qt::gray, 1, Qt::DashDotDotLine);
    const QPen other = RoundPen(Qt::black, 1, Qt::SolidLine);
    const std::vector<double>& radii = layer.GetRadii();
    const std::vector<double>& heights = layer.GetHeights();
    // The code below reads heights[0] and radii[i + 1], so it needs at least one segment and one
    // more radius than heights.
    if (heights.empty() || radii.size() < heights.size() + 1)
        return;

    // The top edge moves sideways while the lower end of the first segment stays on the axis: 10
    // degrees over 2 mm give 0.353 mm, or 7 pixels.
    const int tilt = Pixels(std::tan(layer.GetTopSegmentAngle() * RadiansPerDegree) * heights[0]);
    int y = static_cast<int>((layer.GetOffset() + Shift()) * PixelsPerMillimetre + TopMargin);
    for (size_t i = 0; i < heights.size(); ++i) {
        const int t = i == 0 ? tilt : 0;
        const int r = Pixels(radii[i]);
        const int rNext = Pixels(radii[i + 1]);
        const int h = Pixels(heights[i]);
        // Other layers show just their top line, sides and bottom; the inner boundaries are drawn
        // for the current layer alone.
        if (i == 0 || current) {
            painter.setPen(current ? (i == 0 ? outline : boundary) : other);
            painter.drawLine(ProfileAxis + t, y, ProfileAxis + t + r, y);
            painter.drawLine(ProfileAxis + t, y, ProfileAxis + t - r, y);
        }
        painter.setPen(current ? outline : other);
        painter.drawLine(ProfileAxis + t + r, y, ProfileAxis + rNext, y + h);
        painter.drawLine(ProfileAxis + t - r, y, ProfileAxis - rNext, y + h);
        if (current) {
            painter.setPen(axis);
            painter.drawLine(ProfileAxis + t, y, ProfileAxis, y + h);
            painter.setPen(dimension);
            // These lines tie the boxes to the drawing: two run from beside the diameter boxes to
            // 30 pixels short of the profile, the third marks the segment's height beside the
            // height boxes.
            painter.drawLine(90, y, ProfileAxis + t - r - 30, y);
            painter.drawLine(90, y + h, ProfileAxis - rNext - 30, y + h);
            painter.drawLine(305, y + 5, 305, y + h - 5);
        }
        // Adding the truncated h makes the next segment begin exactly where this one's lines
        // ended.
        y += h;
    }
    const int rBottom = Pixels(radii[heights.size()]);
    painter.setPen(current ? outline : other);
    painter.drawLine(ProfileAxis + rBottom, y, ProfileAxis, y);
    painter.drawLine(ProfileAxis, y, ProfileAxis - rBottom, y);
}

void ImplantsCreatorRenderAreaWidget::paintEvent(QPaintEvent*)
{
    const Implants::ImplantLayer* layer = CurrentLayer();
    if (!layer)
        return;
    QPainter painter(this);
    // The other layers are painted first so that the current layer's thick red outline ends up on
    // top.
    if (m_ShowAllLayers)
        for (int index = 0; index <= 2; ++index)
            if (const Implants::ImplantLayer* other = m_Parameters->GetLayer(index); other && index != m_CurrentLayer)
                DrawLayer(painter, *other, false);
    DrawLayer(painter, *layer, true);
    if (ApplicationSettings::Settings::IsBoneLevelOffsetEnabled()) {
        // The bone level: a bracket across the profile, open downwards.
        painter.setPen(RoundPen(QColor(255, 50, 200, 255), 2, Qt::DashLine));
        // The formula is that of a layer's top edge, so the bracket lines up with the profile.
        const int y = static_cast<int>((m_Parameters->GetBoneLevelOffset() + Shift()) * PixelsPerMillimetre + TopMargin);
        painter.drawLine(ProfileAxis + 100, y, ProfileAxis - 100, y);
        painter.drawLine(ProfileAxis + 100, y, ProfileAxis + 100, y + 40);
        painter.drawLine(ProfileAxis - 100, y, ProfileAxis - 100, y + 40);
    }
}

} // namespace Tovo::Components
