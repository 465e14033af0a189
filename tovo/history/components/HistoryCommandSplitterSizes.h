#pragma once
// Undo step of a splitter's sizes: a layout that sets its splitters back records them first,
// so that taking the change back gives every view the size it had.

#include "tovo/history/HistoryCommand.h"

#include <QList>
#include <QPointer>

class QSplitter;

namespace Tovo::History::Components {

/// Holds the sizes the splitter had at construction and exchanges them with its current ones on
/// every Swap. The splitter is not owned; a splitter already gone is left alone.
class HistoryCommandSplitterSizes : public HistoryCommand {
public:
    HistoryCommandSplitterSizes(HistorySet* owner, QSplitter* splitter);

    /// Nothing.
    void BeginUpdate() override;
    /// Exchanges the held sizes with the splitter's.
    void Swap() override;
    /// Nothing: the resized views repaint themselves.
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    QPointer<QSplitter> splitter;
    QList<int> sizes;
};

} // namespace Tovo::History::Components
