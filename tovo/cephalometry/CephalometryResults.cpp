/*
 * Turns the measurements of one or two analyses into an HTML table, renders such a table as a
 * picture and computes how a compared analysis is laid over another. Both table functions open the
 * table, let AppendBlock add the rows and fetch the text after closing it. The table builder is
 * shared and takes no handle, so one table must be finished before the next begins.
 */
#include "tovo/cephalometry/CephalometryResults.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryDefinitionFile.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/math/Vector.h"
#include "tovo/utils/HtmlTable.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovo::Cephalometry {

namespace {

std::wstring Tr(const char* text) { return QCoreApplication::translate("CephalometryTabWidget", text).toStdWString(); }

// Two decimals with the decimal separator of the user's locale.
std::wstring Fixed(float value) { return QLocale().toString(value, 'f', 2).toStdWString(); }

/// Appends the block of one analysis to the table being built.
void AppendBlock(const Cephalometry& analysis, bool calibrated, HasundValues* hasund)
{
    Utils::HtmlBeginRow();
    // The titles stand in the order in which the cells of a measurement row are added below; a
    // header row (task 7) gets only the first two cells.
    for (const char* title : {QT_TRANSLATE_NOOP("CephalometryTabWidget", "LP"), QT_TRANSLATE_NOOP("CephalometryTabWidget", "Name"),
                              QT_TRANSLATE_NOOP("CephalometryTabWidget", "Sign"), QT_TRANSLATE_NOOP("CephalometryTabWidget", "Unit"),
                              QT_TRANSLATE_NOOP("CephalometryTabWidget", "Value"),
                              QT_TRANSLATE_NOOP("CephalometryTabWidget", "Normal"),
                              QT_TRANSLATE_NOOP("CephalometryTabWidget", "Standart deviation"),
                              QT_TRANSLATE_NOOP("CephalometryTabWidget", "Difference")})
        Utils::HtmlAddHeaderCell(Tr(title));
    Utils::HtmlEndRow();
    // The position of a sign here is its slot in the Hasund values: SNB goes to slot 4. The match
    // is exact, and of several functions with the same sign the last one wins.
    static const wchar_t* const hasundSigns[6] = {L"SNA", L"NL-NSL", L"SNBa", L"ML-NSL", L"SNB", L"NL/ML"};
    for (int i = 0; i < analysis.GetFunctionCount(); ++i) {
        const CephalometryFunction& f = *analysis.GetFunction(i);
        Utils::HtmlBeginRow();
        Utils::HtmlAddCell(std::to_wstring(i + 1), false);
        Utils::HtmlAddCell(f.name, f.task == 7);
        if (f.task != 7) {
            // A value on an uncalibrated picture is shown only for the angles; one whose fourth
            // argument is unknown not at all.
            const bool shown =
                (calibrated || f.task == 4 || f.task == 5) && (f.arg4Known || GetArgumentKind(f.task, 3) == '-');
            const float value = shown ? analysis.GetFunctionValue(f.task, f.arg1, f.arg2, f.arg3, f.arg4, f.angle, false)
                                      : 0.0f;
            const bool defined = shown && Cephalometry::IsDefined(value);
            Utils::HtmlAddCell(f.sign, false);
            Utils::HtmlAddCell(GetUnitText(f.task).toStdWString(), false);
            // A dash means the value was withheld, "undefined" that the calculation gave no
            // result.
            Utils::HtmlAddCell(!shown ? L"-" : defined ? Fixed(value) : Tr(QT_TRANSLATE_NOOP("CephalometryTabWidget", "undefined")),
                               false);
            Utils::HtmlAddCell(Fixed(f.expected), false);
            Utils::HtmlAddCell(Fixed(f.deviation), false);
            Utils::HtmlAddCell(defined ? DeviationStars(value, f.expected, f.deviation) : L"-", false);
            for (int k = 0; hasund && k < 6; ++k)
                if (f.sign == hasundSigns[k])
                    (*hasund)[static_cast<size_t>(k)] = defined ? value : 0.0f;
        }
        Utils::HtmlEndRow();
    }
}

} // namespace

