// The notes tab on the sample study, played as a user would: notes are added and changed through
// the note dialog, recoloured, hidden and removed, each one undo step; the rows show the date and
// the first lines of the text, sorted by date; attachments are added from a file, opened from an
// owner-only copy (never a program) and removed; the notes print to PDF (read back with
// pdftotext) and save as UTF-8 text with Polish and Cyrillic letters intact. Screenshots are
// written for review.

#include "tests/components/ModalAnswers.h"
#include "tests/components/OpenedFiles.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/DoubleClick.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/notes/NoteInfoDialog.h"
#include "tovo/components/tabwidgets/NotesTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryAttachementFile.h"
#include "tovo/notes/RegionNote.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QToolBox>

namespace Tovo::Test {
namespace {

using Components::NoteInfoDialog;
using Components::NotesTabWidget;

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/NotesTab-screenshots");
}

// Fills the note dialog as a user types: header, text, a date when given, the colour choice
// (0: none, 1..7) and Ok. The dialog's picture goes to shot when given.
std::function<void(QWidget*)> WriteNote(const QString& header, const QString& text, QDate date, int colour,
                                        const QString& shot = QString())
{
    return [=](QWidget* window) {
        auto* dialog = qobject_cast<NoteInfoDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        const QList<QTextEdit*> edits = dialog->findChildren<QTextEdit*>();
        ASSERT_EQ(edits.size(), 2);
        for (QTextEdit* edit : edits)
            edit->clear();
        QTest::keyClicks(edits[1], header);
        edits[0]->setPlainText(text);
        if (date.isValid())
            dialog->findChild<QDateEdit*>()->setDate(date);
        if (colour > 0)
            QTest::mouseClick(dialog->findChildren<QRadioButton*>()[colour - 1], Qt::LeftButton);
        if (!shot.isEmpty()) {
            EXPECT_TRUE(dialog->grab().save(ShotDir() + "/" + shot));
        }
        dialog->OkClickSlot();
    };
}

class NotesTabWidgetTest : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        LoadSample(Ct::File, true);
        // New notes go to the first scene and the listing shows the active one's: the first
        // scene is made active, as a user picks it.
        study->SetActiveGeometry(0);
        scene = study->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        tab = std::make_unique<NotesTabWidget>(QStringLiteral("Notes"), nullptr, Qt::WindowFlags());
        tab->resize(520, 700);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        tab->SetStudy(study.get());
        list = tab->findChild<QListWidget*>(QStringLiteral("notesList"));
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        tab.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
        study.reset();
    }
    QAction* Action(const char* name) const { return tab->findChild<QAction*>(QString::fromLatin1(name)); }
    // Runs the action with the answers to the windows it opens; the tab refreshed afterwards as
    // the main window does on the study's notification.
    void Trigger(const char* name, std::deque<std::function<void(QWidget*)>> answers)
    {
        ModalAnswers modal(std::move(answers));
        Action(name)->trigger();
        EXPECT_TRUE(modal.AllUsed()) << name;
        tab->SetStudy(study.get());
    }
    // Makes the row whose note has this text current.
    void Select(const std::wstring& text)
    {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().contains(QString::fromStdWString(text).section('\n', 0, 0)))
                list->setCurrentRow(row);
    }
    Notes::RegionNote* NoteWithText(const std::wstring& text) const
    {
        for (const auto& [key, note] : scene->GetRegionNotes())
            if (note->GetText() == text)
                return note;
        return nullptr;
    }

    Geometry::Geometry* scene = nullptr;
    std::unique_ptr<NotesTabWidget> tab;
    QListWidget* list = nullptr;
};

