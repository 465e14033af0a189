#include "tovo/history/HistoryCommand.h"

#include <atomic>

namespace Tovo::History {

namespace {

// Commands are made on the GUI thread and on workers, several at once in the batch jobs: the
// counter is shared by all of them.
std::atomic<std::uint32_t> nextCommandId{1};

std::uint32_t TakeNextCommandId()
{
    // 0 stands for "no command" in the callers' last-id variables, so it is skipped on wrap-around.
    std::uint32_t id = nextCommandId.fetch_add(1, std::memory_order_relaxed);
    while (id == 0)
        id = nextCommandId.fetch_add(1, std::memory_order_relaxed);
    return id;
}

} // namespace

HistoryCommand::HistoryCommand(HistorySet* owner)
    : owner(owner), id(TakeNextCommandId())
{
}

HistoryCommand::~HistoryCommand() = default;

std::uint32_t HistoryCommand::GetId() const
{
    return id;
}

void HistoryCommand::Destroy(HistoryCommand* command)
{
    if (!command)
        return;
    command->Release();
    delete command;
}

} // namespace Tovo::History
