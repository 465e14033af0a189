/*
 * Paints the protocol page by page with one QPainter, which Print opens on the printer and closes
 * again before it returns. Print measures the paper, sets up an off-screen renderer and then calls
 * the page methods in order, adding the page number after each. Header, logo and icon methods take
 * a y and return the one below their block, so that pages are stacked from top to bottom. Scene
 * changes are gathered in m_Changes from the constructor on and undone by the destructor. A page
 * that lacks a picture clears m_Whole, which becomes the result of Print.
 */
#include "tovo/components/DrillGuideReport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/GLFramebufferObject.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <QDate>
#include <QFontMetrics>
#include <QOpenGLContext>
#include <QPrinter>

#include <algorithm>
#include <memory>
#include <utility>

namespace Tovo::Components {

namespace {

// Both the framebuffer and the screenshots of the four views are squares of this many pixels. The
// boxes on the page set the printed size, so this value only decides the detail.
constexpr int OffscreenSize = 900;
// Fixed views of the off-screen renderer: left, right, top (the maxilla) and bottom.
constexpr int LeftView = 2;
constexpr int RightView = 3;
constexpr int TopView = 5;
constexpr int BottomView = 4;
// Indices for ImplantSettings::GetLayer: layer 0 supplies the implant's diameter and height, layer
// 2 the tool diameter and the height to the stopper.
constexpr int BodyLayer = 0;
constexpr int ToolLayer = 2;
// Part kind of the drill guides a scene makes.
constexpr int DrillGuidePartKind = 2;

QString Decimal(double value)
{
    return QString::fromStdString(Utils::StringUtils::FloatToString(value, 2));
}

} // namespace

// A null study is accepted here and makes Print return false later. A picture that cannot be
// loaded from the resources stays a null QImage: DrawScaled then draws nothing, and DrawNotice
// falls back to its layout without the explanation.
DrillGuideReport::DrillGuideReport(Studies::Study* study, const QString& clientName, const QString& clientReference,
                                   std::vector<int> upperJawImplants, PanoramicViewWidget* panoramicView, QObject* parent)
    : QObject(parent), m_Logo(QStringLiteral(":/resources/report_logo.png")),
      m_Icon(QStringLiteral(":/resources/report_icon.png")),
      m_Explanation(QStringLiteral(":/resources/drillguidereport_explanation.png")),
      m_ProductName(QString::fromStdWString(ApplicationSettings::Settings::GetProductName())), m_ClientName(clientName),
      m_ClientReference(clientReference), m_UpperJawImplants(std::move(upperJawImplants)),
      m_PanoramicView(panoramicView), m_Study(study)
{
    // The safety zones are shown from construction on, not just while Print runs, and the change
    // is recorded so that the destructor can take it back.
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        scene->SetShowImplantsSafetyZones(true, &m_Changes);
}

DrillGuideReport::~DrillGuideReport()
{
    // The recorded commands refer to the scene and its groups, so the report has to be destroyed
    // while these still exist.
    m_Changes.Rollback();
}

QString DrillGuideReport::Notice(const QString& productName)
{
    // A single arg() call is enough, since it replaces every occurrence of %1 in the text.
    return tr("This document is derived from a patient case created in the %1 software and based on information "
              "entered by a user of said software. The user of the %1 software is solely responsible for the patient "
              "case, and the correctness, completeness and adequacy of all information entered. This document does "
              "not constitute advice by the %1 and/or by its affiliates and partners in any specific or general case "
              "and does not replace the diagnosis of an appropriately qualified dental specialist. %1 and its "
              "affiliates & partners therefore explicitly exclude any liability for direct, consequential, "
              "incidental, indirect, punitive or other damages, resulting from or in connection with this document, "
              "or any errors or incompleteness in the information entered into the %1 software.")
        .arg(productName);
}

bool DrillGuideReport::Print(QPrinter* printer)
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!printer || !scene) {
        Utils::WriteLog("DrillGuideReport::Print no printer or study");
        return false;
    }
    // Positions and boxes are fractions of the paper in device pixels, so the layout follows the
    // paper size and printer resolution. With a height of 7000, for instance, m_Top is 350.
    const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
    m_Width = paper.width();
    m_Height = paper.height();
    m_Left = 0;
    m_Top = m_Height / 20;
    if (!m_Painter.begin(printer)) {
        Utils::WriteLog("DrillGuideReport::Print the printer cannot be painted on");
        return false;
    }
    // From here on the flag can only go from true to false, so one missing picture on one page
    // decides the result of the whole run.
    m_Whole = true;
    m_Painter.setPen(QColor(71, 72, 88));

    const std::vector<Implants::Implant*>& implants = scene->GetImplants();
    const std::vector<Images::InternalImage*>& pictures = scene->GetInternalImages();
    // The total is needed before the first page is painted, because each footer shows it. The two
    // conditions must stay the same as those in the page loops below, or the footers show a wrong
    // total. Three implants with one hidden and two patient pictures give 2 + 2 + 2 = 6 pages.
    const auto visible = std::count_if(implants.begin(), implants.end(),
                                       [](Implants::Implant* implant) { return implant->IsVisible(); });
    const auto patientPictures = std::count_if(pictures.begin(), pictures.end(),
                                               [](Images::InternalImage* p) { return !p->IsCephalometryPicture(); });
    const int count = 2 + static_cast<int>(visible) + static_cast<int>(patientPictures);

    // The off-screen pictures are drawn in the shared context of the 3D views: the current one,
    // else the layout's 3D view's.
    if (!QOpenGLContext::currentContext() && m_PanoramicView && m_PanoramicView->GetGLView())
        m_PanoramicView->GetGLView()->makeCurrent();
    // Without a current context the framebuffer cannot even be asked for: an empty document.
    std::unique_ptr<GLFramebufferObject> renderer;
    if (QOpenGLContext::currentContext())
        renderer = std::make_unique<GLFramebufferObject>(OffscreenSize, OffscreenSize, 1.0f);
    // The painter has already begun at this point, so the failure falls through to m_Painter.end()
    // below instead of returning here.
    if (!renderer || !renderer->isValid()) {
        Utils::WriteLog("DrillGuideReport::Print no off-screen renderer");
        m_Whole = false;
    } else {
        renderer->SetStudy(m_Study);
        QFont font = m_Painter.font();
        font.setPointSize(20);
        m_Painter.setFont(font);
        int page = 1;
        DrawTitlePage();
        DrawPageNumber(page++, count);
        // The painter starts on the first page by itself; newPage therefore comes before each
        // further page and not after one, which would leave an empty sheet at the end.
        printer->newPage();
        DrawOverviewPage(renderer.get());
        DrawPageNumber(page++, count);
        // The loop passes on the index in the full implant list, hidden ones included, because
        // DrawImplantPage looks that same index up in m_UpperJawImplants. Numbering only the
        // visible implants would assign them to the wrong jaw.
        for (size_t i = 0; i < implants.size(); ++i) {
            if (!implants[i]->IsVisible())
                continue;
            printer->newPage();
            DrawImplantPage(static_cast<int>(i));
            DrawPageNumber(page++, count);
        }
        for (Images::InternalImage* picture : pictures) {
            if (picture->IsCephalometryPicture())
                continue;
            printer->newPage();
            DrawPicturePage(picture->GetImage(), QString::fromStdWString(picture->GetName()));
            DrawPageNumber(page++, count);
        }
    }
    renderer.reset();
    m_Painter.end();
    if (!m_Whole)
        Utils::WriteLog("DrillGuideReport::Print the protocol misses pictures");
    return m_Whole;
}

