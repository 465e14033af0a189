/*
 * Keeps a note's text, date, colour and place, and draws it as a framed label over the scene. The
 * setters with a record flag save the old contents if asked, change the note and notify the scene.
 * Title and text are wrapped, cut into label lines and measured into a cached box size, which Draw
 * and HitTest share along with the anchor pixels, so that the clickable area matches the drawn
 * box. GetRegionNotes collects the notes of one scene or of the whole study.
 */
#include "tovo/notes/RegionNote.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/notes/HistoryCommandRegionNote.h"
#include "tovo/studies/Study.h"

#include <QDateTime>
#include <QString>

#include <GL/gl.h>

#include <algorithm>

namespace Tovo::Notes {

// A new note is stamped with the local time. The clock is read once, so date and time cannot fall
// on different sides of midnight.
RegionNote::RegionNote(Geometry::Geometry* owner) : m_Owner(owner)
{
    const QDateTime now = QDateTime::currentDateTime();
    SetStoredDate(now.date().year(), now.date().month(), now.date().day());
    SetStoredTime(now.time().hour(), now.time().minute(), now.time().second());
}

void RegionNote::GetDate(int& year, int& month, int& day) const
{
    year = m_Year;
    month = m_Month;
    day = m_Day;
}

void RegionNote::GetTime(int& hour, int& minute, int& second) const
{
    hour = m_Hour;
    minute = m_Minute;
    second = m_Second;
}

void RegionNote::SetStoredDate(int year, int month, int day)
{
    m_Year = year;
    m_Month = month;
    m_Day = day;
}

void RegionNote::SetStoredTime(int hour, int minute, int second)
{
    m_Hour = hour;
    m_Minute = minute;
    m_Second = second;
}

void RegionNote::SetListPlace(std::uint8_t key, int sceneIndex)
{
    m_RegionKey = key;
    m_SceneIndex = sceneIndex;
}

// Call before the first member changes: the command is given *this as the state to go back to.
void RegionNote::Record()
{
    History::HistoryManager::GetInstance()->AddCommand(
        new History::Notes::HistoryCommandRegionNote(nullptr, History::Notes::HistoryCommandRegionNote::Contents,
                                                     m_Owner, this, *this));
}

void RegionNote::NotifyOwner(bool renderData)
{
    if (!m_Owner)
        return;
    if (renderData)
        m_Owner->InvalidateObjectsRenderData(true);
    m_Owner->StateModified();
    m_Owner->UpdateGeometry();
    m_Owner->UpdateState();
}

// Neither recorded nor announced; only the box is measured again, because the title is part of the
// label.
void RegionNote::SetTitle(const std::wstring& title)
{
    m_Title = title;
    UpdateLayout();
}

void RegionNote::SetTextAndDate(const std::wstring& text, int year, int month, int day, bool record)
{
    SetTextDateAndColor(text, year, month, day, m_Color, record);
}

void RegionNote::SetTextDateAndColor(const std::wstring& text, int year, int month, int day,
                                     const Math::Color& color, bool record)
{
    if (text != m_Text || year != m_Year || month != m_Month || day != m_Day) {
        if (record)
            Record();
        m_Text = text;
        m_Color = color;
        SetStoredDate(year, month, day);
        // The date comes from the caller, but the time is that of this edit.
        const QTime now = QTime::currentTime();
        SetStoredTime(now.hour(), now.minute(), now.second());
        UpdateLayout();
        NotifyOwner(true);
    }
    UpdateLayout();
}

void RegionNote::SetColor(const Math::Color& color, bool record)
{
    // Compared through ToRGB, so a new colour with the same RGB value makes no undo step and no
    // notification.
    if (color.ToRGB() != m_Color.ToRGB()) {
        if (record)
            Record();
        m_Color = color;
        NotifyOwner(true);
    }
    UpdateLayout();
}

void RegionNote::SetPosition(const Math::Point& position, bool record)
{
    if (record)
        Record();
    m_Position = position;
    // -1 is the left edge of the view, where AnchorPixels gives pixel 0; the anchor cannot go
    // further left.
    m_Position.x = std::max(m_Position.x, -1.0f);
    NotifyOwner(false);
}

void RegionNote::SetVisible(bool visible, bool record)
{
    if (visible == m_Visible)
        return;
    if (record)
        Record();
    m_Visible = visible;
    NotifyOwner(true);
}

std::wstring RegionNote::GetWrappedText() const
{
    // The title is the first line; when empty it leaves an empty line that GetLabelLines skips.
    std::wstring wrapped = m_Title + L"\n" + m_Text;
    std::size_t count = 0;
    std::size_t lastSpace = 0;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        if (wrapped[i] == L'\n') {
            count = 0;
            lastSpace = 0;
        } else if (wrapped[i] == L' ') {
            lastSpace = i;
        }
        if (++count == static_cast<std::size_t>(WrapLength)) {
            wrapped.insert(lastSpace != 0 ? lastSpace + 1 : i + 1, 1, L'\n');
            count = 0;
        }
    }
    return wrapped;
}

