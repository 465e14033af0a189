#pragma once
// Undo step of the scene's 3D-text parameters.

#include "tovo/history/HistoryCommand.h"

namespace Tovo::Geometry {
class Geometry;
struct Text3DParameters;
} // namespace Tovo::Geometry

namespace Tovo::History::Geometry {

/// Holds a 3D-text parameter block and exchanges it with the scene's text tool on every Swap
/// (which rebuilds the text mesh).
class HistoryCommand3DText : public HistoryCommand
{
public:
    /// Command of the owner set (may be null) on scene (may be null), taking block (may be null).
    HistoryCommand3DText(HistorySet* owner, Tovo::Geometry::Geometry* scene, Tovo::Geometry::Text3DParameters* block);
    ~HistoryCommand3DText() override;

    /// Nothing.
    void BeginUpdate() override;
    /// Gives the held block to the scene's text tool and keeps the one it returns; then the
    /// scene's UpdateDrawing and UpdateState.
    void Swap() override;
    /// Nothing.
    void EndUpdate() override;
    /// Destroys the held block.
    void Release() override;

private:
    Tovo::Geometry::Geometry* scene;
    Tovo::Geometry::Text3DParameters* block;
};

} // namespace Tovo::History::Geometry
