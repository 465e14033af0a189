// The measurement programs of a scene: editing with undo, program picking and the XML files.

#include "tovo/measurements/MacroProgramList.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/measurements/HistoryCommandMacro.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/MacroProgram.h"
#include "tovo/measurements/MacroProgramItem.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/studies/StudySaveFile.h"
#include "tovo/utils/Log.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QLocale>

#include <initializer_list>
#include <memory>
#include <new>

namespace Tovo::Measurements {

namespace {

using History::Measurements::HistoryCommandMacro;

bool IsValid(int index, std::size_t size)
{
    // A negative index turns into a huge unsigned value, so one comparison rejects both ends: -1
    // becomes 4294967295 and fails for a list of any realistic size. In an empty list no index is
    // valid, not even 0.
    return static_cast<std::size_t>(static_cast<unsigned>(index)) < size;
}

void Add(History::HistorySet* set, HistoryCommandMacro* command)
{
    // Callers pass the result of a nothrow new directly, so a command that could not be allocated
    // arrives here as null and is left out of the set.
    if (set && command)
        set->AddCommand(command);
}

// A view number as the files hold it: fixed, three decimals, "." as separator.
QString ViewNumber(float value)
{
    return QLocale::c().toString(static_cast<double>(value), 'f', 3);
}

// A view number of a file; files written under a "," number format are read as well; 0 when
// the text is no number.
float ReadViewNumber(const QString& text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    if (ok)
        return value;
    // The replacement works on a copy because it edits the string in place. "1,250" fails the
    // first conversion, becomes "1.250" and reads as 1.25.
    const float comma = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toFloat(&ok);
    return ok ? comma : 0.0f;
}

// A number of the older file, in thousandths.
float Thousandths(const QDomElement& element, const QString& name)
{
    // An attribute of "1250" gives 1.25. Text that is no whole number converts to 0, so callers
    // test for the attribute's presence beforehand.
    return static_cast<float>(element.attribute(name).toInt() * 0.001);
}

bool HasAll(const QDomElement& element, std::initializer_list<const char*> names)
{
    // A missing attribute reads as an empty string, the same as one that is present but empty;
    // this test tells them apart. An empty value passes.
    for (const char* name : names)
        if (!element.hasAttribute(QLatin1String(name)))
            return false;
    return true;
}

} // namespace

MacroProgramList::~MacroProgramList()
{
    // Deletes just the programs still listed, and each takes its steps and their measurements with
    // it. A program taken out by RemoveCurrentProgram is no longer reached from here.
    for (MacroProgram* program : m_Programs)
        delete program;
}

// ---- queries -----------------------------------------------------------------------------------

MacroProgram* MacroProgramList::GetCurrentProgram() const
{
    // The stored index may point at nothing: an empty list keeps index 0, which fails the check
    // and gives null. The other methods rely on this instead of testing the index themselves.
    return IsValid(m_CurrentProgram, m_Programs.size()) ? m_Programs[static_cast<std::size_t>(m_CurrentProgram)]
                                                         : nullptr;
}

MacroProgramItem* MacroProgramList::GetCurrentItem() const
{
    MacroProgram* program = GetCurrentProgram();
    // A program without steps has m_CurrentItem at 0, or at -1 after an import; both are out of
    // range and yield null.
    if (!program || !IsValid(m_CurrentItem, program->GetItems().size()))
        return nullptr;
    return program->GetItems()[static_cast<std::size_t>(m_CurrentItem)];
}

Measurement* MacroProgramList::GetCurrentItemMeasurement() const
{
    MacroProgramItem* item = GetCurrentItem();
    return item ? item->GetMeasurement() : nullptr;
}

int MacroProgramList::GetCurrentItemType() const
{
    // Without a current step the measurement is null and the answer is PointToPoint, so this value
    // alone does not prove that a step exists.
    return GetMeasurementType(GetCurrentItemMeasurement());
}

int MacroProgramList::GetMeasurementType(const Measurement* measurement)
{
    // A dynamic_cast of null gives null, so a null measurement falls through all four tests to the
    // final PointToPoint.
    if (dynamic_cast<const PointToPointMeasurement*>(measurement))
        return PointToPoint;
    if (dynamic_cast<const AngleMeasurement*>(measurement))
        return Angle;
    if (dynamic_cast<const OverbiteMeasurement*>(measurement))
        return Overbite;
    if (dynamic_cast<const OverjetMeasurement*>(measurement))
        return Overjet;
    return PointToPoint;
}

Measurement* MacroProgramList::CreateMeasurement(const std::wstring& name, int type) const
{
    // The caller owns the result and must handle null when memory runs out. A type number that
    // matches no case, as an imported file may hold, becomes a point to point measurement.
    switch (type) {
    case Angle:
        return new (std::nothrow) AngleMeasurement(m_Owner, name);
    case Overjet:
        return new (std::nothrow) OverjetMeasurement(m_Owner, name);
    case Overbite:
        return new (std::nothrow) OverbiteMeasurement(m_Owner, name);
    default:
        return new (std::nothrow) PointToPointMeasurement(m_Owner, name, 1);
    }
}

// ---- scene -------------------------------------------------------------------------------------

void MacroProgramList::Notify(bool changed) const
{
    if (!m_Owner)
        return;
    // Selecting a program or step passes false: the display is refreshed, but the scene is not
    // reported as modified.
    if (changed)
        m_Owner->StateModified();
    m_Owner->UpdateState();
    m_Owner->UpdateGeometry();
}

void MacroProgramList::TakeView(MacroProgramItem& item) const
{
    if (!m_Owner)
        return;
    // Overwrites the step's view without recording it. A caller changing a step that is already
    // listed has to build its history command first, as StoreViewInCurrentItem does.
    MacroProgramView& view = item.GetView();
    m_Owner->GetViewCamera(&view.translation, &view.rotation, &view.scale);
    view.maxillaShown = m_Owner->IsMaxillaVisible();
    view.mandibleShown = m_Owner->IsMandibleVisible();
}

void MacroProgramList::RestoreView(const MacroProgramItem& item, History::HistorySet* set)
{
    if (!m_Owner)
        return;
    const MacroProgramView& view = item.GetView();
    // Camera, jaws and picking mode all receive the caller's set, so one undo takes them back
    // together. The caller still has to push that set.
    m_Owner->SetViewCamera(view.translation, view.rotation, view.scale, set);
    m_Owner->SetViewJaws(view.maxillaShown, view.mandibleShown, set);
    m_Owner->SetMacroPicking(set);
}

// ---- programs ----------------------------------------------------------------------------------

void MacroProgramList::AppendProgram(const std::wstring& name)
{
    auto* program = new (std::nothrow) MacroProgram(this, name);
    // Both objects are allocated before anything changes, so a failure leaves the list as it was.
    // The set is null when either allocation fails, and deleting a null program does nothing.
    auto* set = program ? new (std::nothrow) History::HistorySet : nullptr;
    if (!set) {
        delete program;
        return;
    }
    // Built while both current indices still hold their old values; moved below the assignments,
    // it would see the new selection.
    Add(set, new (std::nothrow) HistoryCommandMacro(set, this));
    // The size before the push_back is the position the program is about to take: with two
    // programs listed it is 2, which also becomes the current index below.
    Add(set, new (std::nothrow) HistoryCommandMacro(set, HistoryCommandMacro::ProgramAdded, this, program,
                                                    static_cast<int>(m_Programs.size())));
    History::HistoryManager::GetInstance()->PushSet(set);
    m_Programs.push_back(program);
    m_CurrentProgram = static_cast<int>(m_Programs.size()) - 1;
    // The new program has no steps yet, so GetCurrentItem gives null until AppendItem adds one.
    m_CurrentItem = 0;
    Notify(true);
}

void MacroProgramList::RemoveCurrentProgram()
{
    MacroProgram* program = GetCurrentProgram();
    // Having no current program and having no memory for the set both end in a null set, so the
    // single test below covers them.
    auto* set = program ? new (std::nothrow) History::HistorySet : nullptr;
    if (!set)
        return;
    Add(set, new (std::nothrow) HistoryCommandMacro(set, this));
    // The command gets the program and its position. The program is only unlisted below, not
    // deleted, because undo needs the same object again.
    Add(set, new (std::nothrow) HistoryCommandMacro(set, HistoryCommandMacro::ProgramRemoved, this, program,
                                                    m_CurrentProgram));
    History::HistoryManager::GetInstance()->PushSet(set);
    // The erase has to come before the reset, since m_CurrentProgram still names the program to
    // take out.
    m_Programs.erase(m_Programs.begin() + m_CurrentProgram);
    // The selection goes to the first remaining program, not to a neighbour of the removed one. If
    // none remains, index 0 is simply invalid.
    m_CurrentProgram = 0;
    m_CurrentItem = 0;
    Notify(true);
}

void MacroProgramList::RenameCurrentProgram(const std::wstring& name)
{
    MacroProgram* program = GetCurrentProgram();
    auto* set = program ? new (std::nothrow) History::HistorySet : nullptr;
    if (!set)
        return;
    // Must be built before SetName, while the program still has its old name. The names are not
    // compared, so renaming to the same name also makes an undo step.
    Add(set, new (std::nothrow) HistoryCommandMacro(set, HistoryCommandMacro::ProgramName, this, program, -1));
    History::HistoryManager::GetInstance()->PushSet(set);
    program->SetName(name);
    Notify(true);
}

void MacroProgramList::SelectProgram(int index)
{
    if (!IsValid(index, m_Programs.size()))
        return;
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set)
        return;
    // Comes before the index assignments for the same reason as in AppendProgram: the command is
    // to be made with the old selection in place.
    Add(set, new (std::nothrow) HistoryCommandMacro(set, this));
    m_CurrentProgram = index;
    m_CurrentItem = 0;
    const MacroProgram* program = m_Programs[static_cast<std::size_t>(index)];
    // The first step's view is shown at once, within the same undo step. A program without steps
    // leaves the camera and jaws as they are.
    if (!program->GetItems().empty())
        RestoreView(*program->GetItems().front(), set);
    History::HistoryManager::GetInstance()->PushSet(set);
    Notify(false);
}

