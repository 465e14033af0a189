#pragma once
// Base of the orthodontic model analyses: they read the scene's tooth measurements by kind.

#include <cstddef>
#include <string>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Measurements {

/// Base of the orthodontic analyses of a scene. An analysis owns no data of its own: it reads the
/// scene's tooth measurements (kinds 0-107) whenever a reader calls its Calculate, and leaves all
/// its results 0 when a tooth it needs is not measured. The scene deletes them through this base.
class Analyse {
public:
    /// An empty analysis of the owning scene (may be null).
    explicit Analyse(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~Analyse() = default;

    Analyse(const Analyse&) = delete;
    Analyse& operator=(const Analyse&) = delete;

    /// Whether the scene's tooth measurement of kind exists and is complete (created when absent).
    virtual bool IsMeasured(int kind) const;
    /// The value of the tooth measurement of kind; 0 without one.
    virtual float GetWidth(int kind) const;
    /// The distance of the two world points of a point-to-point tooth measurement with z ignored;
    /// 0 for another class or a point that cannot be given.
    virtual float GetWidth2D(int kind) const;
    /// The display name of the analysis.
    virtual std::wstring GetName() const = 0;
    /// Whether the analysis reads (and the analysis tab shows) tooth measurements of kind.
    virtual bool UsesMeasurement(int kind) const = 0;
    /// The tooth-measurement kind whose picking starts when the analysis becomes current.
    virtual int GetStartMeasurement() const = 0;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

protected:
    /// The display name name translated in the context "QLabel".
    static std::wstring Translated(const char* name);
    /// Whether every kind of kinds (in that order) is measured.
    template <std::size_t N>
    bool AreMeasured(const int (&kinds)[N]) const
    {
        for (int kind : kinds)
            if (!IsMeasured(kind))
                return false;
        return true;
    }
    /// The sum of the widths of kinds, added as 32-bit floats in the given order.
    template <std::size_t N>
    float SumOfWidths(const int (&kinds)[N]) const
    {
        float sum = 0.0f;
        for (int kind : kinds)
            sum += GetWidth(kind);
        return sum;
    }

private:
    Geometry::Geometry* m_Owner;
};

/// The first analysis of class Kind in analyses (the scene's sequence), or null.
template <class Kind, class Sequence>
Kind* FindAnalyse(const Sequence& analyses)
{
    for (Analyse* analyse : analyses)
        if (auto* found = dynamic_cast<Kind*>(analyse))
            return found;
    return nullptr;
}

} // namespace Tovo::Measurements
