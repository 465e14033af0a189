#pragma once
// A PDF written through a QPrinter under a temporary name beside its target and moved into place
// once complete: a reader never sees half a document, and a failed or abandoned write leaves no
// file behind (an older file of the target's name stays as it was).
#include <QPrinter>
#include <QString>
#include <QTemporaryFile>

#include <functional>

namespace Tovo::Components {

class PdfFile
{
public:
    /// A printer in the mode, PDF output into a new temporary file in the target's folder.
    PdfFile(const QString& target, QPrinter::PrinterMode mode);
    /// Removes the temporary file unless Commit moved it into place.
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    /// Whether the temporary file could be made; when not, nothing can be printed.
    bool IsOpen() const { return open; }
    QPrinter& Printer() { return printer; }
    /// Moves the finished document (its painter ended) to the target, replacing a file there;
    /// false, with one log line, when it cannot be moved.
    bool Commit();
    /// The target's name followed by the reason of the last failure, for the user.
    QString ErrorText() const { return error; }

    /// Answers a print preview's page request with draw: onto the preview's own pages as they
    /// are; for an export to a PDF file, into a PdfFile of the target's name, page layout and
    /// resolution that is moved into place only when draw says the document is whole. whole is
    /// cleared when draw fails; the result is the failure for the user (ErrorText, or the target
    /// when the document is not whole), empty when nothing failed.
    static QString PrintRequest(QPrinter& target, QPrinter::PrinterMode mode,
                                const std::function<bool(QPrinter&)>& draw, bool& whole);

private:
    QString target;
    QTemporaryFile temporary;
    QPrinter printer;
    bool open = false;
    QString error;
};

} // namespace Tovo::Components