// ---- steps -------------------------------------------------------------------------------------

void MacroProgramList::AppendItem(const std::wstring& name, int type)
{
    MacroProgram* program = GetCurrentProgram();
    if (!program)
        return;
    // A chain of allocations: each is tried only if the one before succeeded, so a null set at the
    // end stands for a failure at any stage.
    Measurement* measurement = CreateMeasurement(name, type);
    auto* item = measurement ? new (std::nothrow) MacroProgramItem(program, measurement) : nullptr;
    auto* set = item ? new (std::nothrow) History::HistorySet : nullptr;
    if (!set) {
        // The step owns its measurement once made.
        if (item)
            delete item;
        else
            delete measurement;
        return;
    }
    // A new step starts with the view now on screen. No record of the view is needed, because the
    // step itself is still unlisted.
    TakeView(*item);
    if (m_Owner)
        m_Owner->SetMacroPicking(set);
    Add(set, new (std::nothrow) HistoryCommandMacro(set, this));
    // The size before the push_back is the step's future position, so this line has to stay above
    // it.
    Add(set, new (std::nothrow) HistoryCommandMacro(set, HistoryCommandMacro::ItemAdded, this, program, item,
                                                    static_cast<int>(program->GetItems().size())));
    History::HistoryManager::GetInstance()->PushSet(set);
    program->GetItems().push_back(item);
    m_CurrentItem = static_cast<int>(program->GetItems().size()) - 1;
    Notify(true);
}

