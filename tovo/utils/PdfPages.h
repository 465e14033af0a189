#pragma once
// A PDF of A4 portrait pages at 600 dpi, drawn with a painter and written under a temporary name
// beside its target, which it replaces only once the document is complete: a failed write leaves
// the older file of that name as it was, and a reader never sees half a document.

#include <QPdfWriter>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <string>

class QPainter;

namespace Tovo::Utils {

class PdfPages
{
public:
    /// Dots per inch of the pages: a painter's coordinates are device pixels at this resolution.
    static constexpr int Resolution = 600;

    /// The name of a document kept beside a file: the file's path without the last extension of
    /// its name, followed by suffix; empty when the name has nothing before that extension.
    static std::wstring PathBeside(const std::wstring& file, const std::wstring& suffix);

    /// A document to be written to the target path, its title in the document's information;
    /// nothing is opened yet.
    explicit PdfPages(const QString& target, const QString& title = QString());
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;
    ~PdfPages();

    /// Opens the temporary file and begins the painter on the first page (the whole A4 sheet, no
    /// margins); false, with one log line and the reason in ErrorText, when either fails.
    bool Begin(QPainter& painter);
    /// Starts a further page; false, with one log line, when the writer refuses.
    bool NewPage();
    /// Ends the painter and moves the finished document to the target; false, with one log line,
    /// when the document cannot be finished or moved (the target then stays as it was).
    bool Finish(QPainter& painter);
    /// The target followed by the reason of the last failure, for the user.
    QString ErrorText() const { return error; }

private:
    bool Fail(const char* step, const QString& reason);

    QSaveFile file;
    QString title;
    std::unique_ptr<QPdfWriter> writer;
    QString error;
};

} // namespace Tovo::Utils
