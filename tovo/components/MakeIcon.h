#pragma once
// Icons of actions, tool bars and tabs, with a grey copy for the disabled state.

#include <QIcon>

namespace Tovo::Components {

/// The picture of the file for the normal state and a grey, two-thirds transparent copy of it
/// for the disabled state, decoded when the icon is first drawn; a null icon for a missing file.
QIcon MakeIcon(const QString& filePath);

} // namespace Tovo::Components
