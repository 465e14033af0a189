#pragma once
// A short dated note with a title and a colour, anchored at a point of a view and drawn there as a
// filled label box.

#include "tovo/math/Color.h"
#include "tovo/math/Point.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Notes {

/// A region note. A scene keeps its notes under the one-byte key of the marked region they belong
/// to; a picture keeps copies of its notes in a list (those have no owner).
class RegionNote {
public:
    /// Longest label line shown whole; longer lines are cut and get "...".
    static constexpr int LabelLineLength = 105;
    /// Wrapping width of GetWrappedText.
    static constexpr int WrapLength = 100;
    /// Pixel height of one label line.
    static constexpr int LineHeight = 15;

    /// A note of the owning scene (may be null): dated now, at (0, 0, 0), white, no texts,
    /// box 0 x 0, invisible.
    explicit RegionNote(Geometry::Geometry* owner);
    virtual ~RegionNote() = default;
    RegionNote(const RegionNote&) = default;
    RegionNote& operator=(const RegionNote&) = default;

    /// The owning scene (null for a picture's note).
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// The note's text.
    const std::wstring& GetText() const { return m_Text; }
    /// The note's title.
    const std::wstring& GetTitle() const { return m_Title; }
    /// The anchor: x and y in the view's normalised coordinates, z stored only.
    const Math::Point& GetPosition() const { return m_Position; }
    /// The colour.
    const Math::Color& GetColor() const { return m_Color; }
    /// Whether the note is drawn and hit-testable.
    bool IsVisible() const { return m_Visible; }
    /// Date as year, month, day.
    void GetDate(int& year, int& month, int& day) const;
    /// Time of day as hour, minute, second.
    void GetTime(int& hour, int& minute, int& second) const;
    /// Laid-out label width in pixels (0 until laid out).
    int GetBoxWidth() const { return m_BoxWidth; }
    /// Laid-out label height in pixels (0 until laid out).
    int GetBoxHeight() const { return m_BoxHeight; }
    /// The key of the note in its scene's map, as GetRegionNotes filled it in.
    std::uint8_t GetRegionKey() const { return m_RegionKey; }
    /// The index of the note's scene, as GetRegionNotes filled it in.
    int GetSceneIndex() const { return m_SceneIndex; }

    /// Sets the title and lays out; no undo record, no notification.
    void SetTitle(const std::wstring& title);
    /// When the text or the date differs: records (when asked), sets both and the time of day to
    /// now, lays out and notifies the owner. Lays out in every case.
    void SetTextAndDate(const std::wstring& text, int year, int month, int day, bool record);
    /// As SetTextAndDate, also taking all four channels of the colour in the same step.
    void SetTextDateAndColor(const std::wstring& text, int year, int month, int day, const Math::Color& color,
                             bool record);
    /// When the colour differs in red, green or blue: records, takes all four channels, notifies.
    void SetColor(const Math::Color& color, bool record);
    /// Records (when asked), sets the anchor with x raised to -1 when below it, notifies.
    void SetPosition(const Math::Point& position, bool record);
    /// When the flag changes: records, sets, notifies.
    void SetVisible(bool visible, bool record);

    /// Stored values as a file holds them: no undo record, no notification, no layout.
    void SetStoredDate(int year, int month, int day);
    /// Stored time of day, as SetStoredDate.
    void SetStoredTime(int hour, int minute, int second);
    /// Stored text, as SetStoredDate.
    void SetStoredText(const std::wstring& text) { m_Text = text; }
    /// Stored colour (all four channels), as SetStoredDate.
    void SetStoredColor(const Math::Color& color) { m_Color = color; }
    /// Stored anchor, as SetStoredDate.
    void SetStoredPosition(const Math::Point& position) { m_Position = position; }
    /// Stored visible flag, as SetStoredDate.
    void SetStoredVisible(bool visible) { m_Visible = visible; }
    /// The key and scene index GetRegionNotes records.
    void SetListPlace(std::uint8_t key, int sceneIndex);

    /// Title, a line feed and the text, with a line feed inserted wherever a line reaches 100
    /// characters (after the last space seen, else after that character).
    std::wstring GetWrappedText() const;
    /// The label lines: the wrapped text split at line feeds without empty pieces, each cut to
    /// its first 105 characters with "..." appended when it has 105 or more.
    std::vector<std::wstring> GetLabelLines() const;
    /// Recomputes the box: widest label line (the owner's text width) by 15 pixels per line; 0 x 0
    /// without owner.
    void UpdateLayout();
    /// Draws the label box and its lines with OpenGL in the owner's 2D pixel projection.
    void Draw(int viewportWidth, int viewportHeight);
    /// Whether the normalised point (x, y) lies on the label of a visible note with a text.
    bool HitTest(float x, float y, int viewportWidth, int viewportHeight);

private:
    // Undo step of the note's current contents, as one step of its own.
    void Record();
    // InvalidateObjectsRenderData, StateModified, UpdateGeometry, UpdateState of the owner.
    void NotifyOwner(bool renderData);
    // Lays out when the box is still empty.
    void EnsureLayout();
    // The anchor in pixels of a viewport.
    void AnchorPixels(int viewportWidth, int viewportHeight, int& ax, int& ay) const;

    int m_Year = 0, m_Month = 0, m_Day = 0;
    int m_Hour = 0, m_Minute = 0, m_Second = 0;
    Math::Point m_Position;
    Math::Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::wstring m_Text;
    std::wstring m_Title;
    int m_BoxWidth = 0;
    int m_BoxHeight = 0;
    bool m_Visible = false;
    Geometry::Geometry* m_Owner = nullptr;
    std::uint8_t m_RegionKey = 0;
    int m_SceneIndex = 0;
};

/// The notes of a study for the notes tab, pointers into the scenes' maps (owning nothing): the
/// first scene's with firstSceneOnly, else every scene's (scene index set) unless
/// activeSceneOnly, else the active scene's; each scene's in ascending key order, key set.
std::vector<RegionNote*> GetRegionNotes(const Studies::Study* study, bool activeSceneOnly, bool firstSceneOnly);

} // namespace Tovo::Notes
