#pragma once
// The parts the plane dialogs share: a titled box holding one plane combo, the centred OK
// button and the fixed, window-modal size that still holds every text.
#include <QSize>
#include <QString>

class QComboBox;
class QDialog;
class QPushButton;
class QVBoxLayout;

namespace Tovo::Components {

/// A group box titled title holding a new combo, added to layout; the combo.
QComboBox* AddPlaneComboBox(QDialog* dialog, QVBoxLayout* layout, const QString& title);
/// A button 100 pixels wide, centred in layout; the button.
QPushButton* AddCentredOkButton(QDialog* dialog, QVBoxLayout* layout, const QString& text);
/// Fixes the dialog's size to size, grown where its contents need more, and makes it
/// window-modal. Called again after the contents change.
void SetFixedDialogSize(QDialog* dialog, const QSize& size);

} // namespace Tovo::Components
