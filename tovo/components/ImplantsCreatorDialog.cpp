#include "tovo/components/ImplantsCreatorDialog.h"

namespace Tovo::Components {

ImplantsCreatorDialog::ImplantsCreatorDialog(QWidget* parent) : QDialog(parent) {}

} // namespace Tovo::Components
