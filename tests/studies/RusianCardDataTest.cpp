// The Russian card record: the defaults of a new record and the dental formula's layout of
// tooth surfaces.

#include "tovo/studies/RusianCardData.h"

#include <gtest/gtest.h>

namespace Tovo::Studies::Test {
namespace RusianCardDataTestCases {

// The record is built without arguments and is const, so every value read below is one the record
// sets for itself.
TEST(RusianCardDataTest, NewRecordHoldsEveryDefault)
{
    const RusianCardData card;
    EXPECT_EQ(card.CurrentItemRow, 0);
    EXPECT_EQ(card.Sex, 0);
    EXPECT_TRUE(card.BirthDate.isNull());
    EXPECT_TRUE(card.ConsentDateTime.isNull());
    EXPECT_TRUE(card.Surname.empty() && card.FirstName.empty() && card.Patronymic.empty());
    EXPECT_FALSE(card.IsReferred || card.HasFunctionalComplaints || card.HasPastDiseases || card.ConsentGiven);
    EXPECT_TRUE(card.FrontalFacePicture.isNull() && card.ProfileFacePicture.isNull());
    // The arch shapes start as "not chosen", which differs from 0 ("normal").
    EXPECT_EQ(card.UpperArchShape, -1);
    EXPECT_EQ(card.LowerArchShape, -1);
    for (const std::wstring& code : card.ToothSurfaceCodes)
        EXPECT_TRUE(code.empty());
    for (const auto& jaw : card.ToothAnomalies)
        for (const auto& row : jaw)
            for (int cell : row)
                EXPECT_EQ(cell, 0);
    for (bool mark : card.JournalMarks)
        EXPECT_FALSE(mark);
    // Exact comparison is right here: zero is represented exactly, and no arithmetic has touched
    // the values.
    for (float value : card.CephalometricValues.Values)
        EXPECT_EQ(value, 0.0f);
    for (const QDate& date : card.PeriotestDates)
        EXPECT_TRUE(date.isNull());
    for (int answer : card.AnamnesisAnswers.QuestionAnswers())
        EXPECT_EQ(answer, 0);
}

// A tooth number is a quadrant digit followed by a position digit, and surfaces are numbered
// without gaps. Tooth 13 starts at 4 + 4 = 8. Tooth 84 follows four permanent quadrants (164) and
// three primary ones (72), then three teeth of 4, 4 and 5 surfaces: 164 + 72 + 13 = 249.
TEST(RusianCardDataTest, DentalFormulaLaysOutTheSurfacesOfEachTooth)
{
    // Hand-counted from 4, 4, 5, 5, 5, 6, 6, 6 surfaces per permanent quadrant (41) and
    // 4, 4, 5, 5, 6 per primary quadrant (24).
    struct Case {
        int tooth;
        int first;
        int count;
    };
    const Case cases[] = {{11, 0, 4},    {13, 8, 5},    {16, 23, 6},   {18, 35, 6},   {21, 41, 4},
                          {31, 82, 4},   {41, 123, 4},  {48, 158, 6},  {51, 164, 4},  {55, 182, 6},
                          {61, 188, 4},  {71, 212, 4},  {81, 236, 4},  {84, 249, 5},  {85, 254, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(RusianCardData::FirstSurfaceIndex(c.tooth), c.first) << c.tooth;
        EXPECT_EQ(RusianCardData::SurfaceCount(c.tooth), c.count) << c.tooth;
    }
    // Tooth 85 is the last one, so its end is the size of the whole table: 254 + 6 = 260, which is
    // 4 * 41 + 4 * 24.
    EXPECT_EQ(RusianCardData::FirstSurfaceIndex(85) + RusianCardData::SurfaceCount(85), RusianCardData::SurfaceCodeCount);
    // Position 0, positions past a quadrant's end (19, 56, 66, 86), quadrant 9 and a negative
    // number are all refused. The refused index is -1 because 0 is the valid start of tooth 11.
    for (int notATooth : {0, 10, 19, 56, 66, 86, 91, 99999, -11}) {
        EXPECT_EQ(RusianCardData::SurfaceCount(notATooth), 0) << notATooth;
        EXPECT_EQ(RusianCardData::FirstSurfaceIndex(notATooth), -1) << notATooth;
    }
    // Indices 0 to 31 are the permanent teeth and 32 to 51 the primary ones; the first index past
    // them gives 0, which is no tooth.
    EXPECT_EQ(RusianCardData::FormulaTooth(0), 11);
    EXPECT_EQ(RusianCardData::FormulaTooth(31), 48);
    EXPECT_EQ(RusianCardData::FormulaTooth(32), 51);
    EXPECT_EQ(RusianCardData::FormulaTooth(51), 85);
    EXPECT_EQ(RusianCardData::FormulaTooth(52), 0);
}

} // namespace RusianCardDataTestCases
} // namespace Tovo::Studies::Test
