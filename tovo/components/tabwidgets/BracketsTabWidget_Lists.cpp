// The brackets tab's lists: the printed list of the brackets used and the brackets XML file.
#include "tovo/components/tabwidgets/BracketsTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace Tovo::Components {

namespace {

// Where the list's lines start, how far apart they are and where a page ends (printer pixels).
constexpr int ListMargin = 50;
constexpr int ListLineStep = 15;
constexpr int ListPageEnd = 1000;
// The library names: the program keeps no library catalogue.
const char* const UndefinedLibraryName = "Undifined";

} // namespace

// Works without a study too: the scene is then null and each of the 32 positions gives a line of
// dashes. The text ends with a line feed, so the split in paintList yields 34 pieces: the heading,
// the 32 teeth and an empty last one.
QString BracketsTabWidget::UsedBracketListText() const
{
    QString text = QStringLiteral("Bracket used in this case:\n");
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    // The default locale sets the decimal sign, so an angulation of 1.5 prints as 1.50 or 1,50.
    const QLocale locale;
    for (int i = 0; i < 32; ++i) {
        const Brackets::BracketTooth* tooth = scene ? scene->GetTooth(i) : nullptr;
        // Every tooth position names a bracket (tooth 11's is 0); -1 is none.
        if (!tooth || tooth->GetBracketNumber() < 0 || !tooth->HasMeasurementPoints() || !tooth->IsBracketUsed()) {
            text += QStringLiteral("------\n");
            continue;
        }
        text += GetToothName(i) + QLatin1Char(' ') + QLatin1String(UndefinedLibraryName) + QLatin1Char(' ') +
                QString::fromStdWString(tooth->GetBracketName()) + QStringLiteral(" Angulation=") +
                locale.toString(tooth->GetAngulation(), 'f', 2) + QStringLiteral(" DistanceToEdge=") +
                locale.toString(tooth->GetBracketDistance(), 'f', 2) + QLatin1Char('\n');
    }
    return text;
}

void BracketsTabWidget::UsedBracketListClickedSlot()
{
    if (!EditedScene())
        return;
    // The fixed pixel steps of paintList fit text at screen resolution; at a printer's finer
    // resolution the same 15 pixels would push the lines into each other. With the full page set,
    // the margin counts from the paper's edge.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setDocName(QStringLiteral("Used bracket list"));
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName("usedBracketListPreview");
    // The preview asks for its pages again whenever it has to lay them out, so paintList builds
    // the whole list on every call and keeps nothing between calls.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &BracketsTabWidget::paintList);
    preview.resize(900, 600);
    preview.exec();
}

void BracketsTabWidget::paintList(QPrinter* pPrinter)
{
    if (!pPrinter)
        return;
    QPainter painter;
    if (!painter.begin(pPrinter))
        return;
    int y = ListMargin;
    for (const QString& line : UsedBracketListText().split(QLatin1Char('\n'))) {
        painter.drawText(ListMargin, y, line);
        y += ListLineStep;
        // Lines stand at 50, 65, 80 and so on. The 64th, at 995, moves y to 1010 and so starts a
        // new page. The list's 34 pieces end at 545, on the first page.
        if (y > ListPageEnd) {
            pPrinter->newPage();
            y = ListMargin;
        }
    }
    painter.end();
}

void BracketsTabWidget::GenerateXMLClickedSlot()
{
    Geometry::Geometry* scene = EditedScene();
    if (!scene)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const QString folder = QString::fromStdWString(settings.GetOpenPath());
    // completeBaseName drops just the last suffix, so a study file "case.v2.abc" proposes
    // "case.v2.xml". EditedScene gave a scene, hence m_Study is set here.
    const QString proposed =
        QDir(folder).filePath(QFileInfo(QString::fromStdWString(m_Study->GetStudyPath())).completeBaseName() +
                              QStringLiteral(".xml"));
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save brackets XML as"), proposed, tr("XML files (*.xml)"));
    if (path.isEmpty())
        return;
    // Reached only after a name was chosen; a cancelled dialog leaves the remembered folder alone.
    // The folder is stored before the save, so it is kept whatever the save does.
    settings.SetOpenPath(Utils::GetFolder(path.toStdWString()));
    scene->SaveBracketsXml(path);
}

} // namespace Tovo::Components
