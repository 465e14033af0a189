// The scene's bracket prescription (Roth) for every tooth of both jaws, asked by the code that
// the scene's tooth meshes carry, and for codes outside the table.

#include "tovo/brackets/ToothPrescription.h"
#include "tovo/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <map>

namespace Tovo::Test {
namespace {

struct Row {
    float angulation;
    float torque;
    float shift;
};

TEST(ToothPrescription, EveryToothOfTheSceneGetsItsRothRowAndOtherCodesTheDefault)
{
    // The Roth table by FDI number, as orthodontists write it.
    const std::map<int, Row> roth = {
        {11, {-5, 33, 2}},  {12, {-9, 26, 2}},  {13, {-10, 20, 2}}, {14, {0, 4, 2}},   {15, {0, 3, 2}},
        {16, {0, -2, 2}},   {17, {0, -1, 2}},   {18, {0, 0, 2}},    {21, {5, 33, 2}},  {22, {9, 26, 2}},
        {23, {10, 20, 2}},  {24, {0, 4, 2}},    {25, {0, 3, 2}},    {26, {0, -2, 2}},  {27, {0, -1, 2}},
        {28, {0, 0, 2}},    {31, {0, 17, 1}},   {32, {0, 15, 1}},   {33, {7, 11, 2}},  {34, {0, 0, 2}},
        {35, {0, -16, 2}},  {36, {0, -25, 2}},  {37, {0, -25, 2}},  {38, {0, 0, 2}},   {41, {0, 17, 1}},
        {42, {0, 15, 1}},   {43, {-7, 11, 2}},  {44, {0, 0, 2}},    {45, {0, -16, 2}}, {46, {0, -25, 2}},
        {47, {0, -25, 2}},  {48, {0, 0, 2}}};
    Geometry::Geometry scene;
    const Brackets::ToothPrescription* prescription = scene.GetToothPrescription();
    ASSERT_NE(prescription, nullptr);
    for (unsigned index = 0; index < 32; ++index) {
        const int code = Geometry::Geometry::GetToothObjectId(index) / 256;
        const int fdi = 10 * static_cast<int>(index / 8 + 1) + static_cast<int>(index % 8) + 1;
        SCOPED_TRACE(fdi);
        EXPECT_EQ(code, fdi < 30 ? fdi : 256 + fdi);
        const Row& row = roth.at(fdi);
        EXPECT_EQ(prescription->GetAngulation(code), row.angulation);
        EXPECT_EQ(prescription->GetTorque(code), row.torque);
        EXPECT_EQ(prescription->GetVerticalShift(code), row.shift);
    }
    // Lower teeth without their 256 (34, 31, 32) and codes of no tooth read the default.
    for (int code : {34, 31, 32, 41, 0, 19, 29, 286, 295, 296, 305, -11, 11 * 256}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(prescription->GetAngulation(code), 0.0f);
        EXPECT_EQ(prescription->GetTorque(code), 0.0f);
        EXPECT_EQ(prescription->GetVerticalShift(code), 2.0f);
    }
}

} // namespace
} // namespace Tovo::Test
