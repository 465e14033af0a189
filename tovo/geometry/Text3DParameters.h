#pragma once
// The parameter block of the 3D-text tool.

#include <QFont>
#include <QString>

#include <cstdint>

namespace Tovo::Geometry {

/// What the 3D-text tool builds and how the text goes onto its target: a copyable value block.
struct Text3DParameters {
    Text3DParameters();

    /// The string.
    QString text;
    /// The glyph source (the default font at 60 points unless set).
    QFont font;
    /// Extrusion depth in path units.
    float depth = 20.0f;
    /// Whether the add-text job engraves the text (object minus text) instead of uniting them.
    bool emboss = true;
    /// 0 fit to surface, 1 flat.
    int32_t mode = 0;
    /// Id of the scene object the text is attached to.
    int32_t targetObject = 0;
};

} // namespace Tovo::Geometry
