/*
 * Shows one interview's date and questions in a scrolling form and, on OK, copies the edited
 * values back into the same object. The constructor builds one editor per question and keeps them
 * in question order, and OkButtonClickedSlot relies on that order to pair each editor with its
 * question. The interview is held by raw pointer, so it must outlive its use by the dialog; edits
 * stay in the widgets until OK.
 */
#include "tovo/components/interviews/DynamicInterviewWidget.h"

#include "tovo/interviews/InterviewTemplate.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

DynamicInterviewWidget::DynamicInterviewWidget(Interviews::InterviewTemplate* interview, QWidget* parent,
                                               bool readOnly)
    : QDialog(parent), m_ReadOnly(readOnly), m_Interview(interview)
{
    setWindowModality(Qt::WindowModal);
    setModal(true);
    setMinimumSize(800, 600);
    setWindowTitle(readOnly ? tr("Interview - READONLY") : tr("Interview"));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("interviewAnswers");
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    auto* column = new QVBoxLayout(contents);
    // With a null interview no date field and no editors are made, so m_Date stays null and
    // m_Answers empty.
    if (interview) {
        auto* dateRow = new QHBoxLayout;
        m_DateCaption = new QLabel(tr("Interview date:"), contents);
        m_Date = new QDateEdit(QDate(interview->year, interview->month, interview->day), contents);
        m_Date->setObjectName("interviewDate");
        m_Date->setReadOnly(readOnly);
        dateRow->addWidget(m_DateCaption);
        dateRow->addWidget(m_Date);
        dateRow->addStretch(1);
        column->addLayout(dateRow);
        for (unsigned i = 0; i < interview->GetQuestionCount(); ++i) {
            const Interviews::InterviewQuestion& question = *interview->GetQuestion(i);
            auto* label = new QLabel(QString::number(i + 1) + QStringLiteral(") ") +
                                         QString::fromStdWString(question.question),
                                     contents);
            label->setWordWrap(true);
            auto* answer = new QTextEdit(contents);
            answer->setObjectName(QStringLiteral("answer%1").arg(i + 1));
            answer->setPlainText(QString::fromStdWString(question.answer));
            answer->setReadOnly(readOnly);
            column->addWidget(label);
            column->addWidget(answer);
            // The position in m_Answers is the question index: the editor under the label "3) "
            // sits at index 2 and is written back to GetQuestion(2).
            m_Answers.push_back(answer);
        }
    }
    column->addStretch(1);
    scroll->setWidget(contents);

    m_Ok = new QPushButton(tr("OK"), this);
    m_Cancel = new QPushButton(tr("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    connect(m_Ok, &QPushButton::clicked, this, &DynamicInterviewWidget::OkButtonClickedSlot);
    connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DynamicInterviewWidget::OkButtonClickedSlot()
{
    // The test on m_Interview also covers m_Date, which exists only when an interview was given.
    if (!m_ReadOnly && m_Interview) {
        for (std::size_t i = 0; i < m_Answers.size(); ++i)
            if (Interviews::InterviewQuestion* question = m_Interview->GetQuestion(static_cast<unsigned>(i)))
                question->answer = m_Answers[i]->toPlainText().toStdWString();
        const QDate date = m_Date->date();
        m_Interview->day = date.day();
        m_Interview->month = date.month();
        m_Interview->year = date.year();
    }
    // A read-only dialog ends as accepted too, so the result code alone does not tell the caller
    // that anything was written.
    accept();
}

} // namespace Tovo::Components