// Sizes are in points, so text keeps its physical size while boxes scale with the paper. Line
// heights come from the painter's current font, so this has to be called before fontMetrics() is
// read for a block.
void DrillGuideReport::SetFont(int pointSize, bool bold, bool italic)
{
    QFont font(QStringLiteral("Helvetica"), pointSize, bold ? QFont::Bold : QFont::Normal, italic);
    m_Painter.setFont(font);
}

void DrillGuideReport::DrawCentred(const QString& text, int x, int y)
{
    // The width is measured in the current font. A text 600 pixels wide centred on x = 2500 starts
    // at 2200.
    m_Painter.drawText(x - m_Painter.fontMetrics().horizontalAdvance(text) / 2, y, text);
}

int DrillGuideReport::DrawScaled(const QImage& picture, const QRect& box)
{
    // Leaving early also keeps the divisions below from running with a zero height or width.
    if (picture.isNull())
        return 0;
    // The smaller ratio makes the picture fit both ways without distortion. A 900 × 900 picture in
    // a box of 1800 × 1350 gets min(1.5, 2.0) = 1.5, is drawn as 1350 × 1350 and moves 225 pixels
    // to the right to be centred.
    const double s = std::min(double(box.height()) / picture.height(), double(box.width()) / picture.width());
    const QSize size(static_cast<int>(picture.width() * s), static_cast<int>(picture.height() * s));
    const QRect target(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
                       size.width(), size.height());
    m_Painter.drawImage(target, picture);
    // This is the height actually drawn, not that of the box; the overview page uses it to put its
    // second row of views directly below the first.
    return size.height();
}