TEST_F(NotesTabWidgetTest, NotesAreAddedChangedRecolouredHiddenAndRemovedWithUndo)
{
    const std::wstring pain = L"B\u00f3l z\u0119ba 36\n\u0431\u043e\u043b\u044c";
    Trigger("addNote", {WriteNote(QStringLiteral("Kontrola"), QString::fromStdWString(pain), QDate(), 3,
                                  QStringLiteral("note-dialog.png"))});
    Trigger("addNote", {WriteNote(QStringLiteral("Earlier"), QStringLiteral("first visit"), QDate(2020, 1, 5), 0)});
    ASSERT_EQ(scene->GetRegionNotes().size(), 2u);
    EXPECT_EQ(UndoSteps(), 2);
    Notes::RegionNote* blue = NoteWithText(pain);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->GetTitle(), L"Kontrola");
    EXPECT_EQ(blue->GetColor().Blue255(), 255);
    EXPECT_EQ(blue->GetColor().Red255(), 0);
    // The header is offered again for the next note.
    EXPECT_EQ(scene->GetNote(), L"Earlier");

    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("2020-01-05 ")));
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral(" first visit")));
    EXPECT_TRUE(list->item(1)->text().endsWith(QString::fromStdWString(L"36\n\u0431\u043e\u043b\u044c")));
    // A new note waits for its region and is not shown yet.
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(tab->grab().save(ShotDir() + "/two-notes.png"));

    // Changing the blue note opens the dialog with blue chosen.
    Select(pain);
    bool blueChosen = false;
    Trigger("changeNote", {[&](QWidget* window) {
                               blueChosen = window->findChildren<QRadioButton*>()[2]->isChecked();
                               WriteNote(QStringLiteral("Kontrola 2"), QStringLiteral("Zmieniony tekst"), QDate(), 0)(window);
                           }});
    EXPECT_TRUE(blueChosen);
    Notes::RegionNote* changed = NoteWithText(L"Zmieniony tekst");
    ASSERT_EQ(changed, blue);
    EXPECT_EQ(changed->GetTitle(), L"Kontrola 2");
    EXPECT_EQ(changed->GetColor().Blue255(), 255);
    EXPECT_EQ(UndoSteps(), 3);

    Select(L"Zmieniony tekst");
    Trigger("changeNoteColor", {PickColour(QColor(128, 0, 0))});
    EXPECT_EQ(changed->GetColor().Red255(), 128);
    EXPECT_EQ(changed->GetColor().Blue255(), 0);
    // A colour that is none of the six opens the dialog with the seventh choice.
    bool customChosen = false;
    Select(L"Zmieniony tekst");
    Trigger("changeNote", {[&](QWidget* window) {
                               customChosen = window->findChildren<QRadioButton*>()[6]->isChecked();
                               qobject_cast<QDialog*>(window)->reject();
                           }});
    EXPECT_TRUE(customChosen);
    EXPECT_EQ(UndoSteps(), 4);

    // Checking a row shows its note as one step; undone, it is hidden again.
    Select(L"Zmieniony tekst");
    list->currentItem()->setCheckState(Qt::Checked);
    EXPECT_TRUE(changed->IsVisible());
    EXPECT_EQ(UndoSteps(), 5);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(changed->IsVisible());

    Select(L"first visit");
    Trigger("removeNote", {});
    EXPECT_EQ(scene->GetRegionNotes().size(), 1u);
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(tab->grab().save(ShotDir() + "/one-removed.png"));
    History::HistoryManager::GetInstance()->Undo();
    tab->SetStudy(study.get());
    EXPECT_EQ(list->count(), 2);
}

