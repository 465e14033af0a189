#pragma once
// The options of an implants library import: replace the library, or append to it skipping or
// overwriting the implants it already holds.

#include <QDialog>

class QRadioButton;

namespace Tovo::Components {

class ImportImplantsLibraryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportImplantsLibraryDialog(QWidget* parent);

    /// "Append library (overwrite existing implants)" is chosen.
    bool IsAppendOverwriteChecked() const;
    /// "Append library (skip existing implants)" is chosen (the choice at start).
    bool IsAppendSkipChecked() const;

private:
    QRadioButton* m_Overwrite = nullptr;
    QRadioButton* m_AppendOverwrite = nullptr;
    QRadioButton* m_AppendSkip = nullptr;
};

} // namespace Tovo::Components
