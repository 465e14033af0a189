// The surgical wafer protocol: the wafer dialog names the client and says which scene items
// belong to the lower jaw and to the positions before and after the treatment; the protocol
// pictures the scene in each position and lists how far the reference points moved.
#include "MainWindow.h"
#include "ModelPicture.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GLFramebufferObject.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/components/SurgicalGuideDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/StringUtils.h"

#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

/// Draws the text with its baseline at y, centred on x.
void DrawCentred(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(x - painter.fontMetrics().horizontalAdvance(text) / 2, y, text);
}

QFont ReportFont(int points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Helvetica"), points, bold ? QFont::Bold : QFont::Normal, italic);
    return font;
}

/// The articulator rotation mode of neither condyle: the lower jaw is drawn without the swing
/// about a condyle.
constexpr int kWithoutCondyleSwing = 100;

} // namespace

void MainWindow::PrintSurgicalGuideActionTriggered()
{
    Tovo::Geometry::Geometry* scene = currentStudy ? currentStudy->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    const std::vector<Tovo::Geometry::GeometryObject*>& objects = scene->GetObjects();
    if (std::none_of(objects.begin(), objects.end(), [](const Tovo::Geometry::GeometryObject* object) {
            return Tovo::Geometry::GeometryObject::IsWaferId(object->GetObjectId());
        })) {
        QMessageBox::warning(this, tr("Wafer report"),
                             tr("There is no wafer yet, so the protocol would show the jaws without it.\nMake the "
                                "wafer first: in the Wafer tab press \"Show\", set the heights and press \"Create\"."));
        return;
    }
    {
        Tovo::Components::SurgicalGuideDialog dialog(this);
        dialog.FillObjectLists(*scene);
        if (dialog.exec() == QDialog::Accepted) {
            reportPatientName = dialog.GetPatientName();
            waferPatientInfo = dialog.GetPatientInfo();
            waferPlanTypeFlags = {dialog.IsMaxillaSelected(), dialog.IsMandibleSelected(), dialog.IsBothSelected()};
            dialog.StoreFlags(*scene);
            RunPrintPreview(tr("Wafer report"), &MainWindow::paintRequestedPrintSurgicalGuide);
        }
    }
    StudyChanged();
    ViewsChanged();
}

void MainWindow::SurgicalGuideReportHeader(QPainter& painter, int dwPaperLeft, int& nTopPosition, int dwPaperHeight,
                                           int dwPaperWidth, QString sTitle, QImage imgZYMLogo, QImage imgZYMIcon)
{
    const int W = dwPaperWidth, H = dwPaperHeight, L = dwPaperLeft;
    painter.setFont(ReportFont(10, false, false));
    const int lineHeight = painter.fontMetrics().height();
    const int centre = W / 20 + W / 2;
    int y = nTopPosition;
    DrawCentred(painter, centre, y, tr("Client name") + tr(" : ") + reportPatientName);
    y += lineHeight + 5;
    DrawCentred(painter, centre, y, tr("Creation date") + tr(" : ") + QDate::currentDate().toString(Qt::TextDate));
    y += lineHeight + 5;
    DrawCentred(painter, centre, y, tr("Client reference") + tr(" : ") + waferPatientInfo);
    y += lineHeight + 5 + lineHeight;
    DrawCentred(painter, centre, y, sTitle);
    for (const QImage* picture : {&imgZYMLogo, &imgZYMIcon}) {
        if (!picture->isNull()) {
            const float scale = std::min(static_cast<float>(H / 10) / static_cast<float>(picture->height()),
                                         static_cast<float>(W / 8) / static_cast<float>(picture->width()));
            const auto w = static_cast<int>(static_cast<float>(picture->width()) * scale);
            const auto h = static_cast<int>(static_cast<float>(picture->height()) * scale);
            painter.drawImage(QRect((W / 8 - w) / 2 + W / 20 + L, (H / 10 - h) / 2 + nTopPosition, w, h), *picture);
        }
        nTopPosition += H / 10;
    }
}

