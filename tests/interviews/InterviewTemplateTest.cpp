// Interview templates: the question list operations, the template file written and read back
// (checked with xmllint and Python's XML reader), names that cannot be file names refused before
// anything is written, and files that cannot be read or are malformed reported with the record
// left as it was.

#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/interviews/InterviewTemplate.h"
#include "tovo/utils/Log.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tovo::Interviews {
namespace {

using FileError = InterviewTemplate::FileError;

// Gives each test an empty interview folder at the place the settings name. Files are written and
// read there for real, so the tests share one folder and rely on SetUp clearing it rather than on
// any cleanup afterwards.
class InterviewTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetInterviewFolder());
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // The names of everything in the interview folder and beside it.
    static QStringList Around(const QString& folder)
    {
        QDir here(folder);
        QDir parent(folder);
        // The parent is listed too, because a name such as ../outside would put its file there.
        parent.cdUp();
        return here.entryList(QDir::AllEntries | QDir::NoDotAndDotDot) +
               parent.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // Writes the text as it is, so it may be malformed on purpose. The file object closes when the
    // function returns, so the path handed back names a complete file.
    std::wstring WriteXml(const char* name, const QByteArray& text) const
    {
        const QString path = QDir(folder).filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path.toStdWString();
    }
    // Reads the file with a separate XML reader, so a mistake that Save and Load share cannot
    // cancel out. Output that is no JSON object comes back as an empty one, and the checks on its
    // members then fail as well.
    static QJsonObject ReadWithPython(const std::wstring& path)
    {
        QByteArray out;
        EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                   {QStringLiteral(VELISTRA_SOURCE_DIR "/tests/interviews/interview_xml.py"),
                                    QString::fromStdWString(path)},
                                   &out),
                  0)
            << out.constData();
        return QJsonDocument::fromJson(out).object();
    }

    QString folder;
};

// Ownership passes on to AddQuestion. The texts are read as UTF-8, which the Polish and Cyrillic
// literals need.
std::unique_ptr<InterviewQuestion> Question(const char* question, const char* answer)
{
    return std::make_unique<InterviewQuestion>(QString::fromUtf8(question), QString::fromUtf8(answer));
}

