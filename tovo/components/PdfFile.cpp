/*
 * Lets a QPrinter write a PDF into a temporary file and renames that file to the target once the
 * drawing is complete. The order is constructor, IsOpen, drawing on Printer, then Commit; without
 * a successful Commit the destructor discards the temporary file. PrintRequest runs this whole
 * sequence for a PDF export and draws directly on the given printer otherwise.
 */
#include "tovo/components/PdfFile.h"

#include "tovo/utils/Log.h"

#include <QFileInfo>
#include <QPaintEngine>

#include <filesystem>
#include <system_error>

namespace Tovo::Components {

PdfFile::PdfFile(const QString& targetPath, QPrinter::PrinterMode mode)
    : target(targetPath), printer(mode)
{
    const QFileInfo info(target);
    // The file sits in the target's own folder, so the later rename stays within one file system.
    // For "report.pdf" the template is ".report.pdf.XXXXXX", whose X part QTemporaryFile replaces.
    temporary.setFileTemplate(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
    open = !info.fileName().isEmpty() && temporary.open();
    if (!open) {
        error = target + ": " + temporary.errorString();
        Tovo::Utils::WriteLog("PdfFile cannot write into the folder of %s: %s", qUtf8Printable(target),
                              qUtf8Printable(temporary.errorString()));
        return;
    }
    // The printer opens the file itself by name; closing releases the handle but keeps the name
    // and the automatic removal.
    temporary.close();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temporary.fileName());
}

// Members go in reverse order of declaration, so the printer is gone before the temporary file is
// removed.
PdfFile::~PdfFile() = default;

bool PdfFile::Commit()
{
    if (!open)
        return false;
    // Readable by others as any document the user writes; the temporary file is private.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                             QFile::ReadGroup | QFile::ReadOther);
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(temporary.fileName().toStdWString()),
                            std::filesystem::path(target.toStdWString()), failure);
    // After a failed rename open stays true and automatic removal stays on, so Commit may be tried
    // again and the destructor still cleans up.
    if (failure) {
        error = target + ": " + QString::fromStdString(failure.message());
        Tovo::Utils::WriteLog("PdfFile cannot move the document to %s: %s", qUtf8Printable(target),
                              failure.message().c_str());
        return false;
    }
    temporary.setAutoRemove(false);
    open = false;
    return true;
}

QString PdfFile::PrintRequest(QPrinter& target, QPrinter::PrinterMode mode,
                              const std::function<bool(QPrinter&)>& draw, bool& whole)
{
    const QPaintEngine* engine = target.paintEngine();
    // The PDF format alone is not enough: the engine behind the printer must be a PDF engine too,
    // otherwise the pages are drawn on the target itself.
    if (target.outputFormat() != QPrinter::PdfFormat || !engine || engine->type() != QPaintEngine::Pdf) {
        // draw stands first so that it runs even when whole is already false; an earlier failure
        // is never turned back into true.
        whole = draw(target) && whole;
        return QString();
    }
    PdfFile pdf(target.outputFileName(), mode);
    if (!pdf.IsOpen())
        return pdf.ErrorText();
    pdf.Printer().setDocName(target.docName());
    pdf.Printer().setFullPage(target.fullPage());
    pdf.Printer().setResolution(target.resolution());
    pdf.Printer().setPageLayout(target.pageLayout());
    // Returning without Commit lets the destructor of pdf drop the partial document. When the file
    // cannot be opened or moved, whole is left alone and only the returned text reports it.
    if (!draw(pdf.Printer())) {
        whole = false;
        return target.outputFileName();
    }
    return pdf.Commit() ? QString() : pdf.ErrorText();
}

} // namespace Tovo::Components
