#pragma once
// A free interview: a name, a date and ordered questions with prepared answers. As a template it
// is one XML file in the interview folder; answered, it is kept in the study.

#include "tovo/interviews/InterviewQuestion.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace Tovo::Interviews {

/// An interview template or a filled interview.
///
/// Template file: UTF-8 without BOM, the line <?xml version="1.0" encoding="UTF-8"?>, then
/// <Interview Name="..."><Questions><Question ID="0" Question="..." Template="..."/>...
/// indented by one space per level. The file is the template's name plus ".xml" in the
/// settings store's interview folder; the date is not stored in it.
class InterviewTemplate {
public:
    /// Why a file operation failed.
    enum class FileError {
        None,
        InvalidName, ///< the name cannot be a file name (empty, a path, "..", refused characters)
        CannotOpen,  ///< the file cannot be opened
        Malformed,   ///< the file is no well-formed XML
        CannotWrite, ///< the file could not be written completely
    };

    /// Today's date, no name, no questions.
    InterviewTemplate();

    /// The question at index; null when index is not below the number of questions.
    InterviewQuestion* GetQuestion(unsigned index) const;
    /// The number of questions.
    unsigned GetQuestionCount() const { return static_cast<unsigned>(questions.size()); }
    /// Appends a question (owned from now on).
    void AddQuestion(std::unique_ptr<InterviewQuestion> question);
    /// Takes the question at index out of the list and hands it back (null when index is out of
    /// range); the later ones move up.
    std::unique_ptr<InterviewQuestion> RemoveQuestion(unsigned index);
    /// Exchanges two questions; nothing unless both indices are in range.
    void SwapQuestions(unsigned a, unsigned b);

    /// Whether name can be a template's file name: not empty, no path separator, no "..", none
    /// of the characters < > : " | ? * or control characters, not ending in a blank or a dot,
    /// and not a device name of the platform (CON, PRN, AUX, NUL, COM1..9, LPT1..9).
    static bool IsValidName(const QString& name);
    /// The template file of this record: interview folder + name + ".xml".
    std::wstring GetFilePath() const;

    /// Reads the interview XML file at path and appends its questions; the name is taken from the
    /// root's Name attribute when present. On failure the record is left as it was, *error (when
    /// given) says why and one log line is written.
    bool Load(const std::wstring& path, FileError* error = nullptr);
    /// Writes the record to its template file (replacing it only once all is written). A name
    /// that cannot be a file name is refused before any file is touched.
    bool Save(FileError* error = nullptr) const;

    int day = 0;
    int month = 0;
    int year = 0;
    std::wstring name;
    std::vector<std::unique_ptr<InterviewQuestion>> questions;
};

} // namespace Tovo::Interviews