TEST_F(InterviewTemplateTest, SavedTemplateIsWellFormedAndLoadsBackEqualExceptTheDate)
{
    InterviewTemplate original;
    original.name = L"Wywiad \u017c\u00f3\u0142\u0107 \u0416";
    // A day and year unlike today's, so that getting the current date after loading shows the file
    // carries no date.
    original.day = 1;
    original.year = 1999;
    // Markup characters must be escaped, and the line break and tab must be written as character
    // references: an XML reader turns bare ones inside an attribute into blanks. The blanks at
    // either end of the third question must survive as well.
    original.AddQuestion(Question("Bóle <głowy> & \"migreny\"?", "Tak, często\nrano\tteż"));
    original.AddQuestion(Question("Алергии?", ""));
    original.AddQuestion(Question("  leading blanks", "trailing blanks  "));
    ASSERT_TRUE(original.Save());
    const std::wstring path = original.GetFilePath();
    EXPECT_EQ(QString::fromStdWString(path), QDir(folder).filePath(QStringLiteral("Wywiad żółć Ж.xml")));

    QByteArray lint;
    EXPECT_EQ(Tovo::Test::RunProgram(QStringLiteral("xmllint"), {"--noout", QString::fromStdWString(path)}, &lint), 0)
        << lint.constData();
    const QJsonObject xml = ReadWithPython(path);
    EXPECT_EQ(xml["first_line"].toString(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE(xml["bom"].toBool());
    EXPECT_EQ(xml["root"].toString(), QStringLiteral("Interview"));
    // Whole objects are compared, so an extra attribute, a date for instance, would fail too.
    EXPECT_EQ(xml["attributes"].toObject(), (QJsonObject{{"Name", "Wywiad żółć Ж"}}));
    const QJsonArray questions = xml["questions"].toArray();
    ASSERT_EQ(questions.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const InterviewQuestion& q = *original.GetQuestion(static_cast<unsigned>(i));
        // The ID is the position counted from 0, written as text: the second question has "1".
        EXPECT_EQ(questions[i].toObject(), (QJsonObject{{"ID", QString::number(i)},
                                                        {"Question", QString::fromStdWString(q.question)},
                                                        {"Template", QString::fromStdWString(q.answer)}}))
            << i;
    }

    InterviewTemplate loaded;
    // Starts at a wrong value, so that None afterwards shows Load sets the result on success too.
    FileError error = FileError::Malformed;
    ASSERT_TRUE(loaded.Load(path, &error));
    EXPECT_EQ(error, FileError::None);
    EXPECT_EQ(loaded.name, original.name);
    EXPECT_EQ(QDate(loaded.year, loaded.month, loaded.day), QDate::currentDate());
    ASSERT_EQ(loaded.GetQuestionCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.GetQuestion(i)->question, original.GetQuestion(i)->question) << i;
        EXPECT_EQ(loaded.GetQuestion(i)->answer, original.GetQuestion(i)->answer) << i;
    }
}

TEST_F(InterviewTemplateTest, TemplateWithoutQuestionsWritesAnEmptyListAndLoadsBack)
{
    InterviewTemplate empty;
    empty.name = L"Nothing yet";
    ASSERT_TRUE(empty.Save());
    EXPECT_EQ(ReadWithPython(empty.GetFilePath())["questions"].toArray().size(), 0);
    InterviewTemplate loaded;
    EXPECT_TRUE(loaded.Load(empty.GetFilePath()));
    EXPECT_EQ(loaded.name, L"Nothing yet");
    EXPECT_EQ(loaded.GetQuestionCount(), 0u);
}

TEST_F(InterviewTemplateTest, NamesThatCannotBeFileNamesAreRefusedAndNothingIsWritten)
{
    // Taken before the first attempt and compared after the last, so a file written for any
    // refused name shows up.
    const QStringList before = Around(folder);
    // The names cover the empty one, both slashes, two dots in a row anywhere, characters Windows
    // forbids, a control character, a dot or blank at the end, and device names in either case,
    // with or without an extension.
    const char* hostile[] = {"",        "a/b",    "a\\b",  "..",      "../outside", "x..y", "a:b",
                             "what?",   "star*",  "pipe|", "<angle>", "quote\"",    "tab\t", "dot.",
                             "blank ",  "CON",    "nul.txt", "com1",  "LPT9"};
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        InterviewTemplate record;
        record.name = QString::fromUtf8(name).toStdWString();
        record.AddQuestion(Question("q", "a"));
        EXPECT_FALSE(InterviewTemplate::IsValidName(QString::fromUtf8(name)));
        FileError error = FileError::None;
        EXPECT_FALSE(record.Save(&error));
        EXPECT_EQ(error, FileError::InvalidName);
    }
    EXPECT_EQ(Around(folder), before);
    // Single dots inside a name, digits, brackets, a number sign and letters outside ASCII stay
    // allowed, so the rule must not be tightened to plain letters.
    for (const char* name : {"Wywiad 2024", "a.b", "Ankieta (dzieci) #1", "Анкета"})
        EXPECT_TRUE(InterviewTemplate::IsValidName(QString::fromUtf8(name))) << name;
}

TEST_F(InterviewTemplateTest, FilesWrittenElsewhereLoadTheirQuestionElementsOnly)
{
    // The root's name does not matter, but its Name attribute is taken. Inside the list just the
    // elements spelled exactly Question count: the comment, the Note and the lower-case one are
    // passed over, leaving first and second.
    const std::wstring path = WriteXml("other.xml",
                                       "<Other Name=\"Renamed\"><Questions>"
                                       "<Question Question=\"first\" Template=\"one\"/>"
                                       "<!-- a comment between two questions -->"
                                       "<Note Question=\"not a question\"/>"
                                       "<question Question=\"wrong case\"/>"
                                       "<Question Question=\"second\"/>"
                                       "</Questions></Other>");
    InterviewTemplate record;
    record.AddQuestion(Question("kept", "before"));
    ASSERT_TRUE(record.Load(path));
    EXPECT_EQ(record.name, L"Renamed");
    // Load appends to what the record already holds: one question kept and two read make three.
    ASSERT_EQ(record.GetQuestionCount(), 3u);
    EXPECT_EQ(record.GetQuestion(0)->question, L"kept");
    EXPECT_EQ(record.GetQuestion(1)->answer, L"one");
    EXPECT_EQ(record.GetQuestion(2)->question, L"second");
    EXPECT_TRUE(record.GetQuestion(2)->answer.empty());

    InterviewTemplate unnamed;
    unnamed.name = L"kept name";
    // A file without the Name attribute and without a question list is still accepted, and the
    // name set before stays.
    ASSERT_TRUE(unnamed.Load(WriteXml("bare.xml", "<Interview/>")));
    EXPECT_EQ(unnamed.name, L"kept name");
    EXPECT_EQ(unnamed.GetQuestionCount(), 0u);
}

