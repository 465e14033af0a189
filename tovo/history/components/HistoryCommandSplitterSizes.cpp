#include "tovo/history/components/HistoryCommandSplitterSizes.h"

#include <QSplitter>

namespace Tovo::History::Components {

HistoryCommandSplitterSizes::HistoryCommandSplitterSizes(HistorySet* owner, QSplitter* splitter)
    : HistoryCommand(owner), splitter(splitter), sizes(splitter ? splitter->sizes() : QList<int>())
{
}

void HistoryCommandSplitterSizes::BeginUpdate() {}

void HistoryCommandSplitterSizes::Swap()
{
    if (!splitter)
        return;
    const QList<int> kept = splitter->sizes();
    splitter->setSizes(sizes);
    sizes = kept;
}

void HistoryCommandSplitterSizes::EndUpdate() {}

void HistoryCommandSplitterSizes::Release() {}

} // namespace Tovo::History::Components
