// The picture-plane queries of a scene whose pictures hold no textures (the hits on loaded
// planes are tested with a GL context in tests/opengl/BigImageGLTest.cpp).

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

using PicturesOfTheScene = Tovo::Test::SceneFixture;

TEST_F(PicturesOfTheScene, NoLoadedPlaneMeansNoPictureUnderTheCursorAndDepthMinusOne)
{
    float depth = 5.0f;
    // Every view and cursor: the five planes hold no picture yet.
    const Point cursors[] = {Point(0, 0, 0), Point(0.5f, -0.5f, 0), Point(-1, 1, 0)};
    Matrix turned;
    turned.RotateX(90.0f);
    for (const Point& cursor : cursors) {
        for (const Matrix& view : {Matrix(), turned}) {
            depth = 5.0f;
            EXPECT_EQ(scene->GetPictureUnderCursor(cursor, view, depth), nullptr);
            EXPECT_EQ(depth, -1.0f);
        }
    }
}

TEST_F(PicturesOfTheScene, SecondPictureNormalIsZeroUntilItsCornersSpanAPlane)
{
    EXPECT_EQ(scene->GetSecondPictureNormal(), Vector());
}

TEST_F(PicturesOfTheScene, UndoingAPlaneMoveRestoresThePlaneAndRepaintsTheScene)
{
    Tovo::OpenGL::BigImageWithMatrix& plane = *scene->GetPicturePlane(3);
    const Matrix before = plane.GetMatrix();
    plane.Translate(4.0f, 5.0f, 6.0f, true, scene.get());
    recorder.calls.clear();
    Tovo::History::HistoryManager::GetInstance()->Undo();
    for (int k = 0; k < 16; ++k)
        EXPECT_DOUBLE_EQ(plane.GetMatrix().m[k], before.m[k]) << "element " << k;
    EXPECT_EQ(recorder.Count("UpdateDrawing"), 1);
    // Only the plane changed: nothing else of the scene is announced.
    EXPECT_EQ(recorder.calls.size(), 1u);
}

} // namespace
