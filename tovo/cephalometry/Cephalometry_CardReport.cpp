// The cephalometry report of the orthodontic card: a PDF beside the study file with the patient,
// the analysed picture with the lines and landmarks drawn over it as the 3D view shows them, and
// the results table of the analysis on the following pages.
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/cephalometry/CephalometryResults.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/PdfPages.h"

#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace Tovo::Cephalometry {

namespace {

QString ReportText(const char* text) { return QCoreApplication::translate("CephalometryCardReport", text); }

/// Page geometry in device pixels of the PDF: an A4 sheet (210 x 297 mm) at the writer's
/// resolution within margins of 15 mm.
constexpr double ReportMillimetre = Utils::PdfPages::Resolution / 25.4;
const QRectF ReportPrintable(15.0 * ReportMillimetre, 15.0 * ReportMillimetre, 180.0 * ReportMillimetre,
                             267.0 * ReportMillimetre);
/// The results table is laid out in pixels of 144 to the inch: two thirds of its size on the
/// screen, so that a row of the table fits the width of the page.
constexpr double ReportTableScale = Utils::PdfPages::Resolution / 144.0;

QColor LandmarkColour(int red, int green, int blue)
{
    return QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

} // namespace

QPointF Cephalometry::PicturePixel(const Math::Point& p, const QSize& picture)
{
    // The picture plane holds the picture at 4 pixels a unit, its first column at y = width / 8
    // (whole units) and its first row at z = height / 8; y runs to the left and z upwards.
    return QPointF(4.0 * (picture.width() / 8 - static_cast<double>(p.y)),
                   4.0 * (picture.height() / 8 - static_cast<double>(p.z)));
}

std::wstring Cephalometry::CardReportPath(const std::wstring& studyPath)
{
    return Utils::PdfPages::PathBeside(studyPath, L"_cefalometry.pdf");
}

void Cephalometry::PaintOnPicture(QPainter& painter, const QSize& picture, const QTransform& toPage) const
{
    const auto onPage = [&](const Math::Point& p) { return toPage.map(PicturePixel(p, picture)); };
    painter.save();
    QPen pen;
    pen.setWidthF(0.4 * ReportMillimetre);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < GetLineCount(); ++i) {
        Math::Point a, b;
        if (!GetLineEnds(i, a, b))
            continue;
        const CephalometryLine& line = *lines[static_cast<std::size_t>(i)];
        pen.setColor(LandmarkColour(line.red, line.green, line.blue));
        painter.setPen(pen);
        painter.drawLine(onPage(a), onPage(b));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(2.8 * ReportMillimetre));
    painter.setFont(font);
    const double radius = 0.8 * ReportMillimetre;
    for (int i = 0; i < GetPointCount(); ++i) {
        const Math::Point at = GetPointPosition(i);
        if (!IsDefined(at) || !IsPointPlaced(i))
            continue;
        const CephalometryPoint& point = *points[static_cast<std::size_t>(i)];
        const QColor colour = LandmarkColour(point.red, point.green, point.blue);
        const QPointF centre = onPage(at);
        painter.setPen(QPen(Qt::black, 0.15 * ReportMillimetre));
        painter.setBrush(colour);
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(colour);
        painter.drawText(centre + QPointF(1.6 * radius, -1.2 * radius), QString::fromStdWString(point.sign));
    }
    painter.restore();
}

bool Cephalometry::GenerateCardReport(const Studies::Study& study, Images::InternalImage& picture, QString& error) const
{
    const QString path = QString::fromStdWString(CardReportPath(study.GetStudyPath()));
    const QImage* image = picture.GetImage();
    if (path.isEmpty() || !image || image->isNull()) {
        error = path.isEmpty() ? ReportText("Save the study first: the report is written beside the study file.")
                               : ReportText("The picture of the cephalometry can not be read.");
        Utils::WriteLog("Cephalometry::GenerateCardReport %s (1)", path.isEmpty() ? "no study file" : "no picture");
        return false;
    }

    Utils::PdfPages pdf(path);
    QPainter painter;
    if (!pdf.Begin(painter)) {
        error = pdf.ErrorText();
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(4.5 * ReportMillimetre));
    painter.setFont(font);
    const Studies::PersonalInformation* patient = study.GetPersonalInformation();
    const QString who = patient ? QString::fromStdWString(patient->surname + L" " + patient->name).trimmed() : QString();
    const QStringList heading = {ReportText("Cephalometry: %1").arg(QString::fromStdWString(name)),
                                 ReportText("Patient: %1").arg(who),
                                 ReportText("Picture: %1").arg(QString::fromStdWString(picture.GetName())),
                                 ReportText("Date: %1").arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))};
    const double lineHeight = 1.5 * font.pixelSize();
    double top = ReportPrintable.top();
    for (const QString& text : heading) {
        top += lineHeight;
        painter.drawText(QPointF(ReportPrintable.left(), top), text);
    }
    top += lineHeight;

    // The picture as large as the rest of the page allows, centred across it.
    const QSize size = image->size();
    const QRectF room(ReportPrintable.left(), top, ReportPrintable.width(), ReportPrintable.bottom() - top);
    const double scale = std::min(room.width() / size.width(), room.height() / size.height());
    const QRectF placed(room.left() + (room.width() - scale * size.width()) / 2.0, room.top(), scale * size.width(),
                        scale * size.height());
    painter.drawImage(placed, *image);
    // Lines and points off the picture are left out, as in the view.
    painter.setClipRect(placed);
    PaintOnPicture(painter, size, QTransform(scale, 0.0, 0.0, scale, placed.left(), placed.top()));
    painter.setClipping(false);

    // The results table on as many pages as it takes.
    QTextDocument table;
    table.setDefaultFont(QFont(QStringLiteral("DejaVu Sans")));
    table.setHtml(QString::fromStdWString(ResultsTable(*this, picture.IsCalibrated())));
    const QSizeF page(ReportPrintable.width() / ReportTableScale, ReportPrintable.height() / ReportTableScale);
    table.setPageSize(page);
    bool written = true;
    for (int n = 0; written && n < table.pageCount(); ++n) {
        written = pdf.NewPage();
        if (!written)
            break;
        painter.save();
        painter.translate(ReportPrintable.topLeft());
        painter.scale(ReportTableScale, ReportTableScale);
        painter.translate(0.0, -n * page.height());
        table.drawContents(&painter, QRectF(QPointF(0.0, n * page.height()), page));
        painter.restore();
    }
    if (!written || !pdf.Finish(painter)) {
        error = pdf.ErrorText();
        return false;
    }
    return true;
}

} // namespace Tovo::Cephalometry
