#pragma once
// Rendering a picture larger than the view's window, one window-sized tile at a time.
//
// A screenshot loop: BeginTileRendering with the large picture's size and the window's size;
// then redraw the scene (its projection set up through TileOrtho), read the frame and paint it
// into the large picture at (GetTileOffsetX, GetTileOffsetY); repeat while NextTile is true.
// The tiling state is one per process.

namespace Tovo::OpenGL {

/// Tile rows times tile columns (each side divided and rounded up); 0 when a tile side is not
/// positive.
int GetTileCount(int imageWidth, int imageHeight, int tileWidth, int tileHeight);
/// Starts tiling at tile (0, 0) of the top row; false (tiling left as it was) when a size is
/// not positive. With four ones there is one tile that is the whole view.
bool BeginTileRendering(int imageWidth, int imageHeight, int tileWidth, int tileHeight);
/// Whether a tiled rendering runs (from BeginTileRendering until NextTile passes the last tile).
bool IsTileRenderingActive();
/// glOrtho of the view volume, narrowed to the current tile while tiling is active.
void TileOrtho(double left, double right, double bottom, double top, double nearPlane, double farPlane);
/// Narrows the view volume's sides to the current tile while tiling is active (what TileOrtho
/// passes to glOrtho); unchanged otherwise.
void GetTileOrthoSides(double& left, double& right, double& bottom, double& top);
/// Size of the large picture of the running tiled rendering (of the last one when none runs).
int GetTiledImageWidth();
int GetTiledImageHeight();
/// Pixel column of the current tile's top-left corner in the large picture.
int GetTileOffsetX();
/// Pixel row of the current tile's top-left corner in the large picture.
int GetTileOffsetY();
/// Moves to the next tile (along the row, then down); false when tiling is not active or the
/// last tile was done (tiling then ends).
bool NextTile();

} // namespace Tovo::OpenGL
