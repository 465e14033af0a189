#include "tovo/components/PanoramicSlicesDocument.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

namespace {

QString Row(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(label, value);
}

QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

/// The lowest row of the picture that holds a dark pixel (lightness below one half); 0 when
/// there is none.
int InkDepth(const QImage& image)
{
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightnessF() < 0.5)
                return y;
    return 0;
}

/// The height of the document as laid out for its paint device, in that device's pixels.
int LaidOutDepth(QTextDocument& document)
{
    return static_cast<int>(std::ceil(document.documentLayout()->documentSize().height()));
}

} // namespace

PanoramicSlicesDocument::PanoramicSlicesDocument(const PanoramicPrintData& printData, QObject* parent)
    : QObject(parent), data(printData), logoPath(printData.logoPath), practiceName(printData.practiceName),
      practiceAddress(printData.practiceAddress), additionalInformation(printData.additionalInformation)
{
    if (!logoPath.isEmpty())
        logo.load(logoPath);
    shortHeader.setDocumentMargin(0);
    fullHeader.setDocumentMargin(0);
    shortHeader.setHtml(HeaderHtml(false));
    fullHeader.setHtml(HeaderHtml(true));
}

QString PanoramicSlicesDocument::HeaderHtml(bool withAdditionalInformation) const
{
    QString html = QStringLiteral("<table style=\"font-size:12pt;float:left;\" > ");
    html += Row(tr("Practice name: "), practiceName);
    html += Row(tr("Practice address: "), practiceAddress);
    html += Row(tr("Patient's name: "), data.patientName);
    html += Row(tr("DOB: "), data.birthDate.toString(QStringLiteral("dd/MM/yyyy")));
    html += Row(tr("Date of scanning: "), data.scanTime.date().toString(QStringLiteral("dd/MM/yyyy")));
    html += Row(tr("Time of scanning: "), data.scanTime.time().toString(QStringLiteral("hh:mm AP")));
    html += Row(tr("Dosage: "), Number(data.dosage) + QStringLiteral(" mGyCm<sup>2</sup>"));
    html += Row(QStringLiteral("kV: "), Number(data.tubeVoltage));
    html += Row(QStringLiteral("mA: "), Number(data.tubeCurrent));
    if (withAdditionalInformation && !additionalInformation.isEmpty()) {
        QString paragraphs = additionalInformation;
        paragraphs.replace(QLatin1String("\n"), QLatin1String("</p><p>"));
        html += Row(QString(), QString());
        html += Row(tr("Additional information: "), QStringLiteral("<p>") + paragraphs + QStringLiteral("</p>"));
    }
    return html + QStringLiteral("</table>");
}

void PanoramicSlicesDocument::ComputeLayout(QPrinter* printer)
{
    const QMargins margins = printer->pageLayout().marginsPixels(printer->resolution());
    const int l = margins.left(), t = margins.top(), r = margins.right(), b = margins.bottom();
    const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
    if (!logo.isNull() && QFileInfo::exists(logoPath)) {
        logoWidth = 130;
        logoRect = QRect(QPoint(l, t), QSize(logoWidth, logo.height() * logoWidth / logo.width()));
    } else {
        logoWidth = 0;
        logoRect = QRect();
    }
    headerRect = page;
    headerRect.setLeft(logoWidth + l + logoGap);
    headerRect.setWidth(headerRect.width() - l);
    headerRect.setTop(t);
    headerRect.setHeight(headerRect.height() - b);
    footerRect = QRect(l, page.height() - b, page.width() - l - r, b);
}

