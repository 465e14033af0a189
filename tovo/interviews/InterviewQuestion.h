#pragma once
// One question of a free interview with its prepared answer.

#include <QString>

#include <string>

namespace Tovo::Interviews {

/// A question, its answer (the template's prepared answer; in a filled interview the patient's
/// answer, which starts as the prepared text) and a third text that nothing uses yet.
struct InterviewQuestion {
    /// Three empty texts.
    InterviewQuestion() = default;
    /// The question and its prepared answer; the note stays empty.
    InterviewQuestion(const QString& questionText, const QString& answerText)
        : question(questionText.toStdWString()), answer(answerText.toStdWString())
    {
    }

    std::wstring question;
    std::wstring answer;
    std::wstring note;
};

} // namespace Tovo::Interviews
