#pragma once
// The round-robin palette that gives each new scene item its own colour.

#include <string>

namespace Tovo::Utils {

/// Writes the next palette entry's name (translated, context "QLabel") and returns its colour
/// packed as 0x00BBGGRR; after the 21st entry the palette starts again.
int NextNamedColor(std::wstring& name);

} // namespace Tovo::Utils
