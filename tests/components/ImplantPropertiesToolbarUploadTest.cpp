// The guiding export of the implant properties tool bar, answered by the test: the files it drops
// into the upload folder (names, numbering, the "(k)" counter, the client identifier), their
// contents against the independent STLX decoder, the confirmation and safety-zone questions, the
// duplicate question of the upload flow, a failed write, and the default sleeves it leaves as
// undo steps.
#include "tests/components/ModalAnswers.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/applicationsettings/UploadHistory.h"
#include "tovo/components/ImplantPropertiesToolbar.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/SharedValues.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace Tovo::Test {
namespace {

using Components::ImplantPropertiesToolbar;

const QString Summary = QStringLiteral("File upload");

class GuidingUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        savedIdentification = Utils::IdentificationText();
        Utils::IdentificationText() = "VL1";
        uploadFolder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetUploadFolder());
        QFile::remove(uploadFolder.chopped(1)); // a test may have put a file in its place
        ForgetUploads();
        study = std::make_unique<Studies::Study>(true);
        toolbar.SetStudy(study.get());
        entry.GetLayer(0)->SetHeights({10.0});
        entry.GetLayer(0)->SetRadii({2.05, 2.05});
    }

    void TearDown() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        study.reset();
        Utils::IdentificationText() = savedIdentification;
    }

    // An empty upload folder and an empty upload history.
    void ForgetUploads()
    {
        QDir(uploadFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(uploadFolder));
        const auto& settings = ApplicationSettings::Settings::Instance();
        QFile::remove(QString::fromStdWString(settings.GetApplicationFolder() +
                                              ApplicationSettings::Settings::GetApplicationName() + L"Uploads.xml"));
    }

    Geometry::Geometry& Scene() { return *study->GetActiveGeometry(); }

    void AddObject(int id, const std::wstring& name)
    {
        MakeTetrahedron(Scene().AddGeometryObject(id, name), Math::Point(float(id), 0, 0), 5.0f);
    }

    Implants::Implant* AddImplant(float x, int tooth, const std::wstring& name = L"BL 4.1x10")
    {
        Math::Matrix placement;
        placement.Translate(x, 2.0f, -3.0f);
        placement.RotateX(20.0f);
        EXPECT_TRUE(Scene().CreateImplant(&entry, placement));
        Implants::Implant* implant = Scene().GetImplants().back();
        implant->SetName(name);
        implant->GetImplantParameters().toothNumber = tooth;
        return implant;
    }

    void SetAccount(const std::wstring& code1, const std::wstring& code2, const std::wstring& jaw)
    {
        Studies::ClientAccount account;
        account.code1 = code1;
        account.code2 = code2;
        account.jaw = jaw;
        account.year = 2024;
        account.month = 1;
        account.day = 31;
        account.hour = 9;
        account.minute = 15;
        study->SetClientAccount(account);
    }

    // The files the upload flow wrote (those with its own prefix), the prefix taken off, in the
    // order of the names left; full receives every file of the folder, those of the flow first in
    // the same order. Each file's prefix holds its own moment of writing, which may tick over a
    // second between files, so the full names do not give the order.
    QStringList Uploaded(QStringList* full = nullptr) const
    {
        const QRegularExpression prefix(QStringLiteral("^VL1_\\d{8}_\\d{6}_"));
        std::vector<std::pair<QString, QString>> written;
        QStringList others;
        const QStringList files = QDir(uploadFolder).entryList(QDir::Files, QDir::Name);
        for (const QString& file : files) {
            if (prefix.match(file).hasMatch())
                written.emplace_back(QString(file).remove(prefix), file);
            else
                others << file;
        }
        std::sort(written.begin(), written.end());
        QStringList names;
        QStringList ordered;
        for (const auto& [name, file] : written) {
            names << name;
            ordered << file;
        }
        if (full)
            *full = ordered + others;
        return names;
    }

    // Runs the export from an empty undo history with the answers; the titles of the windows
    // that opened.
    QStringList Export(std::deque<std::function<void(QWidget*)>> actions)
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        ModalAnswers answers(std::move(actions));
        toolbar.ExportGuidingTriggered();
        EXPECT_TRUE(answers.AllUsed());
        return answers.Titles();
    }

    Implants::ImplantSettings entry;
    std::unique_ptr<Studies::Study> study;
    QWidget parent;
    ImplantPropertiesToolbar toolbar{&parent};
    QString uploadFolder;
    std::string savedIdentification;
};

