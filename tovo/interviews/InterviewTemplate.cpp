/*
 * Keeps an ordered list of owned questions and moves it to and from XML. Load parses the whole
 * file before it touches the record and then appends through AddQuestion; Save checks the name
 * with IsValidName, builds the document in memory and replaces the file that GetFilePath names.
 * Both report the outcome through Report and log failures. Only the name, the question texts and
 * the prepared answers travel through the file, so the date and the notes do not survive a round
 * trip.
 */
#include "tovo/interviews/InterviewTemplate.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"

#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <utility>

namespace Tovo::Interviews {

namespace {

// Callers may pass null when the bool result is enough for them.
void Report(InterviewTemplate::FileError* error, InterviewTemplate::FileError value)
{
    if (error)
        *error = value;
}

} // namespace

InterviewTemplate::InterviewTemplate()
{
    const QDate today = QDate::currentDate();
    day = today.day();
    month = today.month();
    year = today.year();
}

// The pointer stays owned by the record. It survives adding, swapping and removing other
// questions, since the vector moves only the owning pointers, and ends with the question itself.
InterviewQuestion* InterviewTemplate::GetQuestion(unsigned index) const
{
    return index < questions.size() ? questions[index].get() : nullptr;
}

// The question must not be null, because Save dereferences every entry.
void InterviewTemplate::AddQuestion(std::unique_ptr<InterviewQuestion> question)
{
    questions.push_back(std::move(question));
}

std::unique_ptr<InterviewQuestion> InterviewTemplate::RemoveQuestion(unsigned index)
{
    if (index >= questions.size())
        return nullptr;
    // Ownership is moved out before the erase, which would otherwise destroy the question along
    // with its slot.
    std::unique_ptr<InterviewQuestion> taken = std::move(questions[index]);
    questions.erase(questions.begin() + index);
    return taken;
}

void InterviewTemplate::SwapQuestions(unsigned a, unsigned b)
{
    if (a < questions.size() && b < questions.size())
        std::swap(questions[a], questions[b]);
}

bool InterviewTemplate::IsValidName(const QString& name)
{
    static const QRegularExpression refused(QStringLiteral("[<>:\"/\\\\|?*\\x00-\\x1f]"));
    // A device name is refused with an extension too, and in any case: "con" and "Con.old" match,
    // "Console" and "COM10" do not.
    static const QRegularExpression deviceName(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (name.isEmpty() || name.contains(QStringLiteral("..")) || name.contains(refused))
        return false;
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return false;
    return !deviceName.match(name).hasMatch();
}

// Folder and name are joined as they are: the folder setting has to end with a separator, and the
// name is not checked here.
std::wstring InterviewTemplate::GetFilePath() const
{
    return ApplicationSettings::Settings::Instance().GetInterviewFolder() + name + L".xml";
}

bool InterviewTemplate::Load(const std::wstring& path, FileError* error)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        Utils::WriteLog("InterviewTemplate::Load open error(1) '%ls'", path.c_str());
        Report(error, FileError::CannotOpen);
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(&file, &message, &line)) {
        Utils::WriteLog("InterviewTemplate::Load parse error(2) '%ls' line %d: %s", path.c_str(), line,
                        qPrintable(message));
        Report(error, FileError::Malformed);
        return false;
    }
    const QDomElement root = document.documentElement();
    // From here on nothing can fail, which is what keeps the record unchanged on errors. The name
    // is taken over unchecked; Save is where an unusable one is refused.
    if (root.hasAttribute(QStringLiteral("Name")))
        name = root.attribute(QStringLiteral("Name")).toStdWString();
    const QDomElement list = root.firstChildElement(QStringLiteral("Questions"));
    // Document order decides the question order; the ID attribute is not read. Without a Questions
    // element the list is null, the loop does not run and the load still succeeds. Loading into a
    // record that already has questions adds to them.
    for (QDomElement item = list.firstChildElement(QStringLiteral("Question")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("Question")))
        AddQuestion(std::make_unique<InterviewQuestion>(item.attribute(QStringLiteral("Question")),
                                                        item.attribute(QStringLiteral("Template"))));
    Report(error, FileError::None);
    return true;
}

bool InterviewTemplate::Save(FileError* error) const
{
    if (!IsValidName(QString::fromStdWString(name))) {
        Utils::WriteLog("InterviewTemplate::Save name error(1) '%ls'", name.c_str());
        Report(error, FileError::InvalidName);
        return false;
    }
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Interview"));
    root.setAttribute(QStringLiteral("Name"), QString::fromStdWString(name));
    document.appendChild(root);
    QDomElement list = document.createElement(QStringLiteral("Questions"));
    root.appendChild(list);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        QDomElement item = document.createElement(QStringLiteral("Question"));
        item.setAttribute(QStringLiteral("ID"), QString::number(i));
        item.setAttribute(QStringLiteral("Question"), QString::fromStdWString(questions[i]->question));
        item.setAttribute(QStringLiteral("Template"), QString::fromStdWString(questions[i]->answer));
        list.appendChild(item);
    }

    const std::wstring path = GetFilePath();
    // QSaveFile writes to a temporary file, so returning before commit leaves an existing template
    // untouched.
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        Utils::WriteLog("InterviewTemplate::Save open error(2) '%ls'", path.c_str());
        Report(error, FileError::CannotOpen);
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    document.save(stream, 1);
    // The text stream buffers, so it is flushed before its status is read and the file committed.
    // If the status is bad, commit is not called and the old file stays.
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        Utils::WriteLog("InterviewTemplate::Save write error(3) '%ls'", path.c_str());
        Report(error, FileError::CannotWrite);
        return false;
    }
    Report(error, FileError::None);
    return true;
}

} // namespace Tovo::Interviews
