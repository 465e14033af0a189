#pragma once
// The layout for looking at one implant in the panoramic cross-sections: two cross-section views
// side by side, one in the layout and one in a splitter (they can change places), a scroll bar
// that moves the sections along the implant and one that turns them about it.
#include "tovo/components/BaseViewWidget.h"

#include <cstdint>

class QHBoxLayout;
class QScrollBar;
class QSplitter;

namespace Tovo::Implants {
class Implant;
}

namespace Tovo::Components {

class PanoramicSlicesWidget;

class ImplantViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    explicit ImplantViewWidget(QWidget* parent = nullptr);

    /// The cross-section view in the layout and the one in the splitter.
    PanoramicSlicesWidget* GetMainSlicesView() const { return mainView; }
    PanoramicSlicesWidget* GetSplitterSlicesView() const { return splitterView; }
    QSplitter* GetSplitter() const { return splitter; }
    QScrollBar* GetMoveScrollBar() const { return moveScrollBar; }
    QScrollBar* GetRotateScrollBar() const { return rotateScrollBar; }

    /// The move bar spans the current implant from the top of its insert or sleeve (negative) to
    /// its apex in tenths of a millimetre, the rotation bar 0 to 180 degrees in steps of 5; both
    /// show the volume's values, without signals.
    void UpdateScrollbars();

    bool CanPickPoint() const override { return false; }
    void SetSliceViewMode(int mode) override;
    void SetStudy(Tovo::Studies::Study* shown) override;
    void SetActive(bool) override {}
    void RepaintGLViews() override {}
    void UpdateViews() override {}
    void UpdateSlices() override;
    void UpdateSlicesIfStudy() override;
    void UpdateOutline() override;
    void Retranslate() override {}
    bool CanShowPlanes() const override { return false; }
    QImage* ScreenShot(int width, int height) override;
    /// The two views side by side.
    int GetScreenShotWidth() const override;
    int GetScreenShotHeight() const override;
    void SetView(const Tovo::Math::Point&, const Tovo::Math::Vector&, float, int, Tovo::History::HistorySet*) override
    {
    }
    /// Both cross-section views fitted, recorded into set.
    void ResetView(Tovo::History::HistorySet* set) override;
    void SetViewJawsVisible(bool, bool, int, Tovo::History::HistorySet*) override {}
    bool IsViewPointPickingView(GLWidget*) const override { return study != nullptr; }

public slots:
    /// One undo step: the implant becomes current and the volume's section is turned to the
    /// implant's axis and centred on it; with select, the tooth marks of its tooth are selected.
    void ImplantSelectedSlot(Tovo::Implants::Implant* implant, bool select);
    /// Both cross-section views fit their new sizes; a run of moves is one undo step.
    void SplitterMovedSlot(int pos, int index);
    /// The sections' position along the implant; a run of changes is one undo step.
    void PanoramicSlicesMoveScrollBarValueChangedSlot(int value);
    /// The sections' turn about the implant, value x 5 degrees; a run of changes is one undo step.
    void LeftPanoramicSlicesRotateScrollBarValueChangedSlot(int value);
    /// The views exchange places between the layout and the splitter, as an undo step of its own.
    void SwapViews();

private:
    PanoramicSlicesWidget* mainView;
    PanoramicSlicesWidget* splitterView;
    QSplitter* splitter;
    QScrollBar* moveScrollBar;
    QScrollBar* rotateScrollBar;
    QHBoxLayout* boxLayout;
    std::uint32_t fitHistoryId = 0;
    std::uint32_t moveHistoryId = 0;
    std::uint32_t rotationHistoryId = 0;
};

} // namespace Tovo::Components
