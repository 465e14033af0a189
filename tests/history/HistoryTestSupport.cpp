/*
 * Writes each call on a recording command or observer into the trace its maker passed in, and
 * turns that trace into short strings for comparison. The trace is borrowed through a raw pointer,
 * so it has to outlive the doubles, even their destructors. The fixture empties the process-wide
 * manager and notifier around each test, so nothing left from one test shows up in the next.
 */
#include "HistoryTestSupport.h"

#include <utility>

namespace Tovo::History::Test {

std::string Names(const Trace& trace, const std::string& verb)
{
    // The trailing space keeps a verb from matching a longer word that starts the same way.
    const std::string prefix = verb + " ";
    std::string names;
    for (const std::string& entry : trace)
        if (entry.compare(0, prefix.size(), prefix) == 0)
            names += entry.substr(prefix.size());
    return names;
}

std::string Joined(const Trace& trace)
{
    std::string joined;
    for (const std::string& entry : trace)
        joined += (joined.empty() ? "" : ",") + entry;
    return joined;
}

RecordingCommand::RecordingCommand(std::string name, Trace* trace, int* target, int held)
    : HistoryCommand(nullptr), name(std::move(name)), trace(trace), target(target), held(held)
{
}

RecordingCommand::~RecordingCommand()
{
    trace->push_back("delete " + name);
}

void RecordingCommand::BeginUpdate()
{
    trace->push_back("begin " + name);
    if (counter)
        counter->BeginHistoryUpdate();
}

void RecordingCommand::Swap()
{
    trace->push_back("swap " + name);
    // Traced before the exchange and before onSwap, so the entry shows the counter as the begin
    // phase left it.
    if (counter)
        trace->push_back("counter " + std::to_string(counter->GetHistoryUpdateCounter()));
    if (target)
        std::swap(*target, held);
    if (onSwap)
        onSwap();
}

void RecordingCommand::EndUpdate()
{
    trace->push_back("end " + name);
    if (counter)
        counter->EndHistoryUpdate();
}

void RecordingCommand::Release()
{
    trace->push_back("release " + name);
}

RecordingObserver::RecordingObserver(Trace* trace)
    : trace(trace)
{
}

void RecordingObserver::Record(const char* operation)
{
    trace->push_back(operation);
}

void RecordingObserver::StudyChanged()
{
    Record("StudyChanged");
    if (onStudyChanged)
        onStudyChanged();
}

void RecordingObserver::VolumeImagesChanged() { Record("VolumeImagesChanged"); }
void RecordingObserver::SliceImagesChanged() { Record("SliceImagesChanged"); }
void RecordingObserver::View3DChanged() { Record("View3DChanged"); }
void RecordingObserver::SceneChanged() { Record("SceneChanged"); }
void RecordingObserver::ViewsChanged() { Record("ViewsChanged"); }
void RecordingObserver::ViewHook() { Record("ViewHook"); }

void HistoryFixture::SetUp()
{
    manager->ClearHistory();
    manager->DiscardCurrentSet();
    notifier->ClearPending();
    notifier->listener = &observer;
}

void HistoryFixture::TearDown()
{
    // The commands still held point at this fixture's trace: they must go before it does.
    manager->ClearHistory();
    manager->DiscardCurrentSet();
    notifier->ClearPending();
    // The observer is a member of this fixture and dies with it, while the notifier lives on.
    notifier->listener = nullptr;
}

RecordingCommand* HistoryFixture::Command(const std::string& name, int* target, int held)
{
    // The caller gets a raw pointer; the set the command is added to deletes it.
    return new RecordingCommand(name, &trace, target, held);
}

} // namespace Tovo::History::Test
