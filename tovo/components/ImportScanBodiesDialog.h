#pragma once
// The options of a scan-body library import: replace the library, or append to it skipping or
// overwriting the scan bodies it already holds.

#include <QDialog>

class QRadioButton;

namespace Tovo::Components {

class ImportScanBodiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportScanBodiesDialog(QWidget* parent);

    /// The chosen import mode of the scan-body library: 0 replace, 1 append skipping existing
    /// entries (the choice at start), 2 append overwriting them.
    int GetImportMode() const;

private:
    QRadioButton* m_Overwrite = nullptr;
    QRadioButton* m_AppendOverwrite = nullptr;
    QRadioButton* m_AppendSkip = nullptr;
};

} // namespace Tovo::Components
