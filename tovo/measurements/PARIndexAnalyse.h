#pragma once
// The PAR index (Peer Assessment Rating) of a scene.

#include "tovo/measurements/Analyse.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace Tovo::Measurements {

/// The PAR index: six segment scores from the 22 contact-point displacements of the scene (tooth
/// measurement kinds 54-75, each scored 0 to 4 by its length in the occlusal plane, 5 when not
/// measured) and five components from the thirteen entries of the PAR panels. A negative entry
/// or component means not available. Only the entries are edited (with undo) and stored;
/// Calculate recomputes the rest.
class PARIndexAnalyse : public Analyse {
public:
    static constexpr int ContactCount = 22;
    static constexpr int FirstContactKind = 54;
    static constexpr int EntryCount = 13;
    using Entries = std::array<std::int8_t, EntryCount>;

    /// The six segment sums and the five components.
    struct Result {
        int upperRight = 0;
        int upperAnterior = 0;
        int upperLeft = 0;
        int lowerRight = 0;
        int lowerAnterior = 0;
        int lowerLeft = 0;
        /// Right buccal occlusion, overjet, overbite, centerline, left buccal occlusion.
        std::array<std::int8_t, 5> components{-1, -1, -1, -1, -1};
    };

    /// An analysis of the owning scene with every entry not chosen (-1).
    explicit PARIndexAnalyse(Geometry::Geometry* owner);

    std::wstring GetName() const override;
    /// The contact kinds 54-75.
    bool UsesMeasurement(int kind) const override { return kind >= 54 && kind <= 75; }
    int GetStartMeasurement() const override { return FirstContactKind; }

    /// Recomputes the contact scores, the six segments and the five components.
    void Calculate();
    /// The score of the contact of kind: 5 when not measured, else 0 to 4 by its displacement.
    int ScoreContact(int kind) const;

    /// Entries 1-3 (one undo step unless unchanged).
    void SetRightBuccalOcclusion(int first, int second, int third);
    /// Entries 4-6: given flag (0 given, -1 not), score and second score.
    void SetOverjet(int given, int score, int second);
    /// Entries 7-9: selector, score and second score.
    void SetOverbite(int selector, int score, int second);
    /// Entry 10.
    void SetCenterline(int value);
    /// Entries 11-13.
    void SetLeftBuccalOcclusion(int first, int second, int third);

    const Result& GetResult() const { return m_Result; }
    /// The score of each contact of the last Calculate, in kind order.
    const std::array<int, ContactCount>& GetContactScores() const { return m_ContactScores; }
    /// The sum of the six segments and the five components, each negative one counted as 0.
    int GetTotal() const;

    /// The thirteen entries; the undo command and the study file exchange them directly.
    Entries& GetEntries() { return m_Entries; }
    const Entries& GetEntries() const { return m_Entries; }

private:
    // Stores count entries from first on (their low bytes) as one undo step unless unchanged.
    void SetEntries(int first, std::initializer_list<int> values);
    int SumOfScores(std::initializer_list<int> kinds) const;

    std::array<int, ContactCount> m_ContactScores{};
    Result m_Result;
    Entries m_Entries;
};

} // namespace Tovo::Measurements
