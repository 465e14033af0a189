#pragma once
// The printed panoramic slices report: the pictures taken of the panoramic layout while it
// stepped through the chosen cross-sections, then one page per patient picture of the active
// model. Every page carries the practice logo, a table of the practice and patient data (with
// the additional information on the first page) and its page number.
#include "tovo/components/PrintData.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTextDocument>

class QPainter;
class QPrinter;

namespace Tovo::Components {

class PanoramicSlicesDocument : public QObject
{
    Q_OBJECT
public:
    /// Keeps a copy of data (with its pictures) and builds the two header tables.
    explicit PanoramicSlicesDocument(const PanoramicPrintData& data, QObject* parent = nullptr);

public slots:
    /// Draws every page on the printer (a print preview's paintRequested). Nothing is drawn
    /// when the study has no active scene.
    void PaintRequested(QPrinter* printer);

private:
    /// The header table's HTML; with the additional information as its last row when asked and
    /// there is some.
    QString HeaderHtml(bool withAdditionalInformation) const;
    void ComputeLayout(QPrinter* printer);
    /// The header document drawn on a white picture of the header rectangle's size.
    QImage RenderHeader(QTextDocument& header, QPrinter* printer) const;
    void DrawPage(QPainter& painter, const QImage& picture, const QRect& target, int page, int count);

    PanoramicPrintData data;
    QString logoPath;
    QString practiceName;
    QString practiceAddress;
    QString additionalInformation;
    QImage logo;
    QTextDocument fullHeader;
    QTextDocument shortHeader;
    QRect headerRect;
    QRect logoRect;
    QRect footerRect;
    int logoWidth = 130;
    int logoGap = 10;
    QImage shortHeaderPicture;
    QImage fullHeaderPicture;
};

} // namespace Tovo::Components
