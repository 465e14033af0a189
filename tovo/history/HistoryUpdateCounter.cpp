/*
 * Keeps a plain nesting count, so each raise needs one matching lower to bring it back to zero.
 */
#include "tovo/history/HistoryUpdateCounter.h"

namespace Tovo::History {

void HistoryUpdateCounter::BeginHistoryUpdate()
{
    ++historyUpdateCounter;
}

void HistoryUpdateCounter::EndHistoryUpdate()
{
    --historyUpdateCounter;
}

int HistoryUpdateCounter::GetHistoryUpdateCounter() const
{
    return historyUpdateCounter;
}

} // namespace Tovo::History
