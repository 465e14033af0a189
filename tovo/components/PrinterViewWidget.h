#pragma once
// The layout of printed pictures.
#include "tovo/components/BaseViewWidget.h"

namespace Tovo::Components {

/// A layout without views that answers the 3D views' questions while they render off screen
/// for printed pictures.
class PrinterViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    /// Shows 3D objects and the volume as given; planes hidden; no study.
    PrinterViewWidget(bool show3DObjects, bool showVolume, QWidget* parent = nullptr);

    bool CanPickPoint() const override { return false; }
    void SetSliceViewMode(int) override {}
    void SetStudy(Tovo::Studies::Study* shown) override { printerStudy = shown; }
    void SetActive(bool) override {}
    void RepaintGLViews() override {}
    void UpdateViews() override {}
    void UpdateSlices() override {}
    void UpdateSlicesIfStudy() override {}
    void UpdateOutline() override {}
    void Retranslate() override {}
    QImage* ScreenShot(int, int) override { return nullptr; }
    int GetScreenShotWidth() const override { return 0; }
    int GetScreenShotHeight() const override { return 0; }
    void SetView(const Tovo::Math::Point&, const Tovo::Math::Vector&, float, int, Tovo::History::HistorySet*) override {}
    void ResetView(Tovo::History::HistorySet*) override {}
    void SetViewJawsVisible(bool, bool, int, Tovo::History::HistorySet*) override {}
    bool IsFocusedMaxillaVisible() const override { return false; }
    bool IsFocusedMandibleVisible() const override { return false; }
    bool IsFocusedGridShown() const override { return false; }
    bool IsViewPointPickingView(GLWidget*) const override { return false; }

    Tovo::Studies::Study* GetPrinterStudy() const { return printerStudy; }

private:
    Tovo::Studies::Study* printerStudy = nullptr;
};

} // namespace Tovo::Components
