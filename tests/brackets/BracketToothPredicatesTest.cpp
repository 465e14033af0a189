// The bracket tooth's predicates on its reference points, its jaw and its bracket on the wire.
#include "tovo/brackets/BracketTooth.h"

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

TEST(BracketToothPredicates, ReferencePointsNeededAreThreeForIncisorsAndCaninesFourOtherwise)
{
    const struct {
        int bracketNumber;
        int setPoints; // points 0 .. setPoints - 1 are set
        bool has;
    } cases[] = {
        {0, 3, true},   // central incisor
        {10, 3, true},  // canine
        {3, 3, false},  // first premolar
        {3, 4, true},
        {26, 2, false},
        {-1, 3, false}, // no bracket: not an incisor or canine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bracketNumber << " with " << c.setPoints);
        Brackets::BracketTooth tooth(nullptr, 0);
        tooth.SetBracketNumber(c.bracketNumber);
        for (int i = 0; i < c.setPoints; ++i)
            tooth.SetReferencePointSet(i, true);
        EXPECT_EQ(tooth.HasReferencePoints(), c.has);
    }
}

TEST(BracketToothPredicates, TheJawFollowsTheToothIndexAndOnTheWireNeedsAUsedBracket)
{
    EXPECT_FALSE(Brackets::BracketTooth(nullptr, 15).IsLowerJaw());
    EXPECT_TRUE(Brackets::BracketTooth(nullptr, 16).IsLowerJaw());
    Brackets::BracketTooth tooth(nullptr, 3);
    tooth.GetSettings().onWire = true;
    EXPECT_FALSE(tooth.IsBracketOnWire());
    tooth.GetSettings().bracketUsed = true;
    EXPECT_TRUE(tooth.IsBracketOnWire());
    tooth.GetSettings().onWire = false;
    EXPECT_FALSE(tooth.IsBracketOnWire());
}

} // namespace
} // namespace Tovo::Test
