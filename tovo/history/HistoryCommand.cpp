#include "tovo/history/HistoryCommand.h"

namespace Tovo::History {

namespace {

// Commands are made on the GUI thread, or on a worker while the GUI thread waits for it.
std::uint32_t nextCommandId = 1;

std::uint32_t TakeNextCommandId()
{
    // 0 stands for "no command" in the callers' last-id variables, so it is skipped on wrap-around.
    if (nextCommandId == 0)
        nextCommandId = 1;
    return nextCommandId++;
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
