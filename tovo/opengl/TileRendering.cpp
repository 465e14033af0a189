// The process-wide tiling state and its arithmetic.

#include "tovo/opengl/TileRendering.h"

#include "tovo/utils/Log.h"

namespace Tovo::OpenGL {

namespace {

// Sizes are in pixels and the current tile counts from 0. The defaults describe no tiling at all;
// the sizes stay in place after the last tile, so the size getters still answer then.
struct TilingState {
    bool tilingActive = false;
    int imageWidth = 0;
    int imageHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int tileColumns = 0;
    int tileRows = 0;
    int tileCount = 0;
    int currentColumn = 0;
    int currentRow = 0;
};

// A function-local static is built on first use, so the state is ready even for a caller that runs
// during static initialisation.
TilingState& State()
{
    static TilingState state;
    return state;
}

// size / tile rounded up; tile > 0.
int TilesAcross(int size, int tile)
{
    // A partly filled last tile counts as a whole one: 1000 / 400 gives 2 + 1 = 3, while 800 / 400
    // gives exactly 2.
    return size / tile + (size % tile > 0 ? 1 : 0);
}

} // namespace

// ----------------------------------------------------------------------------------------------
int GetTileCount(int imageWidth, int imageHeight, int tileWidth, int tileHeight)
{
    if (tileWidth <= 0 || tileHeight <= 0)
        return 0;
    return TilesAcross(imageHeight, tileHeight) * TilesAcross(imageWidth, tileWidth);
}

// ----------------------------------------------------------------------------------------------
bool IsTileRenderingActive()
{
    return State().tilingActive;
}

// ----------------------------------------------------------------------------------------------
bool BeginTileRendering(int imageWidth, int imageHeight, int tileWidth, int tileHeight)
{
    // A zero size would divide by zero here and in TileOrtho.
    if (imageWidth <= 0 || imageHeight <= 0 || tileWidth <= 0 || tileHeight <= 0) {
        Utils::WriteLog("BeginTileRendering sizes not positive (%d x %d, tile %d x %d)", imageWidth, imageHeight,
                        tileWidth, tileHeight);
        return false;
    }
    // The state is touched only after the checks, so a rejected call leaves a running tiling as it
    // was.
    TilingState& s = State();
    s.tilingActive = true;
    s.currentRow = 0;
    s.currentColumn = 0;
    s.imageWidth = imageWidth;
    s.imageHeight = imageHeight;
    s.tileWidth = tileWidth;
    s.tileHeight = tileHeight;
    s.tileColumns = TilesAcross(imageWidth, tileWidth);
    s.tileRows = TilesAcross(imageHeight, tileHeight);
    s.tileCount = s.tileColumns * s.tileRows;
    return true;
}

// ----------------------------------------------------------------------------------------------
void GetTileOrthoSides(double& left, double& right, double& bottom, double& top)
{
    const TilingState& s = State();
    if (!s.tilingActive)
        return;
    // Size of one picture pixel in view volume units. With left 0, right 10 and a picture 1000
    // pixels wide it is 0.01.
    const double columnWidth = (right - left) / s.imageWidth;
    const double rowHeight = (top - bottom) / s.imageHeight;
    // The order matters: right builds on the left side already moved. For tiles of 400 in that
    // picture, column 2 gets left 8 and right 12. The last tile may reach past the picture, which
    // keeps the scale the same for all tiles.
    left = left + s.tileWidth * s.currentColumn * columnWidth;
    right = left + s.tileWidth * columnWidth;
    // Rows count downwards from the top side, and bottom builds on the moved top.
    top = top - s.tileHeight * s.currentRow * rowHeight;
    bottom = top - s.tileHeight * rowHeight;
}

// ----------------------------------------------------------------------------------------------
int GetTiledImageWidth()
{
    return State().imageWidth;
}

// ----------------------------------------------------------------------------------------------
int GetTiledImageHeight()
{
    return State().imageHeight;
}

// ----------------------------------------------------------------------------------------------
int GetTileOffsetX()
{
    return State().tileWidth * State().currentColumn;
}

// ----------------------------------------------------------------------------------------------
int GetTileOffsetY()
{
    return State().tileHeight * State().currentRow;
}

// ----------------------------------------------------------------------------------------------
bool NextTile()
{
    TilingState& s = State();
    if (!s.tilingActive)
        return false;
    // With 3 columns and 2 rows the tiles go (0,0), (1,0), (2,0), (0,1), (1,1), (2,1), and the
    // sixth call returns false.
    if (++s.currentColumn >= s.tileColumns) {
        s.currentColumn = 0;
        ++s.currentRow;
    }
    if (s.currentRow >= s.tileRows) {
        // From here on GetTileOrthoSides leaves the sides alone, so ordinary drawing gets the full
        // view again.
        s.tilingActive = false;
        return false;
    }
    return true;
}

} // namespace Tovo::OpenGL