// The base name the export gives its files: client identifier, account time, jaw code, then the
// identification text and a date and time.
QString BasePattern(const QString& client) { return QRegularExpression::escape(client) + QStringLiteral("VL1_\\d{8}_\\d{6}_"); }

TEST_F(GuidingUpload, ModelsAndGuidingAxesLeaveNumberedInSceneOrder)
{
    SetAccount(L" def", L"abcd", L"UJ");
    AddObject(1, L"Model");
    AddObject(2, L"Antagonist");
    Implants::Implant* first = AddImplant(0.0f, 36);
    Implants::Implant* second = AddImplant(25.0f, 37);
    ASSERT_TRUE(first->GetDefinition()->GetLayer(9)->GetHeights().empty());

    const QStringList titles = Export({ClickText(QStringLiteral("Confirm")), Click(QMessageBox::Ok)});
    EXPECT_EQ(titles, QStringList({QStringLiteral("Confirm upload"), Summary}));

    QStringList files;
    const QStringList names = Uploaded(&files);
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    ASSERT_EQ(names.size(), 3);
    const QString base = BasePattern(QStringLiteral("ABCDEF_20240131_091500_UJ_"));
    const QStringList expected = {QStringLiteral("BL_4_1x10tooth36_2_from_3"), QStringLiteral("BL_4_1x10tooth37_3_from_3"),
                                  QStringLiteral("Model_1_from_3")};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(QRegularExpression("^" + base + expected[i] + "\\.stlx$").match(names[i]).hasMatch())
            << names[i].toStdString();

    // Each file is listed in the upload history under its content digest.
    ApplicationSettings::UploadHistory* history = ApplicationSettings::UploadHistory::Instance();
    for (const QString& file : files) {
        QFile content(uploadFolder + file);
        ASSERT_TRUE(content.open(QIODevice::ReadOnly));
        EXPECT_TRUE(history->Contains(ApplicationSettings::UploadHistory::Identifier(content.readAll())));
    }

    // The implant files hold a cylinder of radius 2 around the implant's axis, as long as the
    // default sleeve the export gave the implant.
    const auto& key = ApplicationSettings::Settings::Instance().StlxScrambleKey;
    const QString keyHex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.data()), 16).toHex());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Implants::Implant* implant = i == 0 ? first : second;
        const Implants::ImplantLayer* sleeve = implant->GetDefinition()->GetLayer(9);
        ASSERT_DOUBLE_EQ(sleeve->GetHeight(), 6.0);
        // Where the sleeve's own mesh runs along the implant axis (layer space z).
        double sleeveLow = 1e9, sleeveHigh = -1e9;
        for (int v = 0; v < sleeve->GetVertexCount(); ++v) {
            sleeveLow = std::min(sleeveLow, double(sleeve->GetVertices()[v].position.z));
            sleeveHigh = std::max(sleeveHigh, double(sleeve->GetVertices()[v].position.z));
        }
        const QJsonObject decoded = RunExportersTool(
            "decode_stlx.py",
            {uploadFolder + files[i], keyHex, QString::number(Geometry::Exporters::StlxFormat::SizeMask)});
        const QJsonArray vertices = decoded["vertices"].toArray();
        ASSERT_GT(vertices.size(), 0);
        const Math::Matrix world = Scene().GetItemMatrix(implant);
        const Math::Vector axis(world.m[8], world.m[9], world.m[10]);
        const Math::Point origin(world.m[12], world.m[13], world.m[14]);
        double lowest = 1e9, highest = -1e9;
        for (const QJsonValue& value : vertices) {
            const QJsonArray p = value.toArray();
            const Math::Vector d(float(p[0].toDouble() - origin.x), float(p[1].toDouble() - origin.y),
                                 float(p[2].toDouble() - origin.z));
            const double along = d.x * axis.x + d.y * axis.y + d.z * axis.z;
            const double across = std::sqrt(std::max(0.0, double(d.x * d.x + d.y * d.y + d.z * d.z) - along * along));
            EXPECT_LT(across, 2.0 + 1e-3);
            lowest = std::min(lowest, along);
            highest = std::max(highest, along);
        }
        EXPECT_NEAR(lowest, sleeveLow, 1e-3);
        EXPECT_NEAR(highest, sleeveHigh, 1e-3);
        EXPECT_NEAR(highest - lowest, 6.0, 1e-3);
    }

    // The default sleeves stay as undo steps of their own.
    EXPECT_EQ(UndoAllSteps(), 2);
    EXPECT_TRUE(first->GetDefinition()->GetLayer(9)->GetHeights().empty());
    EXPECT_TRUE(second->GetDefinition()->GetLayer(9)->GetHeights().empty());
}

