/*
 * Draws one tooth as a square divided into numbered surfaces and lets the user select a surface
 * and give it a letter code by menu or key. The tooth kind, 1 to 3, decides how many surfaces
 * there are and which outlines serve both hit testing and painting, so the two agree. The mouse,
 * key and menu handlers share the selected number and the codes; surfaces count from 1, array
 * positions from 0, and -1 means no selection. After a click or a menu choice the focus goes to
 * the chart picture, if there is one.
 */
#include "tovo/components/russiancard/RusianTooth.h"

#include "tovo/studies/RusianCardData.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace Tovo::Components {

namespace {

/// The corner points of the square and its inner division, at a widget size.
struct SquarePoints {
    QPoint A, B, C, D, E, F, G, H, I, J, K, L;
    explicit SquarePoints(QSize size)
    {
        const double w = size.width();
        const double h = size.height();
        // Fractions are cut off: at 100 by 100, G is (33, 33), J is (66, 66) and K is (50, 33).
        const auto at = [](double x, double y) { return QPoint(static_cast<int>(x), static_cast<int>(y)); };
        A = at(1, 1);
        B = at(1, h - 1);
        C = at(w - 1, 1);
        D = at(w - 1, h - 1);
        E = at(w / 3.0, h * 0.5);
        F = at(2 * w / 3.0, h * 0.5);
        G = at(w / 3.0, h / 3.0);
        H = at(2 * w / 3.0, h / 3.0);
        I = at(w / 3.0, 2 * h / 3.0);
        J = at(2 * w / 3.0, 2 * h / 3.0);
        K = at(w * 0.5, h / 3.0);
        L = at(w * 0.5, 2 * h / 3.0);
    }
};

QPolygon ClosedPolygon(std::initializer_list<QPoint> corners)
{
    QPolygon polygon{QVector<QPoint>(corners)};
    // The first corner is repeated at the end, so the list must not be empty; SurfaceLabelPoint
    // counts on the repeat.
    polygon << *corners.begin();
    return polygon;
}

/// Where a surface's code is written: the mean of its corners, halves rounded up.
QPoint SurfaceLabelPoint(const QPolygon& closed)
{
    // Leaving out the repeated point keeps the first corner from counting twice. For (1, 1), (33,
    // 50), (1, 99) the sums are 35 and 150, which gives (12, 50).
    const int corners = closed.size() - 1;
    double x = 0.0;
    double y = 0.0;
    for (int k = 0; k < corners; ++k) {
        x += closed[k].x();
        y += closed[k].y();
    }
    return QPoint(static_cast<int>(std::floor(x / corners + 0.5)), static_cast<int>(std::floor(y / corners + 0.5)));
}

int ToothKindOf(int tooth)
{
    switch (Studies::RusianCardData::SurfaceCount(tooth)) {
    case 4:
        return 1;
    case 5:
        return 2;
    case 6:
        return 3;
    default:
        // 0 marks a surface count without outlines; SetTooth then keeps the kind it had.
        return 0;
    }
}

} // namespace

RusianTooth::RusianTooth(int toothKind, QWidget* chartPicture, QWidget* parent)
    : QWidget(parent), m_ChartPicture(chartPicture), m_ToothKind(toothKind), m_Menu(std::make_unique<QMenu>())
{
    setObjectName(QStringLiteral("RussianTooth"));
    // Equal minimum and maximum fix the size, which BuildOutlines below reads.
    setMinimumSize(100, 100);
    setMaximumSize(100, 100);
    for (const wchar_t* entry : {L"С - кариес в стадии пятна", L"К - кариозная полость", L"П - пломба",
                                 L"Г - гипоплазия", L"Ф - флюороз", L"R - корень"})
        m_Menu->addAction(QString::fromWCharArray(entry));
    connect(m_Menu.get(), &QMenu::triggered, this, &RusianTooth::ActionTriggered);
    BuildOutlines();
}

RusianTooth::~RusianTooth() = default;

