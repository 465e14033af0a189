#pragma once
// Undo step of one stroke of the picture editor: the alpha the stroke changed, per pixel.

#include "tovo/history/HistoryCommand.h"

#include <cstdint>
#include <map>
#include <utility>

class QImage;

namespace Tovo::History::Components {

/// Holds, for every pixel (x, y) a stroke touched, the alpha value to restore; Swap writes them
/// into the picture and keeps the alpha values it replaced, so the same Swap steps back and
/// forward. Only alpha changes; colour channels stay. Only kind 0 acts. The picture is not owned.
class HistoryCommandEditPicture : public HistoryCommand {
public:
    using AlphaMap = std::map<std::pair<int, int>, std::uint8_t>;

    HistoryCommandEditPicture(HistorySet* owner, int kind, QImage* picture, const AlphaMap& alphas);

    /// Nothing.
    void BeginUpdate() override;
    /// Exchanges the held alpha values with the picture's, in map order.
    void Swap() override;
    /// Nothing.
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    int kind;
    QImage* picture;
    AlphaMap alphas;
};

} // namespace Tovo::History::Components