TEST_F(GuidingUpload, DecliningWritesNothingAndChangesNothing)
{
    AddObject(1, L"Model");
    // Two overlapping pairs of implants.
    AddImplant(0.0f, 36, L"A");
    AddImplant(2.0f, 37, L"B");
    AddImplant(40.0f, 46, L"C");
    AddImplant(42.0f, 47, L"D");
    QString question;
    const struct {
        const char* what;
        std::deque<std::function<void(QWidget*)>> answers;
        QStringList titles;
    } cases[] = {
        {"cancelled confirmation", {ClickText(QStringLiteral("Cancel"))}, {QStringLiteral("Confirm upload")}},
        {"no to the safety zones",
         {ClickText(QStringLiteral("Confirm")), Click(QMessageBox::No, &question)},
         {QStringLiteral("Confirm upload"), QStringLiteral("Check safety zones")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Export(c.answers), c.titles);
        EXPECT_TRUE(Uploaded().isEmpty());
        EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
        for (Implants::Implant* implant : Scene().GetImplants())
            EXPECT_TRUE(implant->GetDefinition()->GetLayer(9)->GetHeights().empty());
    }
    EXPECT_EQ(question, QStringLiteral("Distances between: A (1), tooth: 36 and B (2), tooth: 37, C (3), tooth: 46 and "
                                       "D (4), tooth: 47; are too small, do you want to export anyway?"));
}

TEST_F(GuidingUpload, OneCollidingPairIsNamedAndYesExportsAnyway)
{
    AddImplant(0.0f, -1, L"A");
    AddImplant(2.0f, -1, L"B");
    QString question;
    EXPECT_EQ(Export({ClickText(QStringLiteral("Confirm")), Click(QMessageBox::Yes, &question),
                      Click(QMessageBox::Ok)}),
              QStringList({QStringLiteral("Confirm upload"), QStringLiteral("Check safety zones"), Summary}));
    EXPECT_EQ(question, QStringLiteral("Distance between A (1) and B (2) is too small, do you want to export anyway?"));
    // Without tooth numbers the names carry no "tooth"; an empty account leaves the client part
    // empty (its separators made safe, as every character of an upload name but letters and digits).
    const QStringList names = Uploaded();
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(QRegularExpression("^___" + BasePattern("") + "A_1_from_2\\.stlx$").match(names[0]).hasMatch())
        << names[0].toStdString();
    EXPECT_TRUE(QRegularExpression("^___" + BasePattern("") + "B_2_from_2\\.stlx$").match(names[1]).hasMatch())
        << names[1].toStdString();
}

TEST_F(GuidingUpload, AFileUnderTheExactNameMakesTheCounterRunAndEarlierUploadsDoNot)
{
    SetAccount(L"", L"", L"LJ");
    AddImplant(0.0f, 36);
    AddImplant(30.0f, -1);
    // Files under the exact names the export would choose in this second or the next few.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 4; ++s) {
        const QString base = QStringLiteral("-20240131-091500-LJ_VL1") + now.addSecs(s).toString("_yyyyMMdd_HHmmss_");
        for (const QString& name : {base + "BL_4_1x10tooth36_1_from_2", base + "BL_4_1x10_2_from_2"}) {
            QFile file(uploadFolder + name + ".stlx");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("placed by hand");
        }
    }
    ASSERT_EQ(Export({ClickText(QStringLiteral("Confirm")), Click(QMessageBox::Ok)}).size(), 2);
    QStringList written = Uploaded();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.filter(QRegularExpression("_BL_4_1x10tooth36_1_from_2_1_\\.stlx$")).size(), 1)
        << written.join(' ').toStdString();
    EXPECT_EQ(written.filter(QRegularExpression("_BL_4_1x10_1__2_from_2\\.stlx$")).size(), 1)
        << written.join(' ').toStdString();

    // A second export finds the same contents already waiting: the upload flow asks even though
    // the export made it silent. Declining one file skips it and the numbering goes on.
    ForgetUploads();
    ASSERT_EQ(Export({ClickText(QStringLiteral("Confirm")), Click(QMessageBox::Ok)}).size(), 2);
    QString waiting;
    EXPECT_EQ(Export({ClickText(QStringLiteral("Confirm")), ClickText(QStringLiteral("Cancel"), &waiting),
                      ClickText(QStringLiteral("Confirm")), Click(QMessageBox::Ok)}),
              QStringList({"Confirm upload", "Confirm upload", "Confirm upload", Summary}));
    EXPECT_TRUE(waiting.startsWith("File \"-20240131-091500-LJ_VL1_")) << waiting.toStdString();
    EXPECT_TRUE(waiting.contains("tooth36_1_from_2\" is already exported and it is waiting for uploading."));
    written = Uploaded();
    ASSERT_EQ(written.size(), 3) << written.join(' ').toStdString();
    EXPECT_FALSE(written.join(' ').contains("from_2_1_") || written.join(' ').contains("x10_1__"));
    EXPECT_EQ(written.filter("tooth36_1_from_2").size(), 1);
    EXPECT_EQ(written.filter("BL_4_1x10_2_from_2").size(), 2);
}