QImage PanoramicSlicesDocument::RenderHeader(QTextDocument& header, QPrinter* printer) const
{
    // At the printer's resolution, so that the text takes the height it takes on the page.
    QImage picture(headerRect.size(), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(printer->resolution() / 0.0254);
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    picture.fill(Qt::white);
    header.documentLayout()->setPaintDevice(printer);
    header.setPageSize(headerRect.size());
    QPainter painter(&picture);
    header.drawContents(&painter);
    return picture;
}

void PanoramicSlicesDocument::PaintRequested(QPrinter* printer)
{
    if (!printer)
        return;
    ComputeLayout(printer);
    QPainter painter;
    if (!painter.begin(printer)) {
        Utils::WriteLog("PanoramicSlicesDocument::PaintRequested the printer cannot be painted on");
        return;
    }
    shortHeaderPicture = RenderHeader(shortHeader, printer);
    fullHeaderPicture = RenderHeader(fullHeader, printer);
    // The printed rows reach a few pixels below the ink of the header's picture (at 100 dpi 209
    // against 201): the pictures start below the deeper of the two, never on the last row.
    const int shortDepth = std::max(InkDepth(shortHeaderPicture), LaidOutDepth(shortHeader));
    const int fullDepth = std::max(InkDepth(fullHeaderPicture), LaidOutDepth(fullHeader));

    Geometry::Geometry* scene = data.study ? data.study->GetActiveGeometry() : nullptr;
    if (scene) {
        std::vector<Images::InternalImage*> patientPictures;
        for (Images::InternalImage* picture : scene->GetInternalImages())
            if (!picture->IsCephalometryPicture())
                patientPictures.push_back(picture);
        const int count = static_cast<int>(data.pictures.size() + patientPictures.size());
        const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
        const int footerHeight = footerRect.height();
        for (int j = 1; j <= count; ++j) {
            const int depth = j == 1 ? fullDepth : shortDepth;
            // The header is drawn at the top margin: below a top margin deeper than the bottom
            // one the pictures start lower, so that they never cover the header's last rows.
            const int headerEnd = std::max(footerHeight, headerRect.top()) + depth;
            QRect target = page;
            if (page.width() < page.height()) {
                target.setHeight(page.height() - 2 * footerHeight - depth);
                target.moveTop(headerEnd);
                // Above the band of the page number; the top stays below the header.
                const int lowest = page.height() - 2 * footerHeight;
                if (target.top() + target.height() > lowest)
                    target.setHeight(std::max(0, lowest - target.top()));
            }
            const size_t index = static_cast<size_t>(j - 1);
            if (index < data.pictures.size()) {
                DrawPage(painter, data.pictures[index], target, j, count);
            } else {
                const QImage* picture = patientPictures[index - data.pictures.size()]->GetImage();
                DrawPage(painter, picture ? *picture : QImage(), target, j, count);
            }
            if (j < count)
                printer->newPage();
        }
    }
    painter.end();
}

void PanoramicSlicesDocument::DrawPage(QPainter& painter, const QImage& picture, const QRect& target, int page,
                                       int count)
{
    if (logoWidth > 0)
        painter.drawImage(logoRect, logo);
    // The table is drawn as text, as its picture shows it, so that the printed page keeps it
    // sharp and searchable.
    painter.save();
    painter.translate(headerRect.topLeft());
    (page == 1 ? fullHeader : shortHeader).drawContents(&painter, QRectF(QPointF(0, 0), QSizeF(headerRect.size())));
    painter.restore();
    if (!picture.isNull()) {
        QSize size = picture.size();
        const int widest = target.width() - 10;
        if (size.width() > widest)
            size = QSize(widest, picture.height() * widest / picture.width());
        // A picture taller than the room below the header is made to fit it, so that it never
        // covers the table.
        if (size.height() > target.height() && target.height() > 0)
            size = QSize(size.width() * target.height() / size.height(), target.height());
        QRect placed(QPoint(0, 0), size);
        placed.moveCenter(target.center());
        painter.drawImage(placed, picture);
    }
    painter.drawText(footerRect, Qt::AlignRight | Qt::AlignTop, tr("Page %1/%2").arg(page).arg(count));
}

} // namespace Tovo::Components
