/*
 * Sets up an OpenGL view that shares its context with the other views, finds the scene it shows
 * and records its camera in the history. File-wide state tracks the live views, so that a new one
 * can join the existing context group. The Record methods wrap the camera in a
 * HistoryCommandGLWidget and differ in where it goes: into a given set, into a new set or straight
 * to the history manager. Refreshes of the owner are skipped while the history update counter is
 * not zero, and OnHistoryUpdateEnd makes one without that test.
 */
#include "tovo/components/GLWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandGLWidget.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QMenu>
#include <QOpenGLContext>

#include <algorithm>
#include <new>
#include <vector>

namespace Tovo::Components {

namespace {

/// The view whose context every new view shares: the first view made, then, when it goes, the
/// oldest view still alive, so that the views' context group (and what was made in it) lives as
/// long as any view does.
GLWidget* shareWidget = nullptr;
// Kept in order of construction, so the front is the oldest view; the pointers are not owned.
std::vector<GLWidget*> liveViews;

QGLFormat ViewFormat()
{
    QGLFormat format;
    format.setDoubleBuffer(true);
    format.setDepth(true);
    format.setRgba(true);
    // An alpha channel, so that pictures can keep a transparent background.
    format.setAlpha(true);
    return format;
}

} // namespace

GLWidget::GLWidget(QWidget* parent, BaseViewWidget* owner, int defaultView, float defaultZoom, int cellIndex)
    : QGLWidget(ViewFormat(), parent, shareWidget), owner(owner), cellIndex(cellIndex), defaultView(defaultView),
      resetZoom(defaultZoom * 0.25f)
{
    // The base class has already taken shareWidget by now, so the first view shares with nothing
    // and later ones share with it.
    if (!shareWidget)
        shareWidget = this;
    liveViews.push_back(this);
    const Tovo::ApplicationSettings::Settings& settings = Tovo::ApplicationSettings::Settings::Instance();
    sideViewTilt = static_cast<float>(static_cast<int>(settings.InitialSagitalViewRotation));
    camera.zoom = defaultZoom;
    camera.viewMode = 1;
    camera.showGrid = settings.ShowGridAtStartup;

    setFocusPolicy(Qt::StrongFocus);
    // QGLWidget no longer swaps after painting, so the painting code has to call swapBuffers
    // itself.
    setAutoBufferSwap(false);
    setAutoFillBackground(false);
    for (int i = 0; i < 6; ++i) {
        // The data holds the same index, 0 to 5, that Retranslate uses for the caption.
        viewActions[i] = new QAction(this);
        viewActions[i]->setData(i);
    }
    for (QAction*& action : menuActions)
        action = new QAction(this);
    // The order has to match menuNames in Retranslate, since both are tied to menuActions by index
    // alone; a new entry goes into both at the same place.
    void (GLWidget::*const menuSlots[7])() = {
        &GLWidget::SetPictureActionTriggered,        &GLWidget::SetNoteActionTriggered,
        &GLWidget::SetNewestNoteActionTriggered,     &GLWidget::SetOldestNoteActionTriggered,
        &GLWidget::SetMinimumToothDistanceTriggered, &GLWidget::SetToothMesialStrippingTriggered,
        &GLWidget::SetToothDistalStrippingTriggered};
    for (int i = 0; i < 7; ++i)
        connect(menuActions[i], &QAction::triggered, this, menuSlots[i]);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MacNoShadow);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_MouseNoMask);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowOpacity(1.0);
    // Move events then arrive without a pressed button too.
    setMouseTracking(true);
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::PinchGesture);
    // Made without a parent, so the destructor deletes it.
    contextMenu = new QMenu();
    // Comes after the actions exist, because it sets their captions.
    Retranslate();
}

GLWidget::~GLWidget()
{
    // Non-painting code must not make the context of a view that is gone current.
    Tovo::OpenGL::GLExtensions& table = Tovo::OpenGL::GLExtensions::Instance();
    // The table is cleared only when it holds this view's context; one that belongs to another
    // view stays current.
    if (context() && table.GetGLContext() == context()->contextHandle())
        table.SetGLContext(nullptr, nullptr);
    delete contextMenu;
    // The view leaves the list before a successor is chosen, so front cannot return the view being
    // destroyed. The constructor adds each view, so find has an entry to return.
    liveViews.erase(std::find(liveViews.begin(), liveViews.end(), this));
    if (shareWidget == this)
        shareWidget = liveViews.empty() ? nullptr : liveViews.front();
}

