#include "tovo/components/AnalysesPdf.h"

#include "tovo/components/AnalysisResults.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/AnterioAnalyse.h"
#include "tovo/measurements/BoltonAnalyse.h"
#include "tovo/measurements/KorkhausAnalyse.h"
#include "tovo/measurements/LundstromAnalyse.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/PontAnalyse.h"
#include "tovo/measurements/PopovithAnalyse.h"
#include "tovo/measurements/TonnAnalyse.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/PdfPages.h"

#include <QCoreApplication>
#include <QFont>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace Tovo::Components {

namespace {

using namespace Measurements;

/// A printed row: its caption and its value as text.
struct PrintedRow {
    QString caption;
    QString value;
};

/// One page of the document: its title, its rows with the header row, and how a scene fills its
/// column (nothing when the scene has no analysis of the page's kind).
struct Section {
    const char* title;
    int rows;
    std::function<std::optional<std::vector<PrintedRow>>(const Geometry::Geometry&)> fill;
};

/// The rows of the first analysis of class Kind of scene, with every value in fixed notation and
/// a full stop as the decimal point whatever the user's number format.
template <class Kind>
std::optional<std::vector<PrintedRow>> ResultRows(const Geometry::Geometry& scene)
{
    Kind* analyse = FindAnalyse<Kind>(scene.GetAnalyses());
    if (!analyse)
        return std::nullopt;
    std::vector<PrintedRow> printed;
    const int decimals = AnalysisResults::Decimals(*analyse);
    for (const AnalysisResultRow& row : AnalysisResults::Rows(*analyse))
        printed.push_back({AnalysisResults::Caption(row), AnalysisResults::Format(row.value, decimals, QLocale::c())});
    return printed;
}

/// The rows of a page of analyses of class Kind, the header row included: the grid stands the
/// same whether or not any scene has such an analysis.
template <class Kind>
int PageRows()
{
    Kind prototype(nullptr);
    return static_cast<int>(AnalysisResults::Rows(prototype).size()) + 1;
}

std::optional<std::vector<PrintedRow>> ParRows(const Geometry::Geometry& scene)
{
    PARIndexAnalyse* par = FindAnalyse<PARIndexAnalyse>(scene.GetAnalyses());
    if (!par)
        return std::nullopt;
    par->Calculate();
    const int total = par->GetTotal();
    return std::vector<PrintedRow>{{QCoreApplication::translate("Tovo::Components::AnalisysTabWidget", "Sum"),
                                    total < 0 ? QStringLiteral("-") : QString::number(total)}};
}

const std::vector<Section>& Sections()
{
    static const std::vector<Section> sections = {
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "BOLTON"), PageRows<BoltonAnalyse>(),
         ResultRows<BoltonAnalyse>},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "TONN"), PageRows<TonnAnalyse>(),
         ResultRows<TonnAnalyse>},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "ANTERIO"), PageRows<AnterioAnalyse>(),
         ResultRows<AnterioAnalyse>},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "LUNDSTROM"), PageRows<LundstromAnalyse>(),
         ResultRows<LundstromAnalyse>},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "PONT"), PageRows<PontAnalyse>(),
         ResultRows<PontAnalyse>},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "POPOVICH"), PageRows<PopovithAnalyse>(),
         ResultRows<PopovithAnalyse>},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "KORKHAUS"), PageRows<KorkhausAnalyse>(),
         ResultRows<KorkhausAnalyse>},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "PAR INDEX"), 2, ParRows},
    };
    return sections;
}

/// The grid of a page: a caption column of 4 units and a block of 10 units shared by the scene
/// columns, between margins of one unit; the header row and one row per value.
class PageGrid {
public:
    PageGrid(int pageWidth, int pageHeight, int scenes)
        : m_U(pageWidth / 16), m_R(pageHeight / 50), m_ColumnUnits(10.0 / std::max(scenes, 1))
    {
    }
    QRect Title() const { return {2 * m_U, 3 * m_R, 12 * m_U, 2 * m_R}; }
    QRect Captions(int rows) const { return {m_U, 6 * m_R, 4 * m_U, rows * m_R}; }
    QRect Row(int k) const { return {m_U, Top(k), 14 * m_U, m_R}; }
    QRect Caption(int k) const { return {m_U, Top(k), 4 * m_U, m_R}; }
    QRect Column(int scene, int rows) const { return {ColumnX(scene), 6 * m_R, ColumnWidth(), rows * m_R}; }
    QRect Cell(int scene, int k) const { return {ColumnX(scene), Top(k), ColumnWidth(), m_R}; }

private:
    int Top(int k) const { return 6 * m_R + k * m_R; }
    int ColumnX(int scene) const { return static_cast<int>((scene * m_ColumnUnits + 5.0) * m_U); }
    int ColumnWidth() const { return static_cast<int>(m_ColumnUnits * m_U); }

    int m_U;
    int m_R;
    double m_ColumnUnits;
};

/// Draws the pages of every section on painter, starting each after the first on a new page of
/// pdf; false when a page cannot be added.
bool Paint(QPainter& painter, Utils::PdfPages& pdf, const Studies::Study& study)
{
    const int scenes = static_cast<int>(study.GetGeometryCount());
    const PageGrid grid(painter.device()->width(), painter.device()->height(), scenes);
    QFont titleFont = painter.font();
    titleFont.setPointSize(20);
    titleFont.setWeight(QFont::Bold);
    QFont bodyFont = painter.font();
    bodyFont.setPointSize(12);
    bodyFont.setWeight(QFont::Normal);
    QFont headFont = bodyFont;
    headFont.setWeight(QFont::Bold);
    bool first = true;
    for (const Section& section : Sections()) {
        if (!first && !pdf.NewPage())
            return false;
        first = false;
        painter.setFont(titleFont);
        painter.drawText(grid.Title(), Qt::AlignCenter,
                         QCoreApplication::translate("Tovo::Components::AnalisysTabWidget", section.title));
        painter.setFont(bodyFont);
        std::vector<std::optional<std::vector<PrintedRow>>> columns;
        for (int i = 0; i < scenes; ++i)
            columns.push_back(section.fill(*study.GetGeometry(i)));
        const int rows = section.rows;
        painter.drawRect(grid.Captions(rows));
        for (int k = 0; k < rows; ++k)
            painter.drawRect(grid.Row(k));
        for (int i = 0; i < scenes; ++i) {
            painter.drawRect(grid.Column(i, rows));
            if (!columns[static_cast<std::size_t>(i)])
                continue;
            painter.setFont(headFont);
            painter.drawText(grid.Cell(i, 0), Qt::AlignCenter, AnalysesPdf::ColumnHead(i));
            painter.setFont(bodyFont);
            int k = 1;
            for (const PrintedRow& row : *columns[static_cast<std::size_t>(i)]) {
                painter.drawText(grid.Caption(k), Qt::AlignCenter, row.caption);
                painter.drawText(grid.Cell(i, k), Qt::AlignCenter, row.value);
                ++k;
            }
        }
    }
    return true;
}

} // namespace

QString AnalysesPdf::ColumnHead(int index)
{
    return QString(QChar(static_cast<char16_t>(u'A' + index)));
}

bool AnalysesPdf::Write(const Studies::Study& study, const QString& fileName, QString& error)
{
    Utils::PdfPages pdf(fileName, QCoreApplication::translate("Tovo::Components::AnalisysTabWidget", "Model analyses"));
    QPainter painter;
    if (!pdf.Begin(painter) || !Paint(painter, pdf, study) || !pdf.Finish(painter)) {
        error = pdf.ErrorText();
        return false;
    }
    return true;
}

} // namespace Tovo::Components
