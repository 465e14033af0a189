#include "tovo/history/geometry/HistoryCommand3DText.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Text3DParameters.h"

namespace Tovo::History::Geometry {

HistoryCommand3DText::HistoryCommand3DText(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                           Tovo::Geometry::Text3DParameters* block)
    : HistoryCommand(owner), scene(scene), block(block)
{
}

HistoryCommand3DText::~HistoryCommand3DText()
{
    delete block;
}

void HistoryCommand3DText::BeginUpdate() {}

void HistoryCommand3DText::Swap()
{
    if (!scene || !block)
        return;
    block = scene->GetText3D().SetParameters(block);
    scene->UpdateDrawing();
    scene->UpdateState();
}

void HistoryCommand3DText::EndUpdate() {}

void HistoryCommand3DText::Release()
{
    delete block;
    block = nullptr;
}

} // namespace Tovo::History::Geometry