void MacroProgramList::RemoveCurrentItem()
{
    MacroProgram* program = GetCurrentProgram();
    MacroProgramItem* item = GetCurrentItem();
    // GetCurrentItem is null without a current program, so a non-null item also proves that
    // program is valid here.
    auto* set = item ? new (std::nothrow) History::HistorySet : nullptr;
    if (!set)
        return;
    Add(set, new (std::nothrow) HistoryCommandMacro(set, this));
    Add(set, new (std::nothrow) HistoryCommandMacro(set, HistoryCommandMacro::ItemRemoved, this, program, item,
                                                    m_CurrentItem));
    History::HistoryManager::GetInstance()->PushSet(set);
    // The step leaves the list but is not deleted, as its command refers to it. The index is reset
    // only after the erase has used it.
    program->GetItems().erase(program->GetItems().begin() + m_CurrentItem);
    // Step 0 becomes current, but its view is not restored; the camera stays where it was, unlike
    // in SelectItem.
    m_CurrentItem = 0;
    Notify(true);
}

void MacroProgramList::SelectItem(int index)
{
    MacroProgram* program = GetCurrentProgram();
    if (!program || !IsValid(index, program->GetItems().size()))
        return;
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set)
        return;
    // The view goes into the set ahead of the selection command, and m_CurrentItem changes only
    // after both, so that command is built with the old index.
    RestoreView(*program->GetItems()[static_cast<std::size_t>(index)], set);
    Add(set, new (std::nothrow) HistoryCommandMacro(set, this));
    History::HistoryManager::GetInstance()->PushSet(set);
    m_CurrentItem = index;
    Notify(false);
}

