/*
 * Pins down how layout and language numbers map to resource paths, and how style sheet text is
 * read and cut. The path checks compare strings only and open no resource. The reading case works
 * on files in a temporary folder and counts log lines before and after a failed read.
 */
#include "LanguageTable.h"
#include "SkinTable.h"

#include "tovo/utils/Log.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

TEST(SkinTable, EveryLayoutNumberHasItsStyleSheet)
{
    // 6 and -1 lie outside the numbered sheets 0 to 5 and must fall back to the light one, the
    // same path as 1.
    const std::pair<int, const char*> cases[] = {{0, ":/dark.qss"},  {1, ":/light.qss"}, {2, ":/beige.qss"},
                                                 {3, ":/moon.qss"},  {4, ":/grey.qss"},  {5, ":/kurna.qss"},
                                                 {6, ":/light.qss"}, {-1, ":/light.qss"}};
    for (const auto& [layout, path] : cases)
        EXPECT_EQ(SkinTable::StyleSheetPath(layout), QString::fromLatin1(path)) << layout;
}

/// Lines of today's log that contain the text.
int LogLinesWith(const QString& text)
{
    QFile log(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    return static_cast<int>(QString::fromUtf8(log.readAll()).split('\n').filter(text).size());
}

TEST(SkinTable, DamagedOrMissingStyleSheetsGiveWhatCanBeUsed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString damaged = folder.filePath("damaged.qss");
    {
        // The inner scope closes the file, so its bytes are flushed before the sheet is read back.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The explicit length carries the bytes past the NUL: 23 of style, the NUL, then 21 of
        // garbage make 45.
        file.write(QByteArray("QWidget { color: red; }\0garbage after the end", 45));
    }
    EXPECT_EQ(SkinTable::ReadStyleSheetFile(damaged), QStringLiteral("QWidget { color: red; }"));

    const QString missing = folder.filePath("missing.qss");
    // The log may already hold lines, so only the difference counts: one failed read adds exactly
    // one line naming the path.
    const int before = LogLinesWith(missing);
    EXPECT_TRUE(SkinTable::ReadStyleSheetFile(missing).isEmpty());
    EXPECT_EQ(LogLinesWith(missing), before + 1);
}

TEST(SkinTable, GroupBoxHoverStyleIsTheCollapseBlock)
{
    const QString sheet = "QLabel { color: white; }\nQGroupBox#COLLAPSE_EXPAND { border: 1px solid #8aa; }\nQPushButton {}";
    // The block ends at its first closing brace, so the QPushButton rule stays out, and the object
    // name is dropped from the selector.
    EXPECT_EQ(SkinTable::GroupBoxHoverStyle(sheet), QStringLiteral("QGroupBox{ border: 1px solid #8aa; }"));
    EXPECT_TRUE(SkinTable::GroupBoxHoverStyle("QGroupBox { }").isEmpty());
    // The selector is there but no braces follow, so there is no block to return.
    EXPECT_TRUE(SkinTable::GroupBoxHoverStyle("QGroupBox#COLLAPSE_EXPAND border: none").isEmpty());
}

TEST(LanguageTable, NumbersNameTheirTranslations)
{
    EXPECT_EQ(LanguageTable::ProgramTranslation(0), QStringLiteral(":/language/surgery_en"));
    EXPECT_EQ(LanguageTable::ProgramTranslation(1), QStringLiteral(":/language/surgery_en"));
    EXPECT_EQ(LanguageTable::ProgramTranslation(2), QStringLiteral(":/language/surgery_pl"));
    EXPECT_EQ(LanguageTable::ProgramTranslation(5), QStringLiteral(":/language/surgery_rus"));
    EXPECT_EQ(LanguageTable::ProgramTranslation(14), QStringLiteral(":/language/surgery_de"));
    EXPECT_EQ(LanguageTable::ProgramTranslation(15), QStringLiteral(":/language/surgery_en"));
    // Suffixes can differ between the two tables: language 5 is "rus" for the program but "ru" for
    // Qt.
    const std::pair<int, const char*> qt[] = {{3, ":/language/qtbase_it"}, {5, ":/language/qtbase_ru"},
                                              {6, ":/language/qtbase_uk"}, {7, ":/language/qtbase_sk"}};
    for (const auto& [language, path] : qt)
        EXPECT_EQ(LanguageTable::QtTranslation(language), QString::fromLatin1(path));
    // 2 and 14 have a program translation yet give an empty Qt path.
    for (const int language : {0, 1, 2, 4, 8, 14})
        EXPECT_TRUE(LanguageTable::QtTranslation(language).isEmpty()) << language;
}

} // namespace