void MainWindow::SurgicalGuideReportFooter(QPainter& painter, int dwPaperLeft, int dwPaperHeight, int dwPaperWidth,
                                           int& nCurrentPage, int nPages)
{
    const int W = dwPaperWidth, H = dwPaperHeight;
    const QRectF box(QRect(QPoint(dwPaperLeft + W / 20, H - H / 10), QPoint(W - W / 20, H - H / 80)));
    painter.setFont(ReportFont(8, false, true));
    painter.drawText(
        box,
        tr("This document is derived from a patient case created in the %1 software and based on information entered "
           "by a user of said software. The user of the %1 software is solely responsible for the patient case, and the "
           "correctness, completeness and adequacy of all information entered. This document does not constitute advice "
           "by the %1 and/or by its affiliates and partners in any specific or general case and does not replace the "
           "diagnosis of an appropriately qualified dental specialist. %1 and its affiliates & partners therefore "
           "explicitly exclude any liability for direct, consequential, incidental, indirect, punitive or other damages, "
           "resulting from or in connection with this document, or any errors or incompleteness in the information "
           "entered into the %1 software.")
            .arg(QString::fromStdWString(Tovo::ApplicationSettings::Settings::GetProductName())),
        QTextOption());
    painter.setFont(ReportFont(8, true, true));
    DrawCentred(painter, W / 2, H + H / 80, tr("Page") + QString::asprintf(" %d / %d", nCurrentPage, nPages));
    ++nCurrentPage;
}

void MainWindow::PaintWaferViews(QPainter& painter, Tovo::Components::GLFramebufferObject& buffer, int pageWidth,
                                 int top, int box)
{
    // Drawn from the left, right and front views in turn; placed left, front and right, each
    // picture 1.3 times its box, reaching into its neighbours: their backgrounds are transparent,
    // so that none covers the model of the one drawn before it.
    const auto render = [&](int view) {
        return ModelPicture::Render(buffer, currentStudy.get(), *this, view, ModelPicture::Background::TransparentWhite);
    };
    const ModelPicture left = render(2);
    const ModelPicture right = render(3);
    const ModelPicture front = render(0);
    const std::pair<const ModelPicture*, int> placed[] = {
        {&left, 2 * (pageWidth / 80)}, {&front, pageWidth / 3 + pageWidth / 80}, {&right, 2 * pageWidth / 3}};
    for (const auto& [picture, x] : placed) {
        if (picture->image)
            painter.drawImage(GetFittedRect(x, top, box, box, picture->image->width(), picture->image->height(), 1.3f),
                              *picture->image);
    }
}

