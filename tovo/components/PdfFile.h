#pragma once
// A PDF written through a QPrinter under a temporary name beside its target and moved into place
// once complete: a reader never sees half a document, and a failed or abandoned write leaves no
// file behind (an older file of the target's name stays as it was).
#include <QPrinter>
#include <QString>
#include <QTemporaryFile>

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

private:
    QString target;
    QTemporaryFile temporary;
    QPrinter printer;
    bool open = false;
    QString error;
};

} // namespace Tovo::Components