std::wstring DeviationStars(float value, float expected, float deviation)
{
    if (deviation == 0.0f)
        return std::wstring();
    // Whole deviations are counted: value 86, expected 82 and deviation 1.5 give 2.67, hence two
    // stars. Less than one deviation gives an empty text, and from five on the fixed text is used.
    // A zero deviation has returned before this division.
    const float quotient = std::fabs(value - expected) / deviation;
    const int n = static_cast<int>(std::floor(quotient));
    if (n <= 0)
        return std::wstring();
    return n >= 5 ? L"****(*)" : std::wstring(static_cast<size_t>(n), L'*');
}

std::wstring ResultsTable(const Cephalometry& analysis, bool calibrated, HasundValues* hasund)
{
    // Signs the analysis does not contain keep this 0, the same value an undefined measurement
    // gets.
    if (hasund)
        hasund->fill(0.0f);
    Utils::HtmlBeginTable();
    AppendBlock(analysis, calibrated, hasund);
    Utils::HtmlEndTable();
    return Utils::HtmlGetTable();
}

std::wstring ComparisonTable(const Cephalometry* analysis, bool analysisCalibrated, const Cephalometry* compared,
                             bool comparedCalibrated)
{
    Utils::HtmlBeginTable();
    for (const auto& [block, calibrated] : {std::pair{analysis, analysisCalibrated}, std::pair{compared, comparedCalibrated}}) {
        if (block)
            AppendBlock(*block, calibrated, nullptr);
        // An empty row between the blocks.
        Utils::HtmlBeginRow();
        Utils::HtmlEndRow();
    }
    Utils::HtmlEndTable();
    return Utils::HtmlGetTable();
}

QImage TablePicture(const std::wstring& html)
{
    QTextDocument document;
    document.setHtml(QString::fromStdWString(html));
    const QSizeF size = document.size();
    QImage picture(static_cast<int>(size.width()), static_cast<int>(size.height()), QImage::Format_RGB32);
    // A document without extent gives a null image, on which a painter could not begin.
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    picture.setDotsPerMeterX(picture.width());
    picture.setDotsPerMeterY(picture.height());
    QPainter painter(&picture);
    document.drawContents(&painter);
    return picture;
}

void ComparisonPlacement(const Math::Point& a1, const Math::Point& a2, const Math::Point& b1, const Math::Point& b2,
                         Math::Matrix& matrix, Math::Point& offset)
{
    const Math::Vector shift(b1, a1);
    const Math::Vector vb = Math::Normalized(Math::Vector(b1, b2));
    const Math::Vector va = Math::Normalized(Math::Vector(a1, a2));
    // Rounding can push the product of two unit vectors slightly past 1, where acos would return
    // NaN.
    const double cosine = std::max(-1.0, std::min(1.0, static_cast<double>(vb.Dot(va))));
    float angle = static_cast<float>(static_cast<double>(static_cast<float>(std::acos(cosine)) * 180.0f) /
                                     3.141592653589793);
    // The turn about the picture normal that takes the direction b1-b2 onto a1-a2: clockwise when
    // a1-a2 lies clockwise of b1-b2.
    if (vb.Cross(va).x < 0.0f)
        angle = -angle;
    matrix.SetIdentity();
    matrix.Translate(-shift.x, -shift.y, -shift.z);
    matrix.Translate(-a1.x, -a1.y, -a1.z);
    matrix.RotateX(angle);
    matrix.Translate(a1.x, a1.y, a1.z);
    // This must come last, as it measures where the finished matrix puts b1 relative to a1.
    // CephalometryContour::Draw likewise applies its matrix first and adds its offset afterwards.
    offset = Math::Point() + Math::Vector(a1, b1.Transform(matrix));
}

} // namespace Tovo::Cephalometry