void MacroProgramList::ChangeCurrentItem(const std::wstring& name, int type)
{
    // The same type only needs a new name, and the picked points stay. The inner null test is
    // needed because GetCurrentItemType also answers PointToPoint when there is no step.
    if (GetCurrentItemType() == type) {
        if (Measurement* measurement = GetCurrentItemMeasurement())
            measurement->SetName(name);
        return;
    }
    MacroProgramItem* item = GetCurrentItem();
    if (!item)
        return;
    // The unique_ptr frees the new measurement if the set cannot be allocated; release() below
    // passes it to the step once nothing more can fail.
    std::unique_ptr<Measurement> measurement(CreateMeasurement(name, type));
    auto* set = measurement ? new (std::nothrow) History::HistorySet : nullptr;
    if (!set)
        return;
    // The flag is true for a change of the measurement and false for a change of the view, as in
    // StoreViewInCurrentItem. The command must see the slot before it is overwritten.
    Add(set, new (std::nothrow) HistoryCommandMacro(set, this, item, true));
    History::HistoryManager::GetInstance()->PushSet(set);
    // The old measurement is not deleted here, since undo puts it back into the slot. The new one
    // starts fresh: points picked for the old type are not carried over.
    item->MeasurementSlot() = measurement.release();
    Notify(true);
}

void MacroProgramList::StoreViewInCurrentItem()
{
    MacroProgramItem* item = GetCurrentItem();
    auto* set = item ? new (std::nothrow) History::HistorySet : nullptr;
    if (!set)
        return;
    // Built before TakeView overwrites the view that undo has to bring back.
    Add(set, new (std::nothrow) HistoryCommandMacro(set, this, item, false));
    History::HistoryManager::GetInstance()->PushSet(set);
    TakeView(*item);
    Notify(true);
}

// ---- picking and drawing -----------------------------------------------------------------------

bool MacroProgramList::AppendPointToCurrentItem(const Math::GeometryObjectPoint& point)
{
    Measurement* measurement = GetCurrentItemMeasurement();
    // False without a current step; otherwise the measurement decides whether it takes the point.
    return measurement && measurement->AppendPoint(point);
}

int MacroProgramList::PickCurrentItemPoint(float x, float y, const Math::Matrix& view, bool record)
{
    Measurement* measurement = GetCurrentItemMeasurement();
    // -1 stands both for no point near the position and for no current step.
    return measurement ? measurement->PickPoint(x, y, view, record) : -1;
}

void MacroProgramList::SetCurrentItemPoint(int index, const Math::GeometryObjectPoint& point)
{
    if (Measurement* measurement = GetCurrentItemMeasurement())
        measurement->SetPoint(index, point);
}

void MacroProgramList::ClearCurrentItemPoints()
{
    if (Measurement* measurement = GetCurrentItemMeasurement())
        measurement->ClearPoints();
}

void MacroProgramList::DrawCurrentProgram() const
{
    const MacroProgram* program = GetCurrentProgram();
    if (!program)
        return;
    const auto& items = program->GetItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (Measurement* measurement = items[i]->GetMeasurement())
            measurement->Draw(static_cast<int>(i) == m_CurrentItem);
}

// ---- files -------------------------------------------------------------------------------------