void MainWindow::paintRequestedPrintSurgicalGuide(QPrinter* printer)
{
    if (!printer || !currentStudy)
        return;
    const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
    const int W = paper.width(), H = paper.height();
    const int M = H / 20, C = H - 2 * M, S = W / 40, B = W / 3 - S;
    const bool intermediate = waferPlanTypeFlags[2];
    const int pages = intermediate ? 6 : 5;
    const QImage logo(QStringLiteral(":/resources/report_logo.png"));
    const QImage icon(QStringLiteral(":/resources/report_icon.png"));
    // The pictures are drawn off screen for a layout of their own, which shows the scene's items
    // and not the volume, with one framebuffer for all of them. Without the framebuffer no page
    // is drawn.
    Tovo::Components::PrinterViewWidget printerView(true, false, this);
    printerView.SetStudy(currentStudy.get());
    std::unique_ptr<Tovo::Components::GLFramebufferObject> buffer = ModelPicture::MakeBuffer(*this);
    QPainter painter;
    if (!painter.begin(printer))
        return;
    if (!buffer) {
        painter.end();
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(QColor(71, 72, 88));
    int page = 1;

    // The title page.
    const int band = C / 10, logoTop = C / 2 - 2 * band, iconTop = logoTop + C / 20 + band;
    if (!logo.isNull())
        painter.drawImage(GetFittedRect(0, logoTop, W, band, logo.width(), logo.height(), 1.0f), logo);
    if (!icon.isNull())
        painter.drawImage(GetFittedRect(0, iconTop, W, band, icon.width(), icon.height(), 1.0f), icon);
    painter.setFont(ReportFont(14, true, false));
    const int titleBaseline = iconTop + C / 20 + band;
    DrawCentred(painter, W / 2, titleBaseline, tr("SURGICAL WAFER PROTOCOL"));
    const int first = titleBaseline + 2 * painter.fontMetrics().height();
    painter.setFont(ReportFont(14, false, false));
    const int lineHeight = painter.fontMetrics().height();
    DrawCentred(painter, W / 2, first, tr("Client name") + tr(" : ") + reportPatientName);
    DrawCentred(painter, W / 2, first + lineHeight + 5,
                tr("Creation date") + tr(" : ") + QDate::currentDate().toString(Qt::TextDate));
    DrawCentred(painter, W / 2, first + 2 * lineHeight + 10, tr("Client reference") + tr(" : ") + waferPatientInfo);
    SurgicalGuideReportFooter(painter, 0, C, W, page, pages);

    // The later pages picture the scene with the items of their position shown and without the
    // articulator's condyle swing; the reference points are measured where the articulator puts
    // them. The set takes the visibility and the articulator back afterwards.
    Tovo::History::HistorySet changes;
    Tovo::Geometry::Geometry* scene = currentStudy->GetActiveGeometry();
    const int articulatorMode = scene ? scene->GetParameters().articulatorRotationMode : kWithoutCondyleSwing;
    const auto setArticulatorMode = [&](int mode) {
        if (scene)
            scene->UpdateArticulatorRotationMode(mode, &changes, true);
    };
    const int contentTop = C / 20 + C / 3;
    const auto beginPage = [&](const QString& title) {
        printer->newPage();
        int y = M;
        SurgicalGuideReportHeader(painter, 0, y, C, W, title, logo, icon);
    };
    const auto viewsPage = [&](const QString& title, const std::function<void()>& show) {
        beginPage(title);
        show();
        PaintWaferViews(painter, *buffer, W, contentTop, B);
        SurgicalGuideReportFooter(painter, 0, C, W, page, pages);
    };
    const auto finalPosition = [&] { SetPositionVisibilityForAll(&changes, true, true, false, true); };
    setArticulatorMode(kWithoutCondyleSwing);
    viewsPage(tr("Virtual surgery plan"), finalPosition);

    beginPage(tr("Virtual surgery plan"));
    setArticulatorMode(articulatorMode);
    std::vector<std::vector<std::wstring>> rows = {{tr("Point").toStdWString(), tr("Towards anterior").toStdWString(),
                                                    tr("Towards left").toStdWString(),
                                                    tr("Towards coronal").toStdWString()}};
    for (const wchar_t* name :
         {L"16", L"13", L"11", L"A", L"21", L"23", L"26", L"46", L"43", L"41", L"B", L"31", L"33", L"36"}) {
        std::vector<std::wstring> row = {name, L"", L"", L""};
        if (const Tovo::Measurements::ReferencePointMeasurement* point = GetReferencePoint(name)) {
            float x, y, z, towardsLeft, towardsCoronal, towardsAnterior;
            point->GetCoordinates(x, y, z, towardsLeft, towardsCoronal, towardsAnterior);
            using Tovo::Utils::StringUtils::FloatToWString;
            row = {name, FloatToWString(towardsAnterior, 2), FloatToWString(towardsLeft, 2),
                   FloatToWString(towardsCoronal, 2)};
        }
        rows.push_back(row);
    }
    DrawTable(painter, S, contentTop, W - 2 * S, C / 3, rows);
    SurgicalGuideReportFooter(painter, 0, C, W, page, pages);

    setArticulatorMode(kWithoutCondyleSwing);
    viewsPage(tr("Initial position"), [&] { SetPositionVisibilityForAll(&changes, true, true, true, false); });
    if (intermediate)
        viewsPage(tr("Intermediate position"),
                  [&] { SetPositionVisibilityByJaw(&changes, true, true, true, false, false, true); });
    viewsPage(tr("Final position"), finalPosition);
    setArticulatorMode(articulatorMode);
    buffer.reset();
    painter.end();
    changes.Execute();
}
