/*
 * Holds fixed coordinate tables and the arithmetic that ties FDI tooth numbers to table positions.
 * ToothNumber and ToothIndex are inverses over the 52 chart teeth, and both the tooth rectangles
 * and the surface points follow that tooth order. The other tables pair a box with its meaning,
 * either in a struct beside it or by its index. Each table is a function-local static, built on
 * the first call and returned by const reference, so callers may keep the reference. Mind the two
 * notations: Region takes two inclusive corners, while a bare braced rectangle is x, y, width,
 * height.
 */
#pragma once
// Where things stand on the pictures of the orthodontic card, in picture pixels: the teeth and
// the surface code positions of the dental formula chart, and the click regions and text fields
// of the arch, jaw position, growth type, posturography and journal pictures. The widgets test
// clicks against these tables and the build draws the pictures from them, so both always agree.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace Tovo::Components::RussianCardLayout {

/// A region given by its corners, both inclusive.
constexpr QRect Region(int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

// ---- Dental formula chart -------------------------------------------------------------------

constexpr QSize ToothChartSize(874, 393);
/// Teeth of the chart: 11-18, 21-28, 31-38, 41-48, 51-55, 61-65, 71-75, 81-85.
constexpr int ToothCount = 52;
/// Surfaces of all teeth of the chart, in the order of the teeth.
constexpr int SurfaceCount = 260;

/// The FDI number of chart tooth k (0 to 51).
constexpr int ToothNumber(int k)
{
    // The first 32 entries are four quadrants of eight teeth, the other 20 are quadrants 5 to 8
    // with five teeth each. k = 9 gives (1 + 1) * 10 + 1 + 1 = 22, and k = 51 gives (3 + 5) * 10 +
    // 4 + 1 = 85. The range of k is not checked: 52 would give 91, which is no chart tooth.
    return k < 32 ? (k / 8 + 1) * 10 + k % 8 + 1 : ((k - 32) / 5 + 5) * 10 + (k - 32) % 5 + 1;
}

/// The chart index of an FDI number, -1 for a number that is no tooth of the chart.
constexpr int ToothIndex(int tooth)
{
    // The tens digit is the quadrant and the units digit the place within it, so 36 splits into 3
    // and 6.
    const int quadrant = tooth / 10;
    const int position = tooth % 10;
    // Tooth 36 gives 2 * 8 + 6 - 1 = 21, and ToothNumber(21) gives 36 again.
    if (quadrant >= 1 && quadrant <= 4 && position >= 1 && position <= 8)
        return (quadrant - 1) * 8 + position - 1;
    // These quadrants have five teeth and start after the 32 entries of the first four: 75 gives
    // 32 + 2 * 5 + 5 - 1 = 46.
    if (quadrant >= 5 && quadrant <= 8 && position >= 1 && position <= 5)
        return 32 + (quadrant - 5) * 5 + position - 1;
    // Reached by 0, by negative numbers and by places a quadrant does not have, such as 19 or 56.
    // Test for -1 before using the result as an index.
    return -1;
}

// The rectangle of chart tooth k, so a tooth is looked up through ToothIndex: tooth 36 has index
// 21 and the rectangle {712, 306, 47, 63}.
inline const std::array<QRect, ToothCount>& ToothRects()
{
    // Rows are x, y, width, height: tooth 11 covers x 367 to 420 and y 6 to 43. Keep the rows in
    // ToothNumber order. A missing row would still compile, but it would shift all later teeth by
    // one and leave an empty rectangle at the end.
    static const std::array<QRect, ToothCount> rects = {{
        {367, 6, 54, 38}, // 11
        {309, 6, 54, 38}, // 12
        {259, 11, 47, 45}, // 13
        {207, 17, 47, 52}, // 14
        {156, 17, 47, 52}, // 15
        {107, 24, 47, 60}, // 16
        {55, 24, 47, 60}, // 17
        {3, 24, 47, 60}, // 18
        {444, 6, 54, 38}, // 21
        {502, 6, 54, 38}, // 22
        {561, 11, 47, 45}, // 23
        {611, 17, 47, 52}, // 24
        {663, 17, 47, 52}, // 25
        {712, 24, 47, 60}, // 26
        {764, 24, 47, 60}, // 27
        {815, 24, 47, 60}, // 28
        {444, 347, 54, 38}, // 31
        {501, 347, 54, 38}, // 32
        {559, 337, 47, 45}, // 33
        {610, 322, 47, 52}, // 34
        {661, 322, 47, 52}, // 35
        {712, 306, 47, 63}, // 36
        {764, 306, 47, 63}, // 37
        {815, 306, 47, 63}, // 38
        {368, 347, 54, 38}, // 41
        {309, 347, 54, 38}, // 42
        {258, 337, 47, 45}, // 43
        {207, 322, 47, 52}, // 44
        {156, 322, 47, 52}, // 45
        {107, 306, 47, 63}, // 46
        {55, 306, 47, 63}, // 47
        {3, 306, 47, 63}, // 48
        {372, 110, 47, 35}, // 51
        {321, 110, 47, 35}, // 52
        {275, 114, 42, 40}, // 53
        {228, 123, 42, 46}, // 54
        {183, 123, 42, 46}, // 55
        {444, 110, 47, 35}, // 61
        {497, 110, 47, 35}, // 62
        {550, 114, 42, 40}, // 63
        {595, 123, 42, 46}, // 64
        {640, 123, 42, 46}, // 65
        {444, 248, 47, 34}, // 71
        {497, 248, 47, 34}, // 72
        {550, 238, 42, 40}, // 73
        {595, 223, 42, 46}, // 74
        {640, 223, 42, 46}, // 75
        {375, 248, 47, 34}, // 81
        {322, 248, 47, 34}, // 82
        {275, 238, 42, 40}, // 83
        {228, 223, 42, 46}, // 84
        {183, 223, 42, 46}, // 85
    }};
    return rects;
}

// One flat list without stored offsets: the first point of a tooth lies at the sum of the surface
// counts of the teeth before it. In quadrants 1 to 4 the counts are 4, 4, 5, 5, 5, 6, 6, 6,
// together 41; in quadrants 5 to 8 they are 4, 4, 5, 5, 6, together 24. That makes 4 * 41 + 4 * 24
// = 260. Tooth 13 starts at 4 + 4 = 8 and owns entries 8 to 12, tooth 21 starts at 41 and tooth 51
// at 164.
inline const std::array<QPoint, SurfaceCount>& TextPoints()
{
    // Within a tooth the points run left, top, right, bottom as seen on the picture, then the
    // middle: one point for five surfaces, a left and a right one for six. The order is by screen
    // position and is not mirrored between the left and right or the upper and lower halves.
    // Adding or dropping a point moves the start of every later tooth.
    static const std::array<QPoint, SurfaceCount> points = {{
        {371, 29}, {390, 18}, {413, 29}, {390, 38}, // 11
        {313, 29}, {332, 18}, {355, 29}, {332, 38}, // 12
        {263, 39}, {278, 22}, {295, 39}, {278, 53}, {279, 37}, // 13
        {212, 48}, {227, 29}, {243, 48}, {227, 65}, {228, 48}, // 14
        {161, 48}, {176, 29}, {192, 48}, {176, 65}, {177, 48}, // 15
        {111, 59}, {126, 36}, {143, 59}, {126, 80}, {123, 60}, {131, 60}, // 16
        {60, 59}, {74, 36}, {91, 59}, {74, 80}, {71, 60}, {80, 60}, // 17
        {8, 59}, {23, 36}, {40, 59}, {23, 80}, {19, 60}, {29, 60}, // 18
        {448, 29}, {466, 18}, {489, 29}, {466, 38}, // 21
        {506, 29}, {523, 18}, {548, 29}, {523, 38}, // 22
        {564, 39}, {580, 22}, {596, 39}, {580, 54}, {578, 37}, // 23
        {615, 48}, {631, 29}, {647, 48}, {631, 66}, {631, 48}, // 24
        {666, 48}, {682, 29}, {698, 48}, {682, 66}, {682, 48}, // 25
        {717, 59}, {732, 36}, {748, 59}, {732, 80}, {728, 60}, {738, 60}, // 26
        {768, 59}, {783, 36}, {800, 59}, {783, 80}, {780, 60}, {790, 60}, // 27
        {820, 59}, {834, 36}, {852, 59}, {834, 80}, {831, 60}, {841, 60}, // 28
        {448, 373}, {466, 362}, {489, 373}, {466, 382}, // 31
        {506, 373}, {523, 362}, {548, 373}, {523, 382}, // 32
        {564, 365}, {580, 348}, {596, 365}, {580, 380}, {578, 363}, // 33
        {615, 353}, {631, 334}, {647, 353}, {631, 371}, {631, 353}, // 34
        {666, 353}, {682, 334}, {698, 353}, {682, 371}, {682, 353}, // 35
        {717, 343}, {732, 320}, {748, 343}, {732, 364}, {728, 344}, {738, 344}, // 36
        {768, 343}, {783, 320}, {800, 343}, {783, 364}, {780, 344}, {790, 344}, // 37
        {820, 343}, {834, 320}, {852, 343}, {834, 364}, {831, 344}, {841, 344}, // 38
        {371, 373}, {390, 362}, {413, 373}, {390, 382}, // 41
        {313, 373}, {332, 362}, {355, 373}, {332, 382}, // 42
        {263, 365}, {278, 348}, {295, 365}, {278, 379}, {279, 363}, // 43
        {212, 353}, {227, 334}, {243, 353}, {227, 370}, {228, 353}, // 44
        {161, 353}, {176, 334}, {192, 353}, {176, 370}, {177, 353}, // 45
        {111, 343}, {126, 320}, {143, 343}, {126, 364}, {123, 344}, {131, 344}, // 46
        {60, 343}, {74, 320}, {91, 343}, {74, 364}, {71, 344}, {80, 344}, // 47
        {8, 343}, {23, 320}, {40, 343}, {23, 364}, {19, 344}, {29, 344}, // 48
        {378, 132}, {393, 123}, {414, 132}, {393, 140}, // 51
        {324, 132}, {340, 123}, {360, 132}, {340, 140}, // 52
        {278, 139}, {290, 124}, {306, 139}, {290, 151}, {291, 139}, // 53
        {232, 152}, {246, 134}, {260, 152}, {246, 166}, {246, 152}, // 54
        {187, 152}, {200, 134}, {216, 152}, {200, 166}, {198, 152}, {206, 152}, // 55
        {447, 132}, {462, 123}, {482, 132}, {462, 140}, // 61
        {500, 132}, {516, 123}, {536, 132}, {516, 140}, // 62
        {553, 139}, {567, 124}, {581, 139}, {567, 151}, {566, 139}, // 63
        {599, 152}, {613, 134}, {627, 152}, {613, 166}, {613, 152}, // 64
        {644, 152}, {656, 134}, {672, 152}, {656, 166}, {654, 152}, {664, 152}, // 65
        {447, 271}, {462, 262}, {482, 271}, {462, 279}, // 71
        {500, 271}, {516, 262}, {536, 271}, {516, 279}, // 72
        {553, 261}, {567, 246}, {581, 261}, {567, 273}, {566, 261}, // 73
        {599, 252}, {613, 234}, {627, 252}, {613, 266}, {613, 252}, // 74
        {644, 252}, {656, 234}, {672, 252}, {656, 266}, {654, 252}, {664, 252}, // 75
        {378, 271}, {393, 262}, {414, 271}, {393, 279}, // 81
        {324, 271}, {340, 262}, {360, 271}, {340, 279}, // 82
        {278, 261}, {290, 246}, {306, 261}, {290, 273}, {291, 261}, // 83
        {232, 252}, {246, 234}, {260, 252}, {246, 266}, {246, 252}, // 84
        {187, 252}, {200, 234}, {216, 252}, {200, 266}, {198, 252}, {206, 252}, // 85
    }};
    return points;
}

// ---- Arch shapes ------------------------------------------------------------------------------

constexpr QSize ArcPictureSize(800, 550);
// Ties a click box to the value it stands for. Shape 0 has no box of its own; RussianArcPicture
// stores it when the chosen box is clicked again.
struct ArchRegion {
    QRect rect;
    bool upper;
    int shape; ///< 1 to 5
};
/// The regions in the order clicks are tested.
inline const std::array<ArchRegion, 10>& ArchRegions()
{
    // Boxes come in pairs, the upper arch at even indexes and the lower at odd ones, with shape k
    // / 2 + 1. Index 5 is therefore shape 3 of the lower arch. No two boxes overlap, so the test
    // order does not change which one a click finds.
    static const std::array<ArchRegion, 10> regions = {{
        {Region(111, 103, 141, 133), true, 1},
        {Region(111, 140, 141, 170), false, 1},
        {Region(386, 103, 415, 133), true, 2},
        {Region(386, 140, 415, 170), false, 2},
        {Region(660, 103, 689, 133), true, 3},
        {Region(660, 140, 689, 170), false, 3},
        {Region(245, 345, 276, 376), true, 4},
        {Region(245, 381, 276, 412), false, 4},
        {Region(528, 345, 558, 376), true, 5},
        {Region(528, 381, 558, 412), false, 5},
    }};
    return regions;
}

// ---- Jaw position and growth type -------------------------------------------------------------

constexpr QSize OcclusionPictureSize(785, 130);
constexpr QSize CephalometryPictureSize(785, 190);
// The choice is an index into the record's three flags and is independent of the entry's place in
// the table. Code that gets a region index has to go through this field to reach the flag.
struct ChoiceRegion {
    QRect rect;
    int choice; ///< 0 to 2, left to right
};
/// The regions in the order clicks are tested.
inline const std::array<ChoiceRegion, 3>& OcclusionRegions()
{
    // Here table order and choice coincide: region k is choice k.
    static const std::array<ChoiceRegion, 3> regions = {{
        {Region(198, 110, 208, 120), 0},
        {Region(384, 110, 395, 120), 1},
        {Region(575, 110, 586, 120), 2},
    }};
    return regions;
}
// Region index and choice differ in this table. A click at (250, 5) misses the first two boxes and
// hits region 2, which is choice 0, the leftmost variant.
inline const std::array<ChoiceRegion, 3>& CephalometryRegions()
{
    static const std::array<ChoiceRegion, 3> regions = {{
        {Region(463, 3, 475, 14), 1},
        {Region(648, 3, 659, 14), 2},
        {Region(249, 3, 260, 14), 0},
    }};
    return regions;
}

// ---- Posturography ----------------------------------------------------------------------------

constexpr QSize FootPictureSize(800, 550);
// RussianFootPicture has an array of the same length and reads one rectangle for each of its
// fields, so the two sizes must change together.
constexpr int FootFields = 20;
/// The text fields, in the order of the card's texts.
inline const std::array<QRect, FootFields>& FootFieldRects()
{
    // Rows are x, y, width, height. Entries 10 to 19 repeat entries 0 to 9 moved 423 pixels to the
    // right, for example 128 + 423 = 551, so moving one field usually means moving its partner ten
    // entries away as well.
    static const std::array<QRect, FootFields> rects = {{
        {128, 82, 50, 55}, // 0
        {243, 82, 50, 55}, // 1
        {38, 165, 50, 55}, // 2
        {335, 165, 50, 55}, // 3
        {53, 278, 320, 60}, // 4
        {97, 357, 50, 55}, // 5
        {275, 357, 50, 55}, // 6
        {98, 482, 70, 30}, // 7
        {177, 482, 70, 30}, // 8
        {259, 482, 70, 30}, // 9
        {551, 82, 50, 55}, // 10
        {666, 82, 50, 55}, // 11
        {461, 165, 50, 55}, // 12
        {758, 165, 50, 55}, // 13
        {476, 278, 320, 60}, // 14
        {520, 357, 50, 55}, // 15
        {698, 357, 50, 55}, // 16
        {521, 482, 70, 30}, // 17
        {600, 482, 70, 30}, // 18
        {682, 482, 70, 30}, // 19
    }};
    return rects;
}

// ---- Orthodontist's journal -------------------------------------------------------------------

constexpr QSize JournalPictureSize(850, 330);
// Sizes both the box table and the test order. The order fills itself up to this count, but a new
// tick needs its own row in the box table.
constexpr int JournalTicks = 48;
/// The box of each tick, by tick number.
inline const std::array<QRect, JournalTicks>& JournalRegions()
{
    // The index is the tick number, so rows must not be reordered. Each run of three numbers is
    // one box repeated in three columns about 158 pixels apart, which makes tick % 3 the column:
    // ticks 0, 1 and 2 start at x 430, 588 and 746. The numbers do not always grow downwards, as
    // ticks 42 to 44 stand above 39 to 41.
    static const std::array<QRect, JournalTicks> regions = {{
        Region(430, 49, 442, 60), // 0
        Region(588, 49, 599, 60), // 1
        Region(746, 49, 758, 60), // 2
        Region(401, 79, 413, 90), // 3
        Region(558, 79, 570, 90), // 4
        Region(716, 79, 728, 90), // 5
        Region(430, 79, 442, 90), // 6
        Region(588, 79, 599, 90), // 7
        Region(746, 79, 758, 90), // 8
        Region(460, 79, 472, 90), // 9
        Region(617, 79, 629, 90), // 10
        Region(775, 79, 786, 90), // 11
        Region(416, 106, 428, 118), // 12
        Region(574, 106, 586, 118), // 13
        Region(732, 106, 744, 118), // 14
        Region(444, 106, 457, 118), // 15
        Region(603, 106, 614, 118), // 16
        Region(760, 106, 772, 118), // 17
        Region(401, 138, 413, 150), // 18
        Region(558, 138, 570, 150), // 19
        Region(716, 138, 728, 150), // 20
        Region(430, 138, 442, 150), // 21
        Region(588, 138, 599, 150), // 22
        Region(746, 138, 758, 150), // 23
        Region(460, 138, 472, 150), // 24
        Region(617, 138, 629, 150), // 25
        Region(775, 138, 786, 150), // 26
        Region(401, 172, 413, 185), // 27
        Region(558, 172, 570, 185), // 28
        Region(716, 172, 728, 185), // 29
        Region(430, 172, 442, 185), // 30
        Region(588, 172, 599, 185), // 31
        Region(746, 172, 758, 185), // 32
        Region(460, 172, 472, 185), // 33
        Region(617, 172, 629, 185), // 34
        Region(775, 172, 786, 185), // 35
        Region(430, 205, 442, 216), // 36
        Region(588, 205, 599, 216), // 37
        Region(746, 205, 758, 216), // 38
        Region(430, 264, 442, 273), // 39
        Region(588, 264, 599, 273), // 40
        Region(746, 264, 758, 273), // 41
        Region(430, 233, 442, 244), // 42
        Region(588, 233, 599, 244), // 43
        Region(746, 233, 758, 244), // 44
        Region(430, 291, 442, 302), // 45
        Region(588, 291, 599, 302), // 46
        Region(746, 291, 758, 302), // 47
    }};
    return regions;
}
/// The tick numbers in the order clicks are tested.
inline const std::array<int, JournalTicks>& JournalTestOrder()
{
    // The lambda runs once, when the static is first needed. A position in this list is not a tick
    // number: position 3 holds tick 36. From position 39 on the two are equal again.
    static const std::array<int, JournalTicks> order = [] {
        // Only the first six entries are given here; the rest start at 0 and are overwritten by
        // the loop.
        std::array<int, JournalTicks> ticks{0, 1, 2, 36, 37, 38};
        // The loop adds ticks 3 to 35 and 39 to 47, which is 33 + 9 = 42 entries and fills
        // positions 6 to 47 exactly. Without the test for 36 to 38 those ticks would appear twice
        // and next would run past the end of the array.
        int next = 6;
        for (int tick = 3; tick < JournalTicks; ++tick)
            if (tick < 36 || tick > 38)
                ticks[static_cast<std::size_t>(next++)] = tick;
        return ticks;
    }();
    return order;
}

} // namespace Tovo::Components::RussianCardLayout