bool MacroProgramList::ExportCurrentProgram(const std::wstring& path) const
{
    // Checked before the path is touched, so a call without a current program leaves an existing
    // file alone.
    const MacroProgram* program = GetCurrentProgram();
    if (!program)
        return false;
    // The clock is read once, so that Time and Date belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Macro"));
    root.setAttribute(QStringLiteral("Time"), now.time().toString(QStringLiteral("hh:mm:ss")));
    root.setAttribute(QStringLiteral("Date"), now.date().toString(QStringLiteral("yyyy.MM.dd")));
    root.setAttribute(QStringLiteral("Application"), QStringLiteral("Tovo"));
    document.appendChild(root);
    QDomElement element = document.createElement(QStringLiteral("MacroProgram"));
    element.setAttribute(QStringLiteral("Name"), QString::fromStdWString(program->GetName()));
    root.appendChild(element);
    for (const MacroProgramItem* item : program->GetItems()) {
        const MacroProgramView& view = item->GetView();
        QDomElement step = document.createElement(QStringLiteral("MacroProgramItem"));
        // A step without a measurement still gets an empty Name, because Import skips steps that
        // lack the attribute. The picked points are not written; a file carries the plan of a
        // program, not its results.
        step.setAttribute(QStringLiteral("Name"),
                          item->GetMeasurement() ? QString::fromStdWString(item->GetMeasurement()->GetName()) : QString());
        // Three decimals are kept, so a scale of 1.23456 is written as 1.235 and a view read back
        // may differ slightly.
        step.setAttribute(QStringLiteral("Scale"), ViewNumber(view.scale));
        step.setAttribute(QStringLiteral("RotateX"), ViewNumber(view.rotation.x));
        step.setAttribute(QStringLiteral("RotateY"), ViewNumber(view.rotation.y));
        step.setAttribute(QStringLiteral("RotateZ"), ViewNumber(view.rotation.z));
        step.setAttribute(QStringLiteral("TranslationX"), ViewNumber(view.translation.x));
        step.setAttribute(QStringLiteral("TranslationY"), ViewNumber(view.translation.y));
        step.setAttribute(QStringLiteral("TranslationZ"), ViewNumber(view.translation.z));
        step.setAttribute(QStringLiteral("Maxilla"), view.maxillaShown ? QStringLiteral("Y") : QStringLiteral("N"));
        step.setAttribute(QStringLiteral("Mandible"), view.mandibleShown ? QStringLiteral("Y") : QStringLiteral("N"));
        // The number comes from the measurement's class and is what CreateMeasurement switches on
        // during import, so changing these type values would change the meaning of existing files.
        step.setAttribute(QStringLiteral("Type"), QString::number(GetMeasurementType(item->GetMeasurement())));
        element.appendChild(step);
    }
    // Written beside the target and moved over it once complete: a failed export leaves the old file.
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + document.toString(1).toUtf8();
    Studies::StudySaveFile file(path);
    if (!file.Open()) {
        Utils::WriteLog("MacroProgramList::ExportCurrentProgram can not open '%ls' for writing", path.c_str());
        return false;
    }
    file.Stream().write(text.constData(), text.size());
    // Success is reported only after the commit, when the new file has taken the target's place.
    if (!file.Commit()) {
        Utils::WriteLog("MacroProgramList::ExportCurrentProgram write error '%ls'", path.c_str());
        return false;
    }
    return true;
}

