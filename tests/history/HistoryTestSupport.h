#pragma once
// Recording doubles for the history tests: a command that writes every call into a trace, an
// observer that writes every notification, and a fixture that resets the process-wide history.

#include "tovo/history/ChangeNotifier.h"
#include "tovo/history/HistoryCommand.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistoryUpdateCounter.h"
#include "tovo/studies/StudyObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Tovo::History::Test {

/// Ordered record of what the doubles were asked to do ("swap A", "delete A", "StudyChanged").
using Trace = std::vector<std::string>;

/// The names of the trace entries "<verb> <name>", concatenated in order ("CBA").
std::string Names(const Trace& trace, const std::string& verb);

/// The whole trace joined with commas.
std::string Joined(const Trace& trace);

/// Prints a table row by its label, so test listings name the row; the files bring it into
/// the namespace of their rows with a using-declaration.
template <class Row>
auto operator<<(std::ostream& out, const Row& row) -> decltype(out << row.label)
{
    return out << row.label;
}

/// A command that traces each call. With a target it exchanges the held value with the target's
/// (the way real commands exchange a parameter block); with a counter it raises and lowers it as
/// real commands do with the edited object's update counter; onSwap runs inside Swap.
class RecordingCommand : public HistoryCommand {
public:
    RecordingCommand(std::string name, Trace* trace, int* target = nullptr, int held = 0);
    ~RecordingCommand() override;

    void BeginUpdate() override;
    void Swap() override;
    void EndUpdate() override;
    void Release() override;

    HistoryUpdateCounter* counter = nullptr;
    std::function<void()> onSwap;

private:
    std::string name;
    Trace* trace;
    int* target;
    int held;
};

/// A study observer that traces each notification by its operation name.
class RecordingObserver : public Tovo::Studies::StudyObserver {
public:
    explicit RecordingObserver(Trace* trace);

    void StudyChanged() override;
    void VolumeImagesChanged() override;
    void SliceImagesChanged() override;
    void View3DChanged() override;
    void SceneChanged() override;
    void ViewsChanged() override;
    void ViewHook() override;

    /// Runs inside StudyChanged, after it is traced.
    std::function<void()> onStudyChanged;

private:
    void Record(const char* operation);
    Trace* trace;
};

/// Starts and ends every test with an empty history, no pending notification and the recording
/// observer as the notifier's listener.
class HistoryFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new traced command named name.
    RecordingCommand* Command(const std::string& name, int* target = nullptr, int held = 0);

    HistoryManager* manager = HistoryManager::GetInstance();
    ChangeNotifier* notifier = ChangeNotifier::GetInstance();
    Trace trace;
    RecordingObserver observer{&trace};
};

} // namespace Tovo::History::Test