void DrillGuideReport::DrawPageNumber(int page, int count)
{
    // The number sits within the bottom twentieth of the page, below the area where DrawNotice
    // ends. It changes the painter's font, so the page that follows must set its own.
    SetFont(8, true, false);
    DrawCentred(tr("Page") + QStringLiteral(" %1 / %2").arg(page).arg(count), m_Width / 2, m_Height - m_Height / 40);
}

void DrillGuideReport::DrawTitlePage()
{
    // With a page height of 7000 the logo starts at 3500 - 1400 = 2100, the icon at 3150, and the
    // heading gets its baseline at 4200.
    int y = DrawLogo(m_Height / 2 - (m_Height / 10) * 2, true);
    y = DrawIcon(y, true);
    SetFont(14, true, false);
    DrawCentred(tr("DRILLING PROTOCOL"), m_Width / 2, y);
    // Measured while the bold heading font is still set; the client header then starts two such
    // lines below the heading.
    const int lineHeight = m_Painter.fontMetrics().height();
    SetFont(14, false, false);
    DrawClientHeader(y + 2 * lineHeight, 0);
    SetFont(8, false, true);
    DrawNotice(false, 0);
}

int DrillGuideReport::DrawClientHeader(int y, int xOffset)
{
    // The y passed in is the baseline of the first line, and the result is three lines further
    // down. An override has to return the y below its own text too, since the callers place the
    // next block there.
    const int lineHeight = m_Painter.fontMetrics().height() + 5;
    const int x = m_Width / 2 + xOffset;
    DrawCentred(tr("Client name") + QStringLiteral(": ") + m_ClientName, x, y);
    // The date shown is the day of printing, not a date stored with the study.
    DrawCentred(tr("Creation date") + QStringLiteral(": ") + QDate::currentDate().toString(Qt::TextDate), x,
                y + lineHeight);
    DrawCentred(tr("Client reference") + QStringLiteral(": ") + m_ClientReference, x, y + 2 * lineHeight);
    return y + 3 * lineHeight;
}

void DrillGuideReport::DrawBoxed(const QImage& picture, int y, bool centred)
{
    const int boxHeight = m_Height / 10;
    const QRect box = centred ? QRect(0, y, m_Width, boxHeight) : QRect(m_Width / 20 + m_Left, y, m_Width / 8, boxHeight);
    DrawScaled(picture, box);
}

int DrillGuideReport::DrawLogo(int y, bool centred)
{
    DrawBoxed(m_Logo, y, centred);
    // Only the centred layout leaves a gap of a twentieth of the page below the logo; in the left
    // column the icon follows directly. The space is reserved even if there is no logo to draw.
    return centred ? y + m_Height / 20 + m_Height / 10 : y + m_Height / 10;
}

int DrillGuideReport::DrawIcon(int y, bool centred)
{
    DrawBoxed(m_Icon, y, centred);
    // The gap below the icon is part of the result in both layouts, which is why DrawImplantPage
    // subtracts it again.
    return y + m_Height / 10 + m_Height / 20;
}

void DrillGuideReport::DrawNotice(bool withExplanation, int)
{
    const QString text = Notice(m_ProductName);
    const int bottom = m_Height - m_Height / 20;
    QRect textRect;
    if (!withExplanation || m_Explanation.isNull()) {
        // Without the explanation the text gets a strip between the side margins, from three
        // twenTieths of the page height above the lower edge to one twentieth above it.
        textRect = QRect(QPoint(m_Width / 20 + m_Left, m_Height - 3 * m_Height / 20), QPoint(m_Width - m_Width / 20, bottom));
    } else {
        const int boxWidth = m_Width / 2 - m_Width / 10;
        // The explanation takes the right half, at most a quarter of the page high, and the text
        // fills the left half at the same height. On a page of 5000 × 7000 an 800 × 400 picture
        // gets min(4.375, 2.5) = 2.5 and is drawn as 2000 × 1000, with its lower edge at 6650; the
        // text area then starts at y = 5650.
        const double s = std::min(double(m_Height / 4) / m_Explanation.height(), double(boxWidth) / m_Explanation.width());
        const int height = static_cast<int>(m_Explanation.height() * s);
        const int width = static_cast<int>(m_Explanation.width() * s);
        const int boxX = m_Width / 20 + m_Left + m_Width / 2;
        m_Painter.drawImage(QRect(boxX + (boxWidth - width) / 2, bottom - height, width, height), m_Explanation);
        const int x = m_Width / 20 + m_Left;
        textRect = QRect(x, bottom - height, m_Width / 2 - m_Width / 20, height);
    }
    // The text is wrapped in whatever font is current, so callers choose the small italic one
    // first.
    m_Painter.drawText(textRect, Qt::TextWordWrap, text);
}

