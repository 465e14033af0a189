#pragma once
// The printed drilling protocol of a planned implant case: a title page, a general overview
// with four views of the case, a page per visible implant with its values and the panoramic view
// positioned on it, and a page per patient picture.

#include "tovo/history/CommandsSet.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QString>

#include <vector>

class QPrinter;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class GLFramebufferObject;
class PanoramicViewWidget;

/// One report serves one print request: construct, Print, destroy. The scene changes made for
/// printing (safety zones shown, the current implant, transparencies) are recorded and rolled
/// back when the report goes away.
class DrillGuideReport : public QObject
{
    Q_OBJECT
public:
    /// upperJawImplants: indices of the implants that lie in the upper jaw; panoramicView: the
    /// panoramic layout the implant pages take their pictures from and whose 3D view lends its
    /// OpenGL context to the overview pictures (may be null: no pictures and no implant pages).
    DrillGuideReport(Studies::Study* study, const QString& clientName, const QString& clientReference,
                     std::vector<int> upperJawImplants, PanoramicViewWidget* panoramicView, QObject* parent);
    ~DrillGuideReport() override;

    /// Prints every page; nothing without a printer or a study. False, with one log line, when
    /// nothing could be printed (no printer, study or off-screen renderer) or a page misses one
    /// of its pictures (its area stays empty and the pages go on): the protocol is not whole.
    bool Print(QPrinter* printer);

    /// The notice at the foot of every page, with the product name filled in.
    static QString Notice(const QString& productName);

protected:
    virtual int DrawImplantInfo(int y, int index, int xOffset);
    virtual int DrawClientHeader(int y, int xOffset);
    virtual int DrawLogo(int y, bool centred);
    virtual int DrawIcon(int y, bool centred);
    virtual void DrawNotice(bool withExplanation, int);

private:
    void DrawPageNumber(int page, int count);
    void DrawTitlePage();
    void DrawOverviewPage(GLFramebufferObject* renderer);
    void DrawImplantPage(int index);
    void DrawPicturePage(QImage* picture, const QString& name);
    void ApplyOverviewTransparency(History::HistorySet* set);
    // Draws text with its centre at x and its baseline at y.
    void DrawCentred(const QString& text, int x, int y);
    // Draws picture scaled into the box, centred in it; the drawn height.
    int DrawScaled(const QImage& picture, const QRect& box);
    // The picture scaled into a box of height H / 10 (width W, or W / 8 at the left margin).
    void DrawBoxed(const QImage& picture, int y, bool centred);
    void SetFont(int pointSize, bool bold, bool italic);

    int m_Width = 0;
    int m_Height = 0;
    int m_Top = 0;
    int m_Left = 0;
    QImage m_Logo;
    QImage m_Icon;
    QImage m_Explanation;
    QString m_ProductName;
    QString m_ClientName;
    QString m_ClientReference;
    std::vector<int> m_UpperJawImplants;
    PanoramicViewWidget* m_PanoramicView = nullptr;
    QPainter m_Painter;
    History::CommandsSet m_Changes{true};
    Studies::Study* m_Study = nullptr;
    bool m_TitlePageOff = false;
    // Cleared by a page that misses one of its pictures.
    bool m_Whole = true;
    bool m_OverviewCaption = true;
};

} // namespace Tovo::Components
