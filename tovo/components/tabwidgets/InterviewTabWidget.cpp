/*
 * Lists the template files of the interview folder and the filled interviews of the current study,
 * and opens the modal dialogs that create, fill or show them. SetStudy is the refresh point: it
 * stores the study, rereads the folder, enables the controls and rebuilds both lists. The slots
 * that need a study check m_Study first, then turn the current row or template into an index or
 * path. Accepted additions and changes go into the study, followed by NotifyControls, and no slot
 * edits the rows itself. Rows serve directly as indices, so the lists must be refreshed when the
 * study's interviews change.
 */
#include "tovo/components/tabwidgets/InterviewTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/interviews/DoctorInterviewWizard.h"
#include "tovo/components/interviews/DynamicInterviewWidget.h"
#include "tovo/components/interviews/InterviewQuestionnaire.h"
#include "tovo/components/interviews/InterviewWizard.h"
#include "tovo/interviews/DoctorInterview.h"
#include "tovo/interviews/InterviewTemplate.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QToolBar>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

using Interviews::InterviewTemplate;

// The message for a template file that could not be read or written.
QString FileErrorText(InterviewTemplate::FileError error, bool saving)
{
    // The saving flag matters only in the default branch. FileError::None lands there too, so a
    // failed call that left the error at its initial value still yields a readable message.
    switch (error) {
    case InterviewTemplate::FileError::InvalidName:
        return QObject::tr("The name can not be used as a file name. Do not use \\ / : * ? \" < > | or \"..\"");
    case InterviewTemplate::FileError::Malformed:
        return QObject::tr("The interview file is damaged");
    default:
        return saving ? QObject::tr("Can not save interview file") : QObject::tr("Can not open interview file");
    }
}

} // namespace

InterviewTabWidget::InterviewTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName("Interviews");
    setMinimumSize(200, 200);
    QToolBar* toolBar = CreateContentsWithToolBar();
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The cast is unchecked: it relies on CreateContentsWithToolBar having already given the dock
    // a content widget with a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(widget()->layout());

    m_CreateAction = new QAction(tr("New template"), this);
    m_CreateAction->setObjectName("createTemplate");
    m_StartAction = new QAction(tr("Start interview"), this);
    m_StartAction->setObjectName("startInterview");
    m_DoctorAction = new QAction(tr("Doctor interview"), this);
    m_DoctorAction->setObjectName("doctorInterview");
    AddToolBarGroup(toolBar, {m_CreateAction, m_StartAction, m_DoctorAction});

    m_Templates = new QComboBox(widget());
    m_Templates->setObjectName("templates");
    m_Interviews = new QListWidget(widget());
    m_Interviews->setObjectName("interviews");
    m_DoctorInterviews = new QListWidget(widget());
    m_DoctorInterviews->setObjectName("doctorInterviews");
    // Insertion starts after the item already at position 0, so the six controls take positions 1
    // to 6. Only the two list widgets get stretch 1; they share the spare height equally while
    // labels and combo box keep their own.
    int at = 1;
    for (QWidget* control : std::initializer_list<QWidget*>{new QLabel(tr("Templates"), widget()), m_Templates,
                                                            new QLabel(tr("Interviews"), widget()), m_Interviews,
                                                            new QLabel(tr("Doctor interviews"), widget()),
                                                            m_DoctorInterviews})
        layout->insertWidget(at++, control, qobject_cast<QListWidget*>(control) ? 1 : 0);

    connect(m_CreateAction, &QAction::triggered, this, &InterviewTabWidget::CreateInterviewActionTriggered);
    connect(m_StartAction, &QAction::triggered, this, &InterviewTabWidget::StartSelectedInterviewClickedSlot);
    connect(m_DoctorAction, &QAction::triggered, this, &InterviewTabWidget::DoctorInterViewActionTrigered);
    connect(m_Interviews, &QListWidget::itemDoubleClicked, this, &InterviewTabWidget::DoneItemDoubleClicked);
    connect(m_DoctorInterviews, &QListWidget::itemDoubleClicked, this, &InterviewTabWidget::DoneDoctorItemDoubleClicked);
    // Must stay last, because it uses the actions, the combo box and both lists. It fills the
    // templates and disables what needs a study; creating a template stays possible without one.
    SetStudy(nullptr);
}

// Defined here because the header only forward-declares QTemporaryFile, and destroying the
// unique_ptr needs the complete type.
InterviewTabWidget::~InterviewTabWidget() = default;

// Also empty after a failed write, since DoneItemDoubleClicked then drops the file object.
QString InterviewTabWidget::GetQuestionnairePath() const
{
    return m_Questionnaire ? m_Questionnaire->fileName() : QString();
}

// For example "Intake", 2024, 3, 5 gives "Intake : 2024-03-05". An invalid date formats as an
// empty string, leaving just the name and the separator.
QString InterviewTabWidget::RowText(const std::wstring& name, int year, int month, int day)
{
    return QString::fromStdWString(name) + QStringLiteral(" : ") + QDate(year, month, day).toString(QStringLiteral("yyyy-MM-dd"));
}

void InterviewTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    std::vector<std::wstring> files;
    Utils::ListFolder(files, ApplicationSettings::Settings::Instance().GetInterviewFolder(), L"*.xml", true, false);
    // A single file is always written anew. For other counts the box is rebuilt only when the
    // number of files differs from its rows, so an ordinary refresh leaves the user's choice
    // alone.
    if (files.size() == 1) {
        m_Templates->clear();
        m_Templates->addItem(QString::fromStdWString(Utils::GetFileName(files[0])));
    } else if (static_cast<int>(files.size()) != m_Templates->count()) {
        const int current = std::max(m_Templates->currentIndex(), 0);
        m_Templates->clear();
        for (const std::wstring& file : files)
            m_Templates->addItem(QString::fromStdWString(Utils::GetFileName(file)));
        // With row 2 chosen and a fourth file added, row 2 is chosen again. If only two files
        // remain, 2 < 2 fails and nothing is selected, which also disables starting an interview
        // below.
        m_Templates->setCurrentIndex(current < m_Templates->count() ? current : -1);
    }
    m_StartAction->setEnabled(study && m_Templates->currentIndex() >= 0);
    m_DoctorAction->setEnabled(study != nullptr);
    m_Interviews->setEnabled(study != nullptr);
    m_DoctorInterviews->setEnabled(study != nullptr);
    if (!study)
        return;
    m_Interviews->clear();
    for (const auto& interview : study->GetInterviews())
        m_Interviews->addItem(RowText(interview->name, interview->year, interview->month, interview->day));
    m_DoctorInterviews->clear();
    for (const auto& interview : study->GetDoctorInterviews())
        m_DoctorInterviews->addItem(RowText(interview->name, interview->year, interview->month, interview->day));
}

void InterviewTabWidget::CreateInterviewActionTriggered()
{
    InterviewWizard editor(tr("New interview"), this);
    editor.setModal(true);
    // The same editor is run again after a failed save, so the user can correct the entries. The
    // loop ends on a successful save or when the dialog is cancelled.
    while (editor.exec() == QDialog::Accepted) {
        InterviewTemplate::FileError error = InterviewTemplate::FileError::None;
        if (editor.GetTemplate().Save(&error))
            break;
        QMessageBox::critical(nullptr, tr("Interview"), FileErrorText(error, true), QMessageBox::Ok);
    }
    SetStudy(m_Study);
}

void InterviewTabWidget::StartSelectedInterviewClickedSlot()
{
    if (!m_Study || m_Templates->currentIndex() < 0)
        return;
    auto interview = std::make_unique<InterviewTemplate>();
    // Folder and file name are simply concatenated, so the configured folder has to end in a
    // separator.
    const std::wstring path =
        ApplicationSettings::Settings::Instance().GetInterviewFolder() + m_Templates->currentText().toStdWString();
    InterviewTemplate::FileError error = InterviewTemplate::FileError::None;
    if (!interview->Load(path, &error)) {
        QMessageBox::critical(nullptr, tr("Interview"), FileErrorText(error, false), QMessageBox::Ok);
        return;
    }
    // The dialog works on the raw pointer while the local unique_ptr keeps ownership. Cancelling
    // therefore discards the interview, and only acceptance moves it into the study.
    DynamicInterviewWidget dialog(interview.get(), parentWidget(), false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_Study->AddInterview(std::move(interview));
    m_Study->NotifyControls();
}

void InterviewTabWidget::DoneItemDoubleClicked(QListWidgetItem*)
{
    const int row = m_Interviews->currentRow();
    if (!m_Study || row < 0 || row >= static_cast<int>(m_Study->GetInterviews().size()))
        return;
    DynamicInterviewWidget dialog(m_Study->GetInterviews()[static_cast<std::size_t>(row)].get(), parentWidget(), true);
    // The questionnaire holds the patient's personal data: an owner-only file of its own.
    m_Questionnaire = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("questionnaire-XXXXXX.pdf")));
    // The file has to be opened first, because QTemporaryFile replaces the XXXXXX part and knows
    // its real name only then. A failure is reported, but the interview is still shown.
    if (!m_Questionnaire->open() || !InterviewQuestionnaire(m_Study, row).CreatePdf(m_Questionnaire->fileName())) {
        m_Questionnaire.reset();
        QMessageBox::critical(nullptr, tr("Interview"), tr("Can not write the questionnaire"), QMessageBox::Ok);
    }
    dialog.exec();
}

void InterviewTabWidget::DoneDoctorItemDoubleClicked(QListWidgetItem*)
{
    const int row = m_DoctorInterviews->currentRow();
    if (!m_Study || row < 0 || row >= static_cast<int>(m_Study->GetDoctorInterviews().size()))
        return;
    Interviews::DoctorInterview& stored = *m_Study->GetDoctorInterviews()[static_cast<std::size_t>(row)];
    DoctorInterviewWizard wizard(&stored, parentWidget());
    if (wizard.exec() != QDialog::Accepted)
        return;
    // Shown read-only, the record changes only when the doctor allowed changes and accepted them.
    if (const std::unique_ptr<Interviews::DoctorInterview> changed = wizard.TakeDoctorInterview()) {
        // The record is overwritten in place, so its row and its address stay the same.
        // StateModified is called by hand because this assignment does not go through any method
        // of the study.
        stored = *changed;
        m_Study->StateModified();
        m_Study->NotifyControls();
    }
}

void InterviewTabWidget::DoctorInterViewActionTrigered()
{
    if (!m_Study)
        return;
    DoctorInterviewWizard wizard(nullptr, nullptr);
    if (wizard.exec() != QDialog::Accepted)
        return;
    m_Study->AddDoctorInterview(wizard.TakeDoctorInterview());
    m_Study->NotifyControls();
}

} // namespace Tovo::Components
