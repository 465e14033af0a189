#pragma once
// Fixed process-wide values that several areas share.

#include "tovo/math/Color.h"

#include <string>

namespace Tovo::Utils {

/// Colour of selected faces: r 0.05, g 0.7, b 0.9, a 1.0.
const Tovo::Math::Color& GetSelectionColor();

/// File-dialog filter of the model import: "*.obj *.ply *.stl *.wrl".
const std::wstring& GetModelImportFilter();

/// Extension of the files waiting for upload: ".stlx".
const std::wstring& GetUploadFileExtension();

/// The identification text shown by the about dialog and written into model export headers
/// (empty until start-up fills it).
std::string& IdentificationText();

} // namespace Tovo::Utils