void MacroProgramList::Import(const std::wstring& path)
{
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set)
        return;
    // Made before any program is appended, while the old selection is still in place; all programs
    // of the file then share this one undo step.
    Add(set, new (std::nothrow) HistoryCommandMacro(set, this));
    // Appends a program read from the file as a part of the import's undo step.
    const auto appendProgram = [this, set](MacroProgram* program) {
        // The position grows with each call: with two programs listed, a file of three takes
        // positions 2, 3 and 4, and the last one ends up current.
        Add(set, new (std::nothrow) HistoryCommandMacro(set, HistoryCommandMacro::ProgramAdded, this, program,
                                                        static_cast<int>(m_Programs.size())));
        m_Programs.push_back(program);
        m_CurrentProgram = static_cast<int>(m_Programs.size()) - 1;
        // Selects the program's last step, unlike SelectProgram, which takes the first. A program
        // without steps gives -1, which IsValid rejects.
        m_CurrentItem = static_cast<int>(program->GetItems().size()) - 1;
    };
    const auto appendItem = [](MacroProgram* program, Measurement* measurement) -> MacroProgramItem* {
        auto* item = measurement ? new (std::nothrow) MacroProgramItem(program, measurement) : nullptr;
        if (!item) {
            delete measurement;
            return nullptr;
        }
        // No command of its own is needed: the program is not listed yet, and its ProgramAdded
        // command covers it with all its steps.
        program->GetItems().push_back(item);
        return item;
    };

    QFile file(QString::fromStdWString(path));
    QDomDocument document;
    // A file that cannot be opened or parsed adds no programs.
    if (file.open(QIODevice::ReadOnly) && document.setContent(&file)) {
        const QDomElement root = document.documentElement();
        const bool current = root.tagName() == QLatin1String("Macro");
        const bool older = root.tagName() == QLatin1String("MeasurementsPrograms");
        // The root test is part of the loop condition, so a document with any other root element
        // is passed over without reading its children.
        for (QDomElement element = root.firstChildElement(); (current || older) && !element.isNull();
             element = element.nextSiblingElement()) {
            if (element.tagName() != QLatin1String(current ? "MacroProgram" : "Program") ||
                !element.hasAttribute(QStringLiteral("Name")))
                continue;
            // Filled completely before appendProgram lists it, because appendProgram takes the
            // current step from the number of steps.
            auto* program = new (std::nothrow) MacroProgram(this, element.attribute(QStringLiteral("Name")).toStdWString());
            if (!program)
                continue;
            for (QDomElement step = element.firstChildElement(); !step.isNull(); step = step.nextSiblingElement()) {
                // The current format keeps everything in attributes of the step and skips a step
                // that lacks any of them; the older one spreads the view over child elements.
                if (current) {
                    if (step.tagName() != QLatin1String("MacroProgramItem") ||
                        !HasAll(step, {"Mandible", "Maxilla", "RotateX", "RotateY", "RotateZ", "TranslationX",
                                       "TranslationY", "TranslationZ", "Scale", "Type", "Name"}))
                        continue;
                    const std::wstring name = step.attribute(QStringLiteral("Name")).toStdWString();
                    // A Type that is no number converts to 0, and an unknown number falls back to
                    // point to point inside CreateMeasurement.
                    MacroProgramItem* item =
                        appendItem(program, CreateMeasurement(name, step.attribute(QStringLiteral("Type")).toInt()));
                    if (!item)
                        continue;
                    MacroProgramView& view = item->GetView();
                    view.scale = ReadViewNumber(step.attribute(QStringLiteral("Scale")));
                    view.rotation = Math::Point(ReadViewNumber(step.attribute(QStringLiteral("RotateX"))),
                                                ReadViewNumber(step.attribute(QStringLiteral("RotateY"))),
                                                ReadViewNumber(step.attribute(QStringLiteral("RotateZ"))));
                    view.translation = Math::Point(ReadViewNumber(step.attribute(QStringLiteral("TranslationX"))),
                                                   ReadViewNumber(step.attribute(QStringLiteral("TranslationY"))),
                                                   ReadViewNumber(step.attribute(QStringLiteral("TranslationZ"))));
                    // Only an exact "Y" shows the jaw; any other text hides it. The older format
                    // below uses "true" instead.
                    view.maxillaShown = step.attribute(QStringLiteral("Maxilla")) == QLatin1String("Y");
                    view.mandibleShown = step.attribute(QStringLiteral("Mandible")) == QLatin1String("Y");
                    continue;
                }
                if (step.tagName() != QLatin1String("Item"))
                    continue;
                // Items of the older format are always taken as point to point, as no type is read
                // from them.
                MacroProgramItem* item =
                    appendItem(program, CreateMeasurement(step.attribute(QStringLiteral("Name")).toStdWString(), PointToPoint));
                if (!item)
                    continue;
                MacroProgramView& view = item->GetView();
                view.maxillaShown = step.attribute(QStringLiteral("Maxilla")) == QLatin1String("true");
                view.mandibleShown = step.attribute(QStringLiteral("Mandible")) == QLatin1String("true");
                // The parts may come in any order, and an absent one leaves the neutral value the
                // view was created with.
                for (QDomElement part = step.firstChildElement(); !part.isNull(); part = part.nextSiblingElement()) {
                    if (part.tagName() == QLatin1String("RMatrix")) {
                        Math::Matrix matrix;
                        bool complete = true;
                        for (int k = 0; k < 16 && complete; ++k) {
                            // Two digits padded with a zero: k = 7 gives "m07" and k = 15 gives
                            // "m15".
                            const QString name = QStringLiteral("m%1").arg(k, 2, 10, QLatin1Char('0'));
                            // The first missing element ends the loop, and the incomplete matrix
                            // is then dropped without touching the rotation.
                            complete = part.hasAttribute(name);
                            matrix.m[k] = complete ? Thousandths(part, name) : 0.0;
                        }
                        if (!complete)
                            continue;
                        // The turn has to go into the matrix before the angles are taken from it,
                        // since the view stores only the angles.
                        matrix.RotateZ(-90.0f);
                        view.rotation = matrix.GetRotationAngles();
                    } else if (part.tagName() == QLatin1String("Translate") && HasAll(part, {"X", "Y", "Z"})) {
                        view.translation = Math::Point(Thousandths(part, QStringLiteral("X")),
                                                       Thousandths(part, QStringLiteral("Y")),
                                                       Thousandths(part, QStringLiteral("Z")));
                    } else if (part.tagName() == QLatin1String("Scale") && part.hasAttribute(QStringLiteral("X"))) {
                        // A single zoom is kept, so X alone sets it; "1500" gives 1.5.
                        view.scale = Thousandths(part, QStringLiteral("X"));
                    }
                }
            }
            // A named program is listed even if none of its steps could be read.
            appendProgram(program);
        }
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    // Called once for the whole import. The camera is not moved to the step that is now current.
    Notify(true);
}

} // namespace Tovo::Measurements