void RusianTooth::SetTooth(int tooth)
{
    m_PreviousTooth = m_CurrentTooth;
    m_CurrentTooth = tooth;
    if (const int kind = ToothKindOf(tooth); kind != 0)
        m_ToothKind = kind;
    // Setting the same tooth again keeps the user's selection.
    if (tooth != m_PreviousTooth)
        m_SelectedSurface = 1;
    repaint();
}

void RusianTooth::SetSurfaceCodes(SurfaceCodes codes)
{
    // Nothing is repainted here, so the codes appear with the next paint; calling this before
    // SetTooth shows both changes at once.
    m_Codes = std::move(codes);
}

int RusianTooth::SurfacesOfKind() const
{
    // The reverse of ToothKindOf: kinds 1, 2, 3 have 4, 5, 6 surfaces. A result above 0 also
    // guarantees that m_ToothKind - 1 is a valid index into the outlines.
    return m_ToothKind >= 1 && m_ToothKind <= 3 ? m_ToothKind + 3 : 0;
}

QPolygon RusianTooth::SurfaceOutline(int surface) const
{
    if (surface < 1 || surface > SurfacesOfKind())
        return {};
    return m_Outlines[static_cast<std::size_t>(m_ToothKind - 1)][static_cast<std::size_t>(surface - 1)];
}

void RusianTooth::BuildOutlines()
{
    const SquarePoints p(size());
    // In all kinds 1 is the left surface, 2 the top, 3 the right and 4 the bottom. Here they meet
    // at the line E-F; kind 2 adds the middle square as 5, and kind 3 splits it into 5 on the left
    // and 6 on the right. Empty polygons fill the unused places.
    m_Outlines[0] = {ClosedPolygon({p.A, p.E, p.B}), ClosedPolygon({p.A, p.E, p.F, p.C}), ClosedPolygon({p.C, p.F, p.D}),
                     ClosedPolygon({p.B, p.E, p.F, p.D}), QPolygon(), QPolygon()};
    const std::array<QPolygon, 4> around = {ClosedPolygon({p.A, p.G, p.I, p.B}), ClosedPolygon({p.A, p.G, p.H, p.C}),
                                            ClosedPolygon({p.C, p.H, p.J, p.D}), ClosedPolygon({p.B, p.I, p.J, p.D})};
    m_Outlines[1] = {around[0], around[1], around[2], around[3], ClosedPolygon({p.H, p.J, p.I, p.G}), QPolygon()};
    m_Outlines[2] = {around[0], around[1], around[2], around[3], ClosedPolygon({p.G, p.I, p.L, p.K}),
                     ClosedPolygon({p.H, p.J, p.L, p.K})};
}

void RusianTooth::FocusChart()
{
    if (m_ChartPicture)
        m_ChartPicture->setFocus(Qt::OtherFocusReason);
}

void RusianTooth::mousePressEvent(QMouseEvent* event)
{
    BuildOutlines();
    // The first hit wins, so the order settles clicks on a shared edge; 0 is padding. With kind 3,
    // a click at (40, 50) misses 1, 2, 4, 3 and 6 and selects 5.
    static const std::array<std::array<int, 6>, 3> testOrder = {{{1, 2, 4, 3, 0, 0}, {1, 2, 4, 3, 5, 0}, {1, 2, 4, 3, 6, 5}}};
    if (SurfacesOfKind() > 0) {
        m_SelectedSurface = -1;
        for (const int surface : testOrder[static_cast<std::size_t>(m_ToothKind - 1)]) {
            if (surface != 0 && SurfaceOutline(surface).containsPoint(event->pos(), Qt::OddEvenFill)) {
                m_SelectedSurface = surface;
                break;
            }
        }
    }
    repaint();
    // A right click outside the surfaces has left -1 and opens no menu. Otherwise exec blocks
    // until the menu closes, with ActionTriggered run inside it.
    if (event->button() == Qt::RightButton && m_SelectedSurface > 0)
        m_Menu->exec(mapToGlobal(event->pos()));
    FocusChart();
}