void DrillGuideReport::ApplyOverviewTransparency(History::HistorySet* set)
{
    Geometry::Geometry* scene = m_Study->GetActiveGeometry();
    for (Geometry::GeometryGroup* group : scene->GetGroups()) {
        // The group's state has to enter the set before the alpha is changed, because the direct
        // write below records nothing by itself and a later snapshot would hold 0.8.
        set->AddCommand(new History::Geometry::HistoryCommandGeometryGroup(
            set, History::Geometry::HistoryCommandGeometryGroup::State, scene, group, &group->GetGroupParameters()));
        group->GetParameters()->color.a = 0.8f;
    }
    for (Geometry::GeometryObject* object : scene->GetObjects()) {
        // Objects in a group are left out here; their group was given its alpha in the loop above.
        if (object->GetParameters()->groupId >= 0)
            continue;
        Math::Color color = object->GetParameters()->color;
        // Ungrouped drill guides stay opaque and so stand out from the rest, which becomes
        // slightly transparent. SetColor receives the set, so no separate command is added here.
        color.a = object->GetPartKind() == DrillGuidePartKind ? 1.0f : 0.8f;
        object->SetColor(color, set);
    }
}

void DrillGuideReport::DrawOverviewPage(GLFramebufferObject* renderer)
{
    SetFont(10, false, false);
    int y = DrawClientHeader(m_Top, m_Width / 20) + m_Painter.fontMetrics().height();
    SetFont(8, true, true);
    if (m_OverviewCaption)
        DrawCentred(tr("General overview of case"), m_Width / 20 + m_Width / 2, y);
    // Pictures start below whichever reaches further down: the header text or the column with logo
    // and icon.
    y = std::max(y, DrawIcon(DrawLogo(m_Top, false), false));
    // This must happen before the views are rendered. It is not undone at the end of the page but
    // lasts until the report is destroyed, so the implant pages are made with it too.
    ApplyOverviewTransparency(&m_Changes);

    const int boxWidth = m_Width / 2 - m_Width / 40;
    const int boxHeight = m_Height / 4 - m_Height / 40;
    const auto view = [&](int id) {
        // The view has to be rendered before it is captured. The returned image is owned by the
        // unique_ptr and can be null.
        renderer->RenderView(id);
        return std::unique_ptr<QImage>(renderer->ScreenShot(OffscreenSize, OffscreenSize, nullptr));
    };
    const int leftX = m_Left + (m_Width / 80) * 2;
    const int rightX = m_Width / 2 + m_Left;
    const std::unique_ptr<QImage> left = view(LeftView);
    const std::unique_ptr<QImage> right = view(RightView);
    const std::unique_ptr<QImage> top = view(TopView);
    const std::unique_ptr<QImage> bottom = view(BottomView);
    // A missing view marks the protocol as incomplete, yet the remaining ones are still drawn.
    m_Whole = m_Whole && left && right && top && bottom;
    // The second row starts below the taller picture of the first. If both are missing, drawn
    // stays 0 and the second row moves up into their place.
    int drawn = left ? DrawScaled(*left, QRect(leftX, y, boxWidth, boxHeight)) : 0;
    if (right)
        drawn = std::max(drawn, DrawScaled(*right, QRect(rightX, y, boxWidth, boxHeight)));
    y += drawn;
    if (top)
        DrawScaled(*top, QRect(leftX, y, boxWidth, boxHeight));
    if (bottom)
        DrawScaled(*bottom, QRect(rightX, y, boxWidth, boxHeight));
    SetFont(8, false, true);
    DrawNotice(true, 0);
}

