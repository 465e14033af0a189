// The notes tab's printing and text export.
#include "tovo/components/tabwidgets/NotesTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextStream>

namespace Tovo::Components {

namespace {

// Where the first line's base point stands, the line pitch and the last base line of a page, in
// the printer's units.
constexpr int PrintLeft = 50;
constexpr int PrintTop = 50;
constexpr int PrintLineStep = 15;
// With these numbers a page takes 64 lines, at 50, 65 and so on up to 995; the 65th would stand at
// 1010.
constexpr int PrintBottom = 1000;
// The hyphens between two notes.
constexpr int SeparatorLength = 124;

} // namespace

// Printing and saving both take their text from here, so paper and file carry the same lines.
QString NotesTabWidget::NotesText(bool all) const
{
    const Notes::RegionNote* selected = SelectedNote();
    // Tested before the flag is looked at, so the text of all notes also needs a current row in
    // the list.
    if (!selected)
        return QString();
    const auto block = [](const Notes::RegionNote& note) {
        int year = 0, month = 0, day = 0;
        note.GetDate(year, month, day);
        return QStringLiteral("%1/%2/%3\n\n").arg(year).arg(month).arg(day) +
               QString::fromStdWString(note.GetWrappedText());
    };
    if (!all)
        return block(*selected);
    const QString separator = QStringLiteral("\n\n") + QString(SeparatorLength, QLatin1Char('-')) + QStringLiteral("\n\n");
    QString text;
    // The separator follows the last note too, so the text ends with a hyphen line and a blank
    // line.
    for (const Notes::RegionNote* note : ListedNotes())
        text += block(*note) + separator;
    return text;
}

// The printer and the dialog live on the stack, which works because exec() returns only when the
// dialog is closed. The dialog can ask for painting repeatedly, for instance after a change of
// page layout, so the slot builds its text anew at each request.
void NotesTabWidget::Preview(const QString& name, void (NotesTabWidget::*paint)(QPrinter*))
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setDocName(name);
    // Full page puts the origin at the paper's corner, so the left and top constants act as the
    // margins.
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer);
    preview.setObjectName("notesPreview");
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, paint);
    preview.resize(900, 600);
    preview.exec();
}

void NotesTabWidget::PrintAllNotesActionTriggered() { Preview(tr("All notes"), &NotesTabWidget::paintAllNotes); }

void NotesTabWidget::PrintSelectedNoteActionTriggered()
{
    Preview(tr("Selected note"), &NotesTabWidget::paintSelectedNote);
}

void NotesTabWidget::paintAllNotes(QPrinter* printer) { PaintText(printer, NotesText(true)); }

void NotesTabWidget::paintSelectedNote(QPrinter* printer) { PaintText(printer, NotesText(false)); }

void NotesTabWidget::PaintText(QPrinter* printer, const QString& text)
{
    // Nothing is begun for an empty text.
    if (!printer || !m_Study || !m_Study->GetActiveGeometry() || text.isEmpty())
        return;
    QPainter painter;
    if (!painter.begin(printer)) {
        Utils::WriteLog("NotesTabWidget::PaintText printer error(1)");
        return;
    }
    // Lines are drawn as they come, without wrapping; the notes' text arrives already wrapped from
    // GetWrappedText.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int y = PrintTop;
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(PrintLeft, y, lines[i]);
        y += PrintLineStep;
        // A new page is started only when another line follows, so a text of exactly 64 lines ends
        // without a blank second page.
        if (y > PrintBottom && i + 1 < lines.size()) {
            printer->newPage();
            y = PrintTop;
        }
    }
    painter.end();
}

void NotesTabWidget::SaveAllNotesActionTriggered() { SaveText(NotesText(true)); }

void NotesTabWidget::SaveSelectedNoteActionTriggered() { SaveText(NotesText(false)); }

void NotesTabWidget::SaveText(const QString& text)
{
    if (!m_Study || text.isEmpty())
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    // Proposes the study's own name in the last used folder: a study file "case7.dat" gives
    // "case7.txt".
    const std::wstring proposed =
        Utils::WithTrailingSeparator(settings.GetOpenPath()) +
        Utils::ChangeFileExtension(Utils::GetFileName(m_Study->GetStudyPath()), L".txt");
    const QString path = QFileDialog::getSaveFileName(this, tr("Save notes as TXT"), QString::fromStdWString(proposed),
                                                      tr("TXT files (*.txt)"));
    if (path.isEmpty())
        return;
    settings.SetOpenPath(Utils::GetFolder(path.toStdWString()));
    // QSaveFile writes to a temporary file and replaces the chosen one at commit(), so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << text;
        // The stream keeps its own buffer, which must reach the file before commit() closes it.
        stream.flush();
        written = stream.status() == QTextStream::Ok && file.commit();
    }
    if (!written) {
        Utils::WriteLog("NotesTabWidget::SaveText write error(1) '%ls'", path.toStdWString().c_str());
        QMessageBox::critical(nullptr, tr("Error"), tr("Unable to open selected file to write"), QMessageBox::Ok);
    }
}

} // namespace Tovo::Components