Tovo::Geometry::Geometry* GLWidget::GetScene() const
{
    if (!study)
        return nullptr;
    // A negative index follows whichever scene is active at the time of the call, while 0 or more
    // stays with that scene of the study.
    return sceneIndex < 0 ? study->GetActiveGeometry() : study->GetGeometry(sceneIndex);
}

void GLWidget::Retranslate()
{
    static const char* const viewNames[6] = {"Front", "Back", "Left", "Right", "Bottom", "Top"};
    for (int i = 0; i < 6; ++i)
        viewActions[i]->setText(tr(viewNames[i]));
    static const char* const menuNames[7] = {"Set picture", "Set note", "Set newest note", "Set oldest note",
                                             "Set minimal tooth distance", "Set tooth mesial stripping",
                                             "Set tooth distal stripping"};
    for (int i = 0; i < 7; ++i)
        menuActions[i]->setText(tr(menuNames[i]));
}

// ---- Camera history ----

int GLWidget::RecordCameraState(Tovo::History::CommandsSet* set)
{
    // The owner is told before this view's own command joins the set. The result is the command's
    // id, or 0 when it could not be allocated.
    if (set) {
        if (owner)
            owner->OnGLViewRecorded(set, this);
        auto* command = new (std::nothrow) Tovo::History::Components::HistoryCommandGLWidget(set, this);
        if (!command)
            return 0;
        set->AddCommand(command);
        return static_cast<int>(command->GetId());
    }
    // Without a set, a local one is opened and the method calls itself with it; that second call
    // takes the branch above, so it goes one level deep.
    Tovo::History::CommandsSet scope(true);
    const int id = RecordCameraState(&scope);
    scope.NotifyStudyChanged();
    return id;
}

// Unlike RecordCameraState, this pushes a set of its own and then refreshes the owner. The set is
// pushed even when the command could not be made, and the result is then 0.
int GLWidget::RecordCameraInNewSet()
{
    auto* set = new Tovo::History::HistorySet();
    if (owner)
        owner->OnGLViewRecordedWithId(set, this);
    auto* command = new (std::nothrow) Tovo::History::Components::HistoryCommandGLWidget(set, this);
    const int id = command ? static_cast<int>(command->GetId()) : 0;
    if (command)
        set->AddCommand(command);
    Tovo::History::HistoryManager::GetInstance()->PushSet(set);
    UpdateOwnerComponents();
    return id;
}

// Does nothing for a null set, whereas RecordCameraIntoOrAlone then gives the command to the
// history manager by itself.
void GLWidget::RecordCameraInto(Tovo::History::HistorySet* set)
{
    if (set)
        set->AddCommand(new Tovo::History::Components::HistoryCommandGLWidget(set, this));
}

void GLWidget::RecordCameraWithId(Tovo::History::HistorySet* set)
{
    if (!set)
        return;
    auto* command = new Tovo::History::Components::HistoryCommandGLWidget(set, this);
    // Remembered so that IsLastViewCommandCurrent can later ask whether the top set still has this
    // command.
    lastViewCommandId = command->GetId();
    set->AddCommand(command);
}

void GLWidget::RecordCameraIntoOrAlone(Tovo::History::HistorySet* set)
{
    if (set)
        RecordCameraInto(set);
    else
        Tovo::History::HistoryManager::GetInstance()->AddCommand(
            new Tovo::History::Components::HistoryCommandGLWidget(nullptr, this));
}

void GLWidget::UpdateOwnerComponents()
{
    if (owner && GetHistoryUpdateCounter() == 0)
        owner->UpdateComponents();
}

// A view without an owner counts as unlocked. The cast is needed because the owner's method takes
// a non-const view.
bool GLWidget::IsLocked() const
{
    return owner && owner->IsGLWidgetLocked(const_cast<GLWidget*>(this));
}

bool GLWidget::IsLastViewCommandCurrent() const
{
    // Id 0 stands for no recorded command, and the manager is not asked about it.
    return lastViewCommandId != 0 && Tovo::History::HistoryManager::GetInstance()->TopSetHasCommandId(lastViewCommandId);
}

void GLWidget::OnHistoryUpdateEnd()
{
    if (owner)
        owner->UpdateComponents();
    // Repaints at once instead of queueing a paint as update would.
    updateGL();
}

} // namespace Tovo::Components
