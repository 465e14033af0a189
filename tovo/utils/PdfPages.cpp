/*
 * Writes a PDF so that the target appears only when the document is complete. Begin opens the file
 * and ties writer and painter to it, NewPage adds pages after the first, and Finish closes the
 * chain and commits. Each failure goes through Fail, which keeps the reason in error, logs it and
 * gives up the file.
 */
#include "tovo/utils/PdfPages.h"

#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

namespace Tovo::Utils {

std::wstring PdfPages::PathBeside(const std::wstring& file, const std::wstring& suffix)
{
    const std::wstring name = GetFileName(file);
    // Only the last dot counts: "jaw.v2.stl" gives "jaw.v2", and a name without a dot is kept
    // whole. A name such as ".stl" has no stem and gives an empty path.
    const std::wstring stem = name.substr(0, name.rfind(L'.'));
    return stem.empty() ? std::wstring() : GetFolder(file) + stem + suffix;
}

PdfPages::PdfPages(const QString& target, const QString& title) : file(target), title(title) {}

PdfPages::~PdfPages()
{
    // Still open here means that Finish did not commit, so the pages written so far are dropped.
    if (file.isOpen())
        file.cancelWriting();
}

bool PdfPages::Fail(const char* step, const QString& reason)
{
    error = file.fileName() + ": " + reason;
    WriteLog("PdfPages::%s %s: %s", step, qUtf8Printable(file.fileName()), qUtf8Printable(reason));
    if (file.isOpen())
        file.cancelWriting();
    return false;
}

bool PdfPages::Begin(QPainter& painter)
{
    if (!file.open(QIODevice::WriteOnly))
        return Fail("Begin cannot open", file.errorString());
    writer = std::make_unique<QPdfWriter>(&file);
    writer->setResolution(Resolution);
    writer->setTitle(title);
    // The layout is set before the painter begins so that it holds for the first page; with no
    // margins, the painter's origin is the corner of the sheet.
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    if (!painter.begin(writer.get()))
        return Fail("Begin cannot paint", QStringLiteral("the PDF writer refuses the painter"));
    return true;
}

bool PdfPages::NewPage()
{
    if (!writer || !writer->newPage())
        return Fail("NewPage", QStringLiteral("no new page"));
    return true;
}

bool PdfPages::Finish(QPainter& painter)
{
    if (!painter.isActive() || !painter.end())
        return Fail("Finish cannot end", QStringLiteral("the document is not complete"));
    // The order matters: the painter ends first, as it draws on the writer, then the writer goes,
    // as it writes to the file, and only then is the file committed.
    writer.reset();
    if (!file.commit())
        return Fail("Finish cannot save", file.errorString());
    return true;
}

} // namespace Tovo::Utils
