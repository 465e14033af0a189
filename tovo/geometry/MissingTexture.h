#pragma once
// A mesh with texture coordinates but no texture image, and the question to put to the user.

#include <QString>

#include <string>

namespace Tovo::Geometry {

class GeometryObject;

/// One object that has texture coordinates but no texture: the widget layer asks the question
/// (Yes, No), on Yes shows an open-file dialog with the given title, filter and start folder, and
/// hands the answer to Geometry::ResolveMissingTexture.
struct MissingTexture
{
    /// The object (held by the scene).
    GeometryObject* object = nullptr;
    /// Title of the warning box (translated).
    QString title;
    /// Text of the warning box with the object's name (translated).
    QString question;
    /// Title of the open-file dialog (translated).
    QString dialogTitle;
    /// Filter of the open-file dialog (translated).
    QString filter;
    /// Start folder of the open-file dialog.
    std::wstring startFolder;
};

} // namespace Tovo::Geometry