TEST_F(NotesTabWidgetTest, RowsShowSixLinesOfThirtyCharacters)
{
    const struct {
        const char* name;
        std::wstring text;
        QString shown;
    } cases[] = {
        {"eight lines", L"1\n2\n3\n4\n5\n6\n7\n8", QStringLiteral("1\n2\n3\n4\n5\n6\n[...]")},
        {"thirty characters", std::wstring(30, L'x'), QString(30, 'x') + QStringLiteral("...")},
        {"twenty-nine characters", std::wstring(29, L'y'), QString(29, 'y')},
        {"empty", L"", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notes::RegionNote note(nullptr);
        note.SetStoredDate(2020, 3, 1);
        note.SetStoredTime(9, 5, 7);
        note.SetStoredText(c.text);
        EXPECT_EQ(NotesTabWidget::RowText(note), QStringLiteral("2020-03-01 09:05:07 ") + c.shown);
    }
}

// Double-clicks the row as a user does: the first press makes it the pressed row.
void DoubleClick(QListWidget* list, QListWidgetItem* row)
{
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    Tovo::Test::DoubleClick(list->viewport(), at);
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(NotesTabWidgetTest, AttachmentsAreAddedOpenedFromAPrivateCopyAndRemoved)
{
    QTemporaryDir source;
    const QString picture = source.filePath(QStringLiteral("RTG 36 żuchwa.png"));
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\0') + QByteArray("end");
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    tab->NotesIndexChangedSlot(1);
    auto* attachments = tab->findChild<QListWidget*>(QStringLiteral("attachmentsList"));
    ASSERT_TRUE(Action("addAttachment")->isEnabled());
    Trigger("addAttachment", {ChooseFile(picture)});
    ASSERT_EQ(scene->GetAttachementFiles().size(), 1u);
    EXPECT_EQ(scene->GetAttachementFiles()[0]->GetData(), bytes);
    EXPECT_EQ(scene->GetAttachementFiles()[0]->GetName(), L"RTG 36 \u017cuchwa.png");
    ASSERT_EQ(attachments->count(), 1);
    EXPECT_EQ(attachments->item(0)->text(), QStringLiteral("RTG 36 żuchwa.png"));
    // Cancelled, and a file larger than the study keeps: nothing is added.
    Trigger("addAttachment", {[](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); }});
    const QString huge = source.filePath(QStringLiteral("huge.bin"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize((qint64(1) << 30) + 1)); // sparse: takes no room
    }
    QString refused;
    Trigger("addAttachment", {ChooseFile(huge), Click(QMessageBox::Ok, &refused)});
    EXPECT_EQ(refused, QStringLiteral("Unable to read selected file"));
    EXPECT_EQ(scene->GetAttachementFiles().size(), 1u);
    EXPECT_TRUE(tab->grab().save(ShotDir() + "/attachments.png"));
    // The added attachment is kept with the study.
    study->SetSavePath(source.filePath(QStringLiteral("with-attachment")).toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());
    {
        Studies::Study loaded(false);
        loaded.SetStudyToLoad(study->GetSavePath(), nullptr);
        ASSERT_TRUE(loaded.Load(nullptr));
        ASSERT_NE(loaded.GetGeometry(0), nullptr);
        ASSERT_EQ(loaded.GetGeometry(0)->GetAttachementFiles().size(), 1u);
        EXPECT_EQ(loaded.GetGeometry(0)->GetAttachementFiles()[0]->GetData(), bytes);
        EXPECT_EQ(loaded.GetGeometry(0)->GetAttachementFiles()[0]->GetName(), L"RTG 36 \u017cuchwa.png");
    }

    // A double click opens a copy of the bytes in an owner-only folder of its own.
    OpenedFiles desktop;
    DoubleClick(attachments, attachments->item(0));
    ASSERT_EQ(desktop.opened.size(), 1);
    const QFileInfo copy(desktop.opened[0]);
    EXPECT_EQ(copy.fileName(), QStringLiteral("RTG_36__uchwa.png"));
    EXPECT_EQ(Contents(copy.filePath()), bytes);
    const auto othersMay = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                           QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(copy.permissions() & (othersMay | QFile::ExeOwner), QFile::Permissions());
    const QDir privateFolder = QFileInfo(copy.path()).dir();
    EXPECT_EQ(QFileInfo(privateFolder.path()).permissions() & othersMay, QFile::Permissions());

    // Names from a study file written elsewhere point nowhere else; programs are not opened.
    const struct {
        const char* name;
        QByteArray data;
        QString opened; // the copy's name; empty: refused
    } cases[] = {
        {"..\\..\\evil.txt", "text", QStringLiteral("evil.txt")},
        {"../../../etc/passwd", "text", QStringLiteral("passwd")},
        {"..", "text", QStringLiteral("_")},
        {"notes; rm -rf ~.txt", "text", QStringLiteral("notes__rm__rf__.txt")},
        {"setup.EXE", "MZ", QString()},
        {"start.desktop", "[Desktop Entry]\nExec=sh\n", QString()},
        // An ELF program (64-bit, little-endian, of the executable type) without an extension.
        {"scan", QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(9, '\0') + QByteArray("\x02\x00\x3e\x00", 4) +
                     QByteArray(44, '\0'),
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->GetAttachementFiles().push_back(
            new Geometry::GeometryAttachementFile(c.data, QString::fromUtf8(c.name).toStdWString(), std::wstring()));
        tab->SetStudy(study.get());
        desktop.opened.clear();
        QString warning;
        {
            ModalAnswers modal({Click(QMessageBox::Ok, &warning)});
            DoubleClick(attachments, attachments->item(attachments->count() - 1));
            if (c.opened.isEmpty()) {
                EXPECT_TRUE(WaitUntil([&] { return modal.AllUsed(); }));
            }
        }
        if (c.opened.isEmpty()) {
            EXPECT_EQ(warning, QStringLiteral("The attachement is a program and will not be opened."));
            EXPECT_TRUE(desktop.opened.isEmpty());
            continue;
        }
        EXPECT_TRUE(warning.isEmpty());
        ASSERT_EQ(desktop.opened.size(), 1);
        const QFileInfo opened(desktop.opened[0]);
        EXPECT_EQ(opened.fileName(), c.opened);
        EXPECT_EQ(QFileInfo(opened.path()).dir(), privateFolder);
        EXPECT_EQ(Contents(opened.filePath()), c.data);
    }

    // Removing asks first; No keeps the attachment, Yes removes the current one.
    attachments->setCurrentRow(0);
    Trigger("removeAttachment", {Click(QMessageBox::No)});
    ASSERT_EQ(scene->GetAttachementFiles().size(), 1u + std::size(cases));
    attachments->setCurrentRow(0);
    Trigger("removeAttachment", {Click(QMessageBox::Yes)});
    ASSERT_EQ(scene->GetAttachementFiles().size(), std::size(cases));
    EXPECT_EQ(attachments->count(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(attachments->item(0)->text(), QStringLiteral("..\\..\\evil.txt"));
}

class NotesOutputTest : public NotesTabWidgetTest {
protected:
    void SetUp() override
    {
        NotesTabWidgetTest::SetUp();
        for (const auto& [title, text, day] :
             {std::tuple{L"Wizyta", L"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144", 7},
              std::tuple{L"\u041f\u0440\u0438\u0451\u043c", L"\u0416\u0435\u0432\u0430\u043d\u0438\u0435 \u0432 \u043d\u043e\u0440\u043c\u0435", 8}}) {
            const std::uint8_t key = scene->AddRegionNote(title, 0, 0, 0, true, 0xff0000ffu);
            ASSERT_NE(key, Geometry::Geometry::NoRegionNoteKey);
            scene->GetRegionNote(key)->SetTextAndDate(text, 2019, 12, day, false);
        }
        tab->SetStudy(study.get());
        ASSERT_EQ(list->count(), 2);
    }
};

TEST_F(NotesOutputTest, NotesSaveAsUtf8TextWithTheirLettersIntact)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    list->setCurrentRow(0);
    Trigger("saveAllNotes", {ChooseFile(path)});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString separator = QStringLiteral("\n\n") + QString(124, '-') + QStringLiteral("\n\n");
    const QString expected = QStringLiteral("2019/12/7\n\nWizyta\nZażółć gęślą jaźń") + separator +
                             QStringLiteral("2019/12/8\n\nПриём\nЖевание в норме") + separator;
    EXPECT_EQ(file.readAll(), expected.toUtf8());
    file.close();

    list->setCurrentRow(1);
    const QString selected = folder.filePath(QStringLiteral("selected.txt"));
    Trigger("saveSelectedNote", {ChooseFile(selected)});
    file.setFileName(selected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("2019/12/8\n\nПриём\nЖевание в норме"));
    file.close();

    // Cancelled: nothing written.
    QFile::remove(path);
    list->setCurrentRow(0);
    Trigger("saveAllNotes", {[](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); }});
    EXPECT_FALSE(QFile::exists(path));
    // Unwritable (a file system that takes no files): the error box, nothing written.
    QString message;
    list->setCurrentRow(0);
    Trigger("saveAllNotes", {ChooseFile(QStringLiteral("/proc/velistra-notes.txt")), Click(QMessageBox::Ok, &message)});
    EXPECT_EQ(message, QStringLiteral("Unable to open selected file to write"));
}

TEST_F(NotesOutputTest, NotesPrintToPdfAndLongNotesRunOnANewPage)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("notes.pdf"));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    list->setCurrentRow(0);
    tab->paintAllNotes(&printer);
    QByteArray text;
    ASSERT_EQ(RunProgram(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}, &text), 0);
    const QString pages = QString::fromUtf8(text);
    for (const char* expected : {"2019/12/7", "Wizyta", "Zażółć gęślą jaźń", "Приём", "Жевание в норме"})
        EXPECT_TRUE(pages.contains(QString::fromUtf8(expected))) << expected << "\n" << text.constData();

    // Seventy lines: 64 on the first page (y 50 to 995), the rest on the second.
    std::wstring seventy;
    for (int i = 1; i <= 70; ++i)
        seventy += (i > 1 ? L"\nline " : L"line ") + std::to_wstring(i);
    scene->GetRegionNotes().begin()->second->SetTextAndDate(seventy, 2019, 12, 7, false);
    scene->GetRegionNotes().begin()->second->SetTitle(L"");
    tab->SetStudy(study.get());
    list->setCurrentRow(0);
    QPrinter second(QPrinter::ScreenResolution);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(folder.filePath(QStringLiteral("long.pdf")));
    tab->paintSelectedNote(&second);
    QByteArray firstPage, secondPage;
    ASSERT_EQ(RunProgram(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", second.outputFileName(), "-"}, &firstPage), 0);
    ASSERT_EQ(RunProgram(QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", second.outputFileName(), "-"}, &secondPage), 0);
    // Date line, blank, empty title, then lines 1 to 61 make 64 lines.
    EXPECT_TRUE(firstPage.contains("line 61\n")) << firstPage.constData();
    EXPECT_FALSE(firstPage.contains("line 62")) << firstPage.constData();
    EXPECT_TRUE(secondPage.contains("line 62")) << secondPage.constData();
    EXPECT_TRUE(secondPage.contains("line 70")) << secondPage.constData();
}

} // namespace
} // namespace Tovo::Test