TEST_F(InterviewTemplateTest, UnreadableAndMalformedFilesAreReportedAndTheRecordKept)
{
    QTemporaryDir logs;
    const std::wstring savedPrefix = Utils::GetLogPrefix();
    // The log prefix is global, so it is pointed at a temporary folder and put back at the end,
    // before that folder is deleted.
    Utils::SetLogPrefix(logs.filePath(QStringLiteral("Log")).toStdWString());
    const struct {
        const char* name;
        std::wstring path;
        FileError error;
        const char* line;
    } cases[] = {
        {"missing", QDir(folder).filePath(QStringLiteral("missing.xml")).toStdWString(), FileError::CannotOpen,
         "InterviewTemplate::Load open error(1)"},
        {"unclosed", WriteXml("unclosed.xml", "<Interview Name=\"Broken\"><Questions><Question Question=\"q\">"),
         FileError::Malformed, "InterviewTemplate::Load parse error(2)"},
        {"not xml", WriteXml("text.xml", "just some text"), FileError::Malformed,
         "InterviewTemplate::Load parse error(2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the log first means the single line counted below belongs to this case.
        QFile::remove(QString::fromStdWString(Utils::GetLogFileName()));
        InterviewTemplate record;
        record.name = L"Old";
        record.AddQuestion(Question("old question", "old answer"));
        FileError error = FileError::None;
        EXPECT_FALSE(record.Load(c.path, &error));
        EXPECT_EQ(error, c.error);
        // The unclosed file names itself Broken and opens a question before the parser meets its
        // end, so Old staying in place shows that nothing is applied until the whole file has
        // parsed.
        EXPECT_EQ(record.name, L"Old");
        ASSERT_EQ(record.GetQuestionCount(), 1u);
        EXPECT_EQ(record.GetQuestion(0)->question, L"old question");
        QFile log(QString::fromStdWString(Utils::GetLogFileName()));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray lines = log.readAll();
        EXPECT_EQ(lines.count('\n'), 1) << lines.constData();
        EXPECT_TRUE(lines.contains(c.line)) << lines.constData();
    }
    Utils::SetLogPrefix(savedPrefix);
}

TEST(InterviewTemplateQuestions, IndicesOutOfRangeChangeNothing)
{
    InterviewTemplate record;
    record.AddQuestion(Question("a", "1"));
    record.AddQuestion(Question("b", "2"));
    EXPECT_EQ(record.GetQuestion(2), nullptr);
    // One index in range is not enough: the count is 2, so index 2 is past the end and the swap is
    // dropped whole.
    record.SwapQuestions(0, 2);
    EXPECT_EQ(record.GetQuestion(0)->question, L"a");
    record.SwapQuestions(1, 0);
    EXPECT_EQ(record.GetQuestion(0)->question, L"b");
    EXPECT_EQ(record.RemoveQuestion(5), nullptr);
    EXPECT_EQ(record.GetQuestionCount(), 2u);
    // The caller becomes the owner of the removed question, and the ones after it move down, so a
    // is now at index 0.
    const std::unique_ptr<InterviewQuestion> taken = record.RemoveQuestion(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->question, L"b");
    ASSERT_EQ(record.GetQuestionCount(), 1u);
    EXPECT_EQ(record.GetQuestion(0)->question, L"a");
    record.RemoveQuestion(0);
    EXPECT_EQ(record.GetQuestionCount(), 0u);
}

} // namespace
} // namespace Tovo::Interviews
