#pragma once
// One filled interview of the study as a one-page A4 questionnaire PDF: the patient's personal
// data, every question with its answer and a line for the patient's signature.

#include <QString>

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

/// Made on the stack for one run.
class InterviewQuestionnaire {
public:
    /// The interview at index of the study's filled interviews.
    InterviewQuestionnaire(Studies::Study* study, int interviewIndex);

    /// Writes the PDF to path (replacing a file there); false, with one log line, when the index
    /// names no interview or the file cannot be written.
    bool CreatePdf(const QString& path) const;

private:
    int m_InterviewIndex = 0;
    Studies::Study* m_Study = nullptr;
};

} // namespace Tovo::Components