TEST_F(GuidingUpload, AccountTextsNeverLeadOutOfTheUploadFolder)
{
    SetAccount(L"..", L"/..", L"/../../../outside");
    AddObject(1, L"Model");
    AddImplant(0.0f, 36);
    Export({ClickText(QStringLiteral("Confirm")), Click(QMessageBox::Ok)});
    EXPECT_EQ(Uploaded().size(), 2);
    // Every file the export wrote anywhere under the test's home lies in the upload folder.
    const QString uploadPath = QFileInfo(uploadFolder).canonicalFilePath();
    QDirIterator files(QDir::homePath(), {QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int stlx = 0;
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        if (file.lastModified().secsTo(QDateTime::currentDateTime()) > 60 || !file.fileName().contains("stlx"))
            continue;
        ++stlx;
        EXPECT_EQ(file.canonicalPath(), uploadPath) << file.filePath().toStdString();
    }
    EXPECT_EQ(stlx, 2);
}

TEST_F(GuidingUpload, AFailedWriteStopsTheExportAfterOneErrorBox)
{
    AddObject(1, L"Model");
    AddObject(2, L"Set-up");
    AddImplant(0.0f, 36);
    // The upload folder cannot be written: a plain file stands in its place.
    ASSERT_TRUE(QDir(uploadFolder).removeRecursively());
    QFile blocker(uploadFolder.chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(Export({ClickText(QStringLiteral("Confirm")), Click(QMessageBox::Ok)}),
              QStringList({QStringLiteral("Confirm upload"), QStringLiteral("Export error")}));
    // Nothing past the first file was tried: the implant kept its empty sleeve.
    EXPECT_TRUE(Scene().GetImplants().front()->GetDefinition()->GetLayer(9)->GetHeights().empty());
    blocker.remove();
}

} // namespace
} // namespace Tovo::Test
