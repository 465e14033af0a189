// The PAR index (Peer Assessment Rating) of a scene.

#include "tovo/measurements/PARIndexAnalyse.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/measurements/HistoryCommandPARIndexAnalyse.h"

#include <new>

namespace Tovo::Measurements {

namespace {

// Sum of three entries when all are given, else -1.
std::int8_t SumWhenGiven(std::int8_t a, std::int8_t b, std::int8_t c)
{
    // One negative entry voids the whole sum instead of lowering it: (1, 0, 2) gives 3, while (1,
    // -1, 2) gives -1 and not 2.
    if (a < 0 || b < 0 || c < 0)
        return -1;
    return static_cast<std::int8_t>(a + b + c);
}

} // namespace

PARIndexAnalyse::PARIndexAnalyse(Geometry::Geometry* owner) : Analyse(owner)
{
    m_Entries.fill(-1);
}

std::wstring PARIndexAnalyse::GetName() const
{
    return Translated("PAR index");
}

int PARIndexAnalyse::ScoreContact(int kind) const
{
    // An unmeasured contact scores higher than the largest displacement. A value exactly on a
    // limit falls into the band above it: 1.99 scores 1, 2.0 scores 2.
    if (!IsMeasured(kind))
        return 5;
    const double displacement = GetWidth2D(kind);
    if (displacement < 1.0)
        return 0;
    if (displacement < 2.0)
        return 1;
    if (displacement < 4.0)
        return 2;
    if (displacement < 8.0)
        return 3;
    return 4;
}

int PARIndexAnalyse::SumOfScores(std::initializer_list<int> kinds) const
{
    int sum = 0;
    // The index is not checked, so the kinds must lie in 54 to 75; kind 57 reads slot 3.
    for (int kind : kinds)
        sum += m_ContactScores[static_cast<std::size_t>(kind - FirstContactKind)];
    return sum;
}

void PARIndexAnalyse::Calculate()
{
    // The scores must be refreshed before the segments add them up. Each of the 22 contacts
    // belongs to exactly one segment, so with nothing measured the segments together hold 22 times
    // 5, or 110.
    for (int i = 0; i < ContactCount; ++i)
        m_ContactScores[static_cast<std::size_t>(i)] = ScoreContact(FirstContactKind + i);
    Result& r = m_Result;
    r.upperRight = SumOfScores({54, 55, 56});
    r.upperAnterior = SumOfScores({57, 58, 59, 60, 61});
    r.upperLeft = SumOfScores({62, 63, 64});
    r.lowerRight = SumOfScores({73, 74, 75});
    r.lowerAnterior = SumOfScores({68, 69, 70, 71, 72});
    r.lowerLeft = SumOfScores({65, 66, 67});

    const Entries& e = m_Entries;
    r.components[0] = SumWhenGiven(e[0], e[1], e[2]);
    // The first entry only gates the component and is not added: (0, 2, 1) gives 3, (-1, 2, 1)
    // gives -1.
    r.components[1] = (e[3] >= 0 && e[4] >= 0 && e[5] >= 0) ? static_cast<std::int8_t>(e[4] + e[5]) : std::int8_t(-1);
    // Selector 0 gives 0 whatever the scores hold, 1 takes the last entry, and other values take
    // the middle one: (1, 2, 3) gives 3, (2, 2, 3) gives 2.
    const std::int8_t overbite = e[6] == 0 ? std::int8_t(0) : e[6] == 1 ? e[8] : e[7];
    r.components[2] = overbite < 0 ? std::int8_t(-1) : overbite;
    r.components[3] = e[9];
    r.components[4] = SumWhenGiven(e[10], e[11], e[12]);
}

int PARIndexAnalyse::GetTotal() const
{
    const Result& r = m_Result;
    int total = 0;
    for (int value : {r.upperRight, r.upperAnterior, r.upperLeft, r.lowerRight, r.lowerAnterior, r.lowerLeft})
        total += value > 0 ? value : 0;
    for (std::int8_t value : r.components)
        total += value > 0 ? value : 0;
    return total;
}

void PARIndexAnalyse::SetEntries(int first, std::initializer_list<int> values)
{
    bool unchanged = true;
    int index = first;
    for (int value : values)
        unchanged = unchanged && int(m_Entries[static_cast<std::size_t>(index++)]) == value;
    if (unchanged)
        return;
    // The command is built while m_Entries still holds the old values, so this must stay ahead of
    // the loop that overwrites them.
    if (auto* command = new (std::nothrow) History::Measurements::HistoryCommandPARIndexAnalyse(nullptr, this, m_Entries))
        History::HistoryManager::GetInstance()->AddCommand(command);
    index = first;
    for (int value : values)
        m_Entries[static_cast<std::size_t>(index++)] = static_cast<std::int8_t>(value & 0xff);
    // Calculate is not called from here; GetTotal adds whatever the last Calculate stored.
    if (Geometry::Geometry* owner = GetOwner())
        owner->UpdateState();
}

void PARIndexAnalyse::SetRightBuccalOcclusion(int first, int second, int third)
{
    SetEntries(0, {first, second, third});
}

void PARIndexAnalyse::SetOverjet(int given, int score, int second)
{
    SetEntries(3, {given, score, second});
}

void PARIndexAnalyse::SetOverbite(int selector, int score, int second)
{
    SetEntries(6, {selector, score, second});
}

void PARIndexAnalyse::SetCenterline(int value)
{
    SetEntries(9, {value});
}

void PARIndexAnalyse::SetLeftBuccalOcclusion(int first, int second, int third)
{
    SetEntries(10, {first, second, third});
}

} // namespace Tovo::Measurements