void RusianTooth::keyPressEvent(QKeyEvent* event)
{
    const int last = SurfacesOfKind();
    switch (event->key()) {
    case Qt::Key_Left:
        // Left from surface 1 wraps to the last one, which is 5 for kind 2.
        if (--m_SelectedSurface <= 0 && last > 0)
            m_SelectedSurface = last;
        break;
    case Qt::Key_Right:
        if (++m_SelectedSurface > last && last > 0)
            m_SelectedSurface = 1;
        break;
    case Qt::Key_Return:
        m_SelectedSurface = -1;
        FocusChart();
        break;
    // For these letters Qt's key code equals the Unicode value of the capital, so the cast below
    // yields the letter itself: 0x41A becomes К.
    case 0x421: // С
    case 0x41A: // К
    case 0x41F: // П
    case 0x413: // Г
    case 0x424: // Ф
        if (m_SelectedSurface >= 1 && m_SelectedSurface <= 6)
            m_Codes[static_cast<std::size_t>(m_SelectedSurface - 1)] = std::wstring(1, static_cast<wchar_t>(event->key()));
        break;
    default:
        break;
    }
    qDebug() << "tooth surface editor key" << Qt::hex << event->key();
    repaint();
}

void RusianTooth::ActionTriggered(QAction* action)
{
    if (m_SelectedSurface >= 1 && m_SelectedSurface <= 6)
        m_Codes[static_cast<std::size_t>(m_SelectedSurface - 1)] = action->text().left(1).toStdWString();
    // Emitted once the code is stored and before the chart repaints, so directly connected slots
    // have run by then.
    emit ChangeTooth(m_CurrentTooth);
    FocusChart();
    if (m_ChartPicture)
        m_ChartPicture->repaint();
    repaint();
}

void RusianTooth::paintEvent(QPaintEvent*)
{
    BuildOutlines();
    QPainter painter(this);
    const SquarePoints p(size());
    painter.drawLine(p.A, p.B);
    painter.drawLine(p.A, p.C);
    painter.drawLine(p.B, p.D);
    painter.drawLine(p.C, p.D);
    const int surfaces = SurfacesOfKind();
    // Without a valid kind just the frame is drawn, and the outline lookup below is not reached.
    if (surfaces == 0)
        return;
    if (m_ToothKind == 1) {
        for (const auto& [from, to] : std::initializer_list<std::pair<QPoint, QPoint>>{{p.E, p.F}, {p.E, p.A}, {p.E, p.B}, {p.F, p.C}, {p.F, p.D}})
            painter.drawLine(from, to);
    } else {
        for (const auto& [from, to] : std::initializer_list<std::pair<QPoint, QPoint>>{
                 {p.G, p.I}, {p.G, p.H}, {p.I, p.J}, {p.H, p.J}, {p.G, p.A}, {p.H, p.C}, {p.I, p.B}, {p.J, p.D}})
            painter.drawLine(from, to);
        if (m_ToothKind == 3)
            painter.drawLine(p.K, p.L);
    }
    const auto& outlines = m_Outlines[static_cast<std::size_t>(m_ToothKind - 1)];
    for (int surface = 1; surface <= surfaces; ++surface) {
        const std::wstring& code = m_Codes[static_cast<std::size_t>(surface - 1)];
        if (!code.empty())
            painter.drawText(SurfaceLabelPoint(outlines[static_cast<std::size_t>(surface - 1)]), QString::fromStdWString(code));
    }
    // Drawn last, so the thick red outline lies over the dividing lines and the codes.
    if (m_SelectedSurface >= 1 && m_SelectedSurface <= surfaces) {
        painter.setPen(QPen(QColor(Qt::red), 5, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outlines[static_cast<std::size_t>(m_SelectedSurface - 1)], Qt::OddEvenFill);
    }
}

} // namespace Tovo::Components