std::vector<std::wstring> RegionNote::GetLabelLines() const
{
    std::vector<std::wstring> lines;
    const std::wstring wrapped = GetWrappedText();
    std::size_t start = 0;
    while (start <= wrapped.size()) {
        // find returns npos at the last line, which min turns into the text's end; start then
        // becomes size + 1 and ends the loop.
        const std::size_t end = std::min(wrapped.find(L'\n', start), wrapped.size());
        std::wstring line = wrapped.substr(start, end - start);
        if (!line.empty()) {
            if (line.size() >= static_cast<std::size_t>(LabelLineLength))
                line = line.substr(0, LabelLineLength) + L"...";
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

void RegionNote::UpdateLayout()
{
    m_BoxWidth = 0;
    m_BoxHeight = 0;
    // Text widths come from the scene, so without one the box stays 0 by 0.
    if (!m_Owner)
        return;
    for (const std::wstring& line : GetLabelLines()) {
        m_BoxWidth = std::max(m_BoxWidth, m_Owner->GetTextWidth(QString::fromStdWString(line)));
        m_BoxHeight += LineHeight;
    }
}

// A size of 0 stands for not measured yet, so a measurement that gives 0 is repeated at the next
// call.
void RegionNote::EnsureLayout()
{
    if (m_BoxWidth == 0 || m_BoxHeight == 0)
        UpdateLayout();
}

void RegionNote::AnchorPixels(int viewportWidth, int viewportHeight, int& ax, int& ay) const
{
    const int hw = viewportWidth / 2;
    const int hh = viewportHeight / 2;
    // Maps -1..1 to pixels: in an 800 by 600 view (0.5, -0.5) gives 0.5 * 400 + 400 = 600 and -0.5
    // * 300 + 300 = 150.
    ax = static_cast<int>(m_Position.x * static_cast<float>(hw) + static_cast<float>(hw));
    ay = static_cast<int>(m_Position.y * static_cast<float>(hh) + static_cast<float>(hh));
}

void RegionNote::Draw(int viewportWidth, int viewportHeight)
{
    if (!m_Visible)
        return;
    EnsureLayout();
    if (m_Text.empty())
        return;
    int ax = 0, ay = 0;
    AnchorPixels(viewportWidth, viewportHeight, ax, ay);
    const float left = static_cast<float>(ax - 10), right = static_cast<float>(ax + m_BoxWidth + 10);
    const float bottom = static_cast<float>(ay - 20), top = static_cast<float>(ay + m_BoxHeight);
    const auto dark = [this] { glColor4f(m_Color.r * 0.3f, m_Color.g * 0.3f, m_Color.b * 0.3f, 0.3f); };
    const auto light = [this] { glColor4f(m_Color.r * 0.9f, m_Color.g * 0.9f, m_Color.b * 0.9f, 0.9f); };
    // Two triangles share the diagonal from lower left to upper right. glColor4f holds until the
    // next call, so both lower corners are dark and both upper ones light, which gives a vertical
    // gradient.
    glBegin(GL_TRIANGLES);
    dark();
    glVertex2f(left, bottom);
    light();
    glVertex2f(right, top);
    glVertex2f(left, top);
    glVertex2f(right, top);
    dark();
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glVertex2f(left, top);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glEnd();
    if (!m_Owner)
        return;
    // Pixel y grows upwards here, so the first line starts near the top and the next ones step
    // down.
    int y = ay + m_BoxHeight - 20;
    for (const std::wstring& line : GetLabelLines()) {
        m_Owner->DrawText(ax, y, QString::fromStdWString(line), 0xFFFFFF);
        y -= LineHeight;
    }
}

bool RegionNote::HitTest(float x, float y, int viewportWidth, int viewportHeight)
{
    if (!m_Visible || m_Text.empty())
        return false;
    EnsureLayout();
    int ax = 0, ay = 0;
    AnchorPixels(viewportWidth, viewportHeight, ax, ay);
    const int hw = viewportWidth / 2;
    const int hh = viewportHeight / 2;
    // Truncated just as AnchorPixels does. With ax 600 and a box width of 100, px hits from 590 to
    // 710, both included.
    const int px = static_cast<int>(x * static_cast<float>(hw) + static_cast<float>(hw));
    const int py = static_cast<int>(y * static_cast<float>(hh) + static_cast<float>(hh));
    return ax - 10 <= px && px <= ax + m_BoxWidth + 10 && ay - 20 <= py && py <= ay + m_BoxHeight;
}

std::vector<RegionNote*> GetRegionNotes(const Studies::Study* study, bool activeSceneOnly, bool firstSceneOnly)
{
    std::vector<RegionNote*> notes;
    if (!study)
        return notes;
    const auto gather = [&notes](Geometry::Geometry* scene, int sceneIndex, bool withIndex) {
        if (!scene)
            return;
        for (auto& [key, note] : scene->GetRegionNotes()) {
            if (!note)
                continue;
            // Notes gathered from a single scene keep their scene index; only their key is
            // refreshed.
            note->SetListPlace(key, withIndex ? sceneIndex : note->GetSceneIndex());
            notes.push_back(note);
        }
    };
    // firstSceneOnly wins over activeSceneOnly when both are set.
    if (firstSceneOnly) {
        gather(study->GetGeometryCount() ? study->GetGeometry(0) : nullptr, 0, false);
    } else if (!activeSceneOnly) {
        for (std::uint32_t i = 0; i < study->GetGeometryCount(); ++i)
            gather(study->GetGeometry(static_cast<int>(i)), static_cast<int>(i), true);
    } else {
        gather(study->GetActiveGeometry(), 0, false);
    }
    return notes;
}

} // namespace Tovo::Notes
