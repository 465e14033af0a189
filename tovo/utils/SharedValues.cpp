#include "tovo/utils/SharedValues.h"

namespace Tovo::Utils {

// Function-local statics: ready whenever another static initialiser asks for them.

const Tovo::Math::Color& GetSelectionColor()
{
    static const Tovo::Math::Color color(0.05f, 0.7f, 0.9f, 1.0f);
    return color;
}

const std::wstring& GetModelImportFilter()
{
    static const std::wstring filter = L"*.obj *.ply *.stl *.wrl";
    return filter;
}

const std::wstring& GetUploadFileExtension()
{
    static const std::wstring extension = L".stlx";
    return extension;
}

std::string& IdentificationText()
{
    static std::string text;
    return text;
}

} // namespace Tovo::Utils