int DrillGuideReport::DrawImplantInfo(int y, int index, int xOffset)
{
    y = DrawClientHeader(y, xOffset) + m_Painter.fontMetrics().height();
    const int lineHeight = m_Painter.fontMetrics().height() + 5;
    Geometry::Geometry* scene = m_Study->GetActiveGeometry();
    const Implants::Implant& implant = *scene->GetImplants()[static_cast<size_t>(index)];
    const Implants::ImplantSettings* definition = implant.GetDefinition();
    // An implant without a definition still gets its lines: the names are empty, the body lines
    // are dropped and the tool values come from the scene.
    const Implants::ImplantLayer* body = definition ? definition->GetLayer(BodyLayer) : nullptr;
    const Implants::ImplantLayer* tool = definition ? definition->GetLayer(ToolLayer) : nullptr;
    const int tooth = implant.GetImplantParameters().toothNumber;

    std::vector<std::pair<QString, QString>> lines = {
        {tr("Tooth"), tooth < 0 ? QStringLiteral("-") : QString::number(tooth)},
        {tr("Producer"), definition ? QString::fromStdWString(definition->GetProducer()) : QString()},
        {tr("Line"), definition ? QString::fromStdWString(definition->GetLine()) : QString()},
        {tr("Implant"), definition ? QString::fromStdWString(definition->GetName()) : QString()},
    };
    if (body) {
        lines.emplace_back(tr("Implant diameter"), Decimal(2.0 * body->GetTopRadius()));
        lines.emplace_back(tr("Implant height"), Decimal(body->GetHeight()));
    }
    const double bodyEnd = body ? body->GetOffset() + body->GetHeight() : 0.0;
    if (tool && tool->GetSegmentCount() > 0) {
        lines.emplace_back(tr("Tool diameter"), Decimal(2.0 * tool->GetTopRadius()));
        // The distance runs from the start of the tool layer to the end of the body. A body with
        // offset 0 and height 10 and a tool with offset 4 give 6; a tool starting at 12 would give
        // -2 and is shown as 0.
        lines.emplace_back(tr("Height to stopper"), Decimal(std::max(0.0, bodyEnd - tool->GetOffset())));
    } else {
        // A definition without a tool layer, or with one that has no segments, falls back on the
        // scene's insert values, so both tool lines are printed in either case.
        const Geometry::GeometryParameters& p = scene->GetParameters();
        lines.emplace_back(tr("Tool diameter"), Decimal(p.insertDiameter));
        lines.emplace_back(tr("Height to stopper"), Decimal(p.insertHeightToStopper));
    }
    for (const auto& [label, value] : lines) {
        DrawCentred(label + QStringLiteral(": ") + value, xOffset + m_Width / 2, y);
        y += lineHeight;
    }
    return y + 2 * lineHeight;
}

void DrillGuideReport::DrawImplantPage(int index)
{
    Geometry::Geometry* scene = m_Study->GetActiveGeometry();
    // The implant must be the active one before the view is positioned and captured, since the
    // positioning calls below are not told which implant is meant.
    scene->SetActiveImplantObject(scene->GetImplants()[static_cast<size_t>(index)], &m_Changes);
    std::unique_ptr<QImage> screenshot;
    if (m_PanoramicView) {
        // The cross-sections show the implant the way its jaw is planned.
        if (std::find(m_UpperJawImplants.begin(), m_UpperJawImplants.end(), index) != m_UpperJawImplants.end())
            m_PanoramicView->ImplantPositioningMaxillaTriggered();
        else
            m_PanoramicView->ImplantPositioningMandibleTriggered();
        screenshot.reset(m_PanoramicView->ScreenShot(m_PanoramicView->width(), m_PanoramicView->height()));
    }
    // Print still adds the page number after this return, so the numbering keeps matching the
    // total computed beforehand.
    if (!screenshot) {
        m_Whole = false;
        return;
    }
    SetFont(10, false, false);
    const int b = DrawImplantInfo(m_Top, index, m_Width / 20);
    const int c = DrawIcon(DrawLogo(m_Top, false), false) - m_Height / 20;
    const int y = std::max(b, c);
    DrawScaled(*screenshot, QRect(m_Width / 20 + m_Left, y, m_Width - m_Width / 10, m_Height * 3 / 6));
    SetFont(8, false, true);
    DrawNotice(true, 0);
}

void DrillGuideReport::DrawPicturePage(QImage* picture, const QString& name)
{
    // As on the implant pages, the sheet keeps its number and its place in the count.
    if (!picture) {
        m_Whole = false;
        return;
    }
    SetFont(10, false, false);
    const int y = DrawClientHeader(m_Top, m_Width / 20);
    DrawCentred(name, m_Width / 20 + m_Width / 2, y + m_Painter.fontMetrics().height());
    // The top edge is derived from the logo and icon column alone, whatever the height of the
    // header: on a page 7000 high it is 2100 + 700 = 2800.
    const int c = DrawIcon(DrawLogo(m_Top, false), false) + m_Height / 10;
    DrawScaled(picture->copy(), QRect(m_Width / 20 + m_Left, c, m_Width - m_Width / 10, m_Height * 3 / 6));
    SetFont(8, false, true);
    DrawNotice(true, 0);
}

} // namespace Tovo::Components
