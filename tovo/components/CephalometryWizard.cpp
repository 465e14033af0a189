// The cephalometry definition editor's frame: its pages, the name page, the page state and the
// navigation between the pages.
#include "tovo/components/CephalometryWizard.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/CephalometryHelpPicture.h"
#include "tovo/components/MakeIcon.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <functional>

namespace Tovo::Components {

namespace {

/// A page whose Next button waits for a condition of the wizard.
class ConditionPage : public QWizardPage {
public:
    ConditionPage(QWidget* parent, std::function<bool()> condition) : QWizardPage(parent), ready(std::move(condition))
    {
    }
    // Evaluated afresh on each call, so after a change completeChanged has to be emitted to make
    // the wizard ask again. An empty condition means the page is complete from the start.
    bool isComplete() const override { return !ready || ready(); }

private:
    std::function<bool()> ready;
};

} // namespace

// The order matters: pages with empty grids first, then their contents, then setPage, and the
// buttons and signals last. The contents go into the existing pages, and the conditions read
// m_PointList, which is null until the contents are built.
CephalometryWizard::CephalometryWizard(const QString& title, QWidget* parent)
    : QWizard(parent), m_Definition(std::make_unique<Cephalometry::Cephalometry>(nullptr))
{
    setObjectName("cephalometryWizard");
    setWindowTitle(title);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A missing parent, or one without a screen, falls back to the primary screen; without that
    // too, the size is left alone.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        resize(screen->availableGeometry().size() / 2);
    setWindowModality(Qt::ApplicationModal);
    setWizardStyle(QWizard::ClassicStyle);

    // Points are needed for lines, and a definition without measurements measures nothing.
    const std::function<bool()> conditions[5] = {
        nullptr, [this] { return m_PointList->count() >= 3; }, nullptr,
        [this] { return m_Definition->GetFunctionCount() > 0; }, nullptr};
    for (int id = 0; id < 5; ++id) {
        m_Pages[id] = new ConditionPage(this, conditions[id]);
        m_Pages[id]->setMouseTracking(true);
        new QGridLayout(m_Pages[id]);
    }
    BuildNamePage();
    BuildPointsPage();
    BuildLinesPage();
    BuildFunctionsPage();
    BuildHelpPicturesPage();
    // The ids match PageId. QWizard by default goes on to the next higher id, so they also set the
    // order of the steps.
    for (int id = 0; id < 5; ++id)
        setPage(id, m_Pages[id]);

    setButtonText(QWizard::NextButton, tr("Next") + QStringLiteral(" >"));
    setButtonText(QWizard::BackButton, QStringLiteral("< ") + tr("Back"));
    setButtonText(QWizard::FinishButton, tr("Finish"));
    setButtonText(QWizard::CancelButton, tr("Cancel"));
    TakeOverButtons();
    setTabOrder(m_Name, button(QWizard::NextButton));
    connect(this, &QWizard::currentIdChanged, this, &CephalometryWizard::UpdatePage);
}

// Defined here because the header only declares the Cephalometry class, and unique_ptr needs the
// full type to delete it.
CephalometryWizard::~CephalometryWizard() = default;

QString CephalometryWizard::Text(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

QIcon CephalometryWizard::LayoutIcon(const wchar_t* name)
{
    return MakeIcon(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetLayoutPath(name)));
}

// QWizard has wired these buttons to next, back and accept itself. If that stayed, one click on
// Next would move once by that wiring and again through OnNext, which calls next() too.
void CephalometryWizard::TakeOverButtons()
{
    // Each page is prepared from the definition as it stands when the user moves to it.
    disconnect(button(QWizard::NextButton), SIGNAL(clicked()), this, SLOT(next()));
    disconnect(button(QWizard::BackButton), SIGNAL(clicked()), this, SLOT(back()));
    disconnect(button(QWizard::FinishButton), SIGNAL(clicked()), this, SLOT(accept()));
    connect(button(QWizard::NextButton), &QAbstractButton::clicked, this, &CephalometryWizard::OnNext);
    connect(button(QWizard::BackButton), &QAbstractButton::clicked, this, &CephalometryWizard::OnBack);
    connect(button(QWizard::FinishButton), &QAbstractButton::clicked, this, &CephalometryWizard::OnFinish);
}

void CephalometryWizard::BuildNamePage()
{
    auto* grid = static_cast<QGridLayout*>(m_Pages[NamePage]->layout());
    m_Name = new QLineEdit(m_Pages[NamePage]);
    m_Name->setObjectName("definitionName");
    grid->addWidget(new QLabel(tr("Name:"), m_Pages[NamePage]), 3, 1);
    grid->addWidget(m_Name, 3, 2);
}

// Runs on a page change and also when the mouse enters or moves over the window, so an edit that
// changes the counts reaches the Next button by the next mouse move at the latest.
void CephalometryWizard::UpdatePage()
{
    static const char* const titles[5] = {QT_TR_NOOP("Edit analyse name"), QT_TR_NOOP("Edit points"),
                                          QT_TR_NOOP("Edit lines"), QT_TR_NOOP("Edit functions"),
                                          QT_TR_NOOP("Edit help pictures")};
    // The id is -1 while no page is shown and must not index the titles.
    const int id = currentId();
    if (id < 0 || id > HelpPicturesPage)
        return;
    setWindowTitle(tr(titles[id]));
    bool ready = true;
    // The limits of 3 points and 1 function also stand in the constructor's conditions and in
    // OnNext; a change has to reach all three places.
    if (id == PointsPage)
        ready = m_PointList->count() >= 3;
    else if (id == FunctionsPage)
        ready = m_Definition->GetFunctionCount() > 0;
    // The wizard asks the page again whenever it updates its buttons.
    emit m_Pages[id]->completeChanged();
    if (QAbstractButton* next = button(QWizard::NextButton))
        next->setEnabled(ready);
    if (id == HelpPicturesPage && m_PictureList->currentIndex() > 0) {
        const int row = m_HelpPoints->currentRow();
        // With five rows, row 0 turns off the step back and row 4 the step forward.
        m_PrevHelpPoint->setEnabled(row != 0);
        m_NextHelpPoint->setEnabled(row != m_HelpPoints->count() - 1);
        m_HelpView->setEnabled(true);
    }
}

void CephalometryWizard::mouseMoveEvent(QMouseEvent* /*event*/)
{
    UpdatePage();
}

void CephalometryWizard::enterEvent(QEvent* /*event*/)
{
    UpdatePage();
}

void CephalometryWizard::OnNext()
{
    const int id = currentId();
    // The button state can lag behind an edit, so the counts are checked again here, on the
    // definition itself.
    if ((id == PointsPage && m_Definition->GetPointCount() < 3) ||
        (id == FunctionsPage && m_Definition->GetFunctionCount() < 1))
        return;
    // The page to come is filled before next() shows it; leaving the name page needs no
    // preparation.
    if (id == PointsPage)
        FillLinePoints();
    else if (id == LinesPage)
        ResetFunctionsPage();
    else if (id == FunctionsPage)
        PrepareHelpPictures();
    next();
}

void CephalometryWizard::OnBack()
{
    // The spot placed last is kept when the user leaves the help pictures.
    if (currentId() == HelpPicturesPage)
        m_HelpPoints->setCurrentRow(-1);
    back();
    // Read after back(), so this is the page arrived at, not the one left.
    const int id = currentId();
    if (id == LinesPage) {
        FillLinePoints();
        FillLineOptions(m_FirstLine, tr("None"), QStringLiteral(" [ "));
    } else if (id == FunctionsPage) {
        // Coming back from the help pictures, the function editor starts over: no argument lists
        // until a kind is chosen again.
        for (int a = 0; a < 4; ++a) {
            m_ArgumentLabels[a]->hide();
            m_Arguments[a]->hide();
        }
        FillFunctionKinds();
    }
}

void CephalometryWizard::OnFinish()
{
    // Leaving the row stores the spot of the last landmark edited.
    m_HelpPoints->setCurrentRow(-1);
    accept();
}

} // namespace Tovo::Components
