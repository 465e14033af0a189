/*
 * Finds the angulation, torque and vertical shift of a tooth in constant tables, one per quadrant.
 * The three getters share a single lookup and keep no state, so they can be called in any order.
 */
#include "tovo/brackets/ToothPrescription.h"

#include <new>
#include <utility>

namespace Tovo::Brackets {

namespace {

struct RothValues {
    float angulation;
    float torque;
    float verticalShift;
};

// Teeth 1..8 of a quadrant, from the central incisor back.
constexpr RothValues UpperRight[8] = {{-5, 33, 2}, {-9, 26, 2}, {-10, 20, 2}, {0, 4, 2},
                                      {0, 3, 2},   {0, -2, 2},  {0, -1, 2},   {0, 0, 2}};
// Mirrors the right side: only the sign of the angulation differs, so a change to one side needs
// its counterpart in the other.
constexpr RothValues UpperLeft[8] = {{5, 33, 2}, {9, 26, 2}, {10, 20, 2}, {0, 4, 2},
                                     {0, 3, 2},  {0, -2, 2}, {0, -1, 2},  {0, 0, 2}};
constexpr RothValues LowerLeft[8] = {{0, 17, 1}, {0, 15, 1},   {7, 11, 2},   {0, 0, 2},
                                     {0, -16, 2}, {0, -25, 2}, {0, -25, 2}, {0, 0, 2}};
constexpr RothValues LowerRight[8] = {{0, 17, 1},  {0, 15, 1},   {-7, 11, 2},  {0, 0, 2},
                                      {0, -16, 2}, {0, -25, 2}, {0, -25, 2}, {0, 0, 2}};
constexpr RothValues Default = {0, 0, 2};
constexpr int LowerCode = 256;

// The reference points into constants of static storage, so it stays valid after the call.
const RothValues& Roth(int code)
{
    // Code 299 (256 + 43) matches base 296 and takes row 299 - 296 - 1 = 2, which is {-7, 11, 2}.
    const auto quadrant = [code](int base, const RothValues* table) -> const RothValues* {
        return code >= base + 1 && code <= base + 8 ? &table[code - base - 1] : nullptr;
    };
    for (const auto& [base, table] : {std::pair<int, const RothValues*>{10, UpperRight}, {20, UpperLeft},
                                      {LowerCode + 30, LowerLeft}, {LowerCode + 40, LowerRight}})
        if (const RothValues* values = quadrant(base, table))
            return *values;
    return Default;
}

} // namespace

float ToothPrescriptionRoth::GetAngulation(int toothCode) const
{
    return Roth(toothCode).angulation;
}

float ToothPrescriptionRoth::GetTorque(int toothCode) const
{
    return Roth(toothCode).torque;
}

float ToothPrescriptionRoth::GetVerticalShift(int toothCode) const
{
    return Roth(toothCode).verticalShift;
}

std::unique_ptr<ToothPrescription> CreateToothPrescription()
{
    // A failed allocation gives an empty pointer instead of an exception.
    return std::unique_ptr<ToothPrescription>(new (std::nothrow) ToothPrescriptionRoth());
}

} // namespace Tovo::Brackets
