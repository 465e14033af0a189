// What a scene asks of the window's views while it works or draws: the camera and the jaws of the
// current layout's 3D views, the texts of its labels in the 3D view drawing its frame, and the
// slices following the implant it made current.
#include "MainWindow.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/PanoramicViewWidget.h"

using Tovo::Components::GLWidget;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

/// The zoom a fitted camera request gets in the layout: 1.5 times in perspective.
float RequestedZoom(const Tovo::Components::BaseViewWidget& layout, float zoom)
{
    return layout.IsPerspective() ? static_cast<float>(zoom * 1.5) : zoom;
}

Vector AsAngles(const Point& rotation)
{
    return Vector(rotation);
}

} // namespace

void MainWindow::SetViewCameraFit(Point centre, Point rotation, float zoom, Tovo::History::HistorySet* set)
{
    if (currentView)
        currentView->SetFocusedView(centre, AsAngles(rotation), RequestedZoom(*currentView, zoom), set);
}

void MainWindow::SetViewCamera(Point centre, Point rotation, float zoom, Tovo::History::HistorySet* set)
{
    if (currentView)
        currentView->SetFocusedViewState(centre, AsAngles(rotation), zoom, set);
}

void MainWindow::SetViewCameraOfView(Point centre, Point rotation, float zoom, int viewIndex,
                                     Tovo::History::HistorySet* set)
{
    if (currentView)
        currentView->SetView(centre, AsAngles(rotation), RequestedZoom(*currentView, zoom), viewIndex, set);
}

void MainWindow::SetViewJawsOfView(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set)
{
    if (currentView)
        currentView->SetViewJawsVisible(maxilla, mandible, viewIndex, set);
}

void MainWindow::SetViewJaws(bool maxilla, bool mandible, Tovo::History::HistorySet* set)
{
    if (currentView)
        currentView->SetFocusedJawsVisible(maxilla, mandible, set);
}

void MainWindow::GetViewCamera(Point* centre, Point* rotation, float* zoom)
{
    if (!currentView || !centre || !rotation || !zoom)
        return;
    Vector angles(*rotation);
    currentView->GetFocusedViewState(*centre, angles, *zoom);
    *rotation = angles;
}

void MainWindow::DrawTextNormalized(float x, float y, const QString& text, int color)
{
    if (GLWidget* view = GLWidget::Painting())
        view->DrawTextNormalized(x, y, text.toStdWString(), color);
}

void MainWindow::DrawText(int x, int y, const QString& text, int color)
{
    if (GLWidget* view = GLWidget::Painting())
        view->DrawText(x, y, text.toStdWString(), color);
}

int MainWindow::GetTextWidth(const QString& text)
{
    // Every 3D view measures in the same label font.
    const GLWidget* view = GLWidget::Painting();
    if (!view && oneViewWidget)
        view = oneViewWidget->findChild<GLWidget*>();
    return view ? view->GetTextWidth(text.toStdWString()) : 0;
}

void MainWindow::UpdateCurrentImplant(int index)
{
    GetLayout<Tovo::Components::DICOMViewWidget>()->CenterOnImplant(index);
    GetLayout<Tovo::Components::PanoramicViewWidget>()->CenterOnImplant(index);
}
