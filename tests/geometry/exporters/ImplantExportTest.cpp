// Uploading one layer of an implant: a layer without faces is refused, and the layer leaves at
// the implant's own place or at the placement given instead (decoded by decode_stlx.py).
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/exporters/BaseGeometryExporter.h"
#include "tovo/geometry/exporters/ImplantExporter.h"
#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <QDir>
#include <QJsonArray>

namespace Tovo::Test {
namespace {

using Geometry::Exporters::BaseGeometryExporter;
using Geometry::Exporters::ImplantExporter;

class ImplantExportTest : public ExportersFixture {
protected:
    void SetUp() override
    {
        ExportersFixture::SetUp();
        uploads.setPath(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetUploadFolder()));
        ASSERT_TRUE(QDir().mkpath(uploads.path()));
        present = uploads.entryList(QDir::Files);
    }
    void TearDown() override
    {
        for (const QString& name : Added())
            QFile::remove(uploads.filePath(name));
        ExportersFixture::TearDown();
    }

    // The files the test added to the upload folder.
    QStringList Added() const
    {
        QStringList added = uploads.entryList(QDir::Files);
        for (const QString& name : present)
            added.removeAll(name);
        return added;
    }

    // The vertices of an uploaded file, decoded by the independent tool.
    QJsonArray DecodedVertices(const QString& path) const
    {
        const auto& key = ApplicationSettings::Settings::Instance().StlxScrambleKey;
        return RunTool("decode_stlx.py",
                       {path, QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.data()), 16).toHex()),
                        QString::number(Geometry::Exporters::StlxFormat::SizeMask)})["vertices"]
            .toArray();
    }

    QDir uploads;
    QStringList present;
};

TEST_F(ImplantExportTest, ALayerWithoutFacesIsRefusedAndNothingIsWritten)
{
    Implants::Implant implant(nullptr);
    // Sleeve, insert, guiding axis and any other layer of a definition whose meshes were never
    // built; the last case has no implant at all.
    const struct {
        const char* name;
        Implants::Implant* implant;
        int layer;
    } cases[] = {{"sleeve", &implant, 3},
                 {"insert", &implant, 8},
                 {"guiding axis", &implant, 10},
                 {"specified layer", &implant, 5},
                 {"no such layer", &implant, 99},
                 {"no implant", nullptr, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImplantExporter exporter;
        exporter.SetSilent(true);
        EXPECT_FALSE(exporter.Upload(c.implant, c.layer, nullptr));
        EXPECT_EQ(exporter.GetLastResult(), BaseGeometryExporter::Failed);
    }
    EXPECT_TRUE(Added().isEmpty());
}

TEST_F(ImplantExportTest, TheLayerLeavesAtTheImplantOrAtTheGivenPlacement)
{
    Implants::Implant implant(nullptr);
    Implants::ImplantLayer* insert = implant.GetDefinition()->GetLayer(8);
    ASSERT_NE(insert, nullptr);
    ASSERT_TRUE(insert->CreateVertices(3) && insert->CreateFaces(1));
    const Math::Point corners[3] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 1}};
    for (int i = 0; i < 3; ++i)
        insert->GetVertices()[i].position = corners[i];
    insert->GetFaces()[0].corners[0] = 0;
    insert->GetFaces()[0].corners[1] = 1;
    insert->GetFaces()[0].corners[2] = 2;

    Math::Matrix atImplant;
    atImplant.Translate(10.0f, 20.0f, 30.0f);
    implant.SetMatrix(atImplant, nullptr);
    ImplantExporter first;
    first.SetSilent(true);
    ASSERT_TRUE(first.Upload(&implant, 8, nullptr));
    EXPECT_EQ(first.GetLastResult(), BaseGeometryExporter::Done);
    ASSERT_EQ(Added().size(), 1);
    const QString firstFile = Added().first();

    Math::Matrix placement;
    placement.Translate(-5.0f, 1.0f, 2.5f);
    ImplantExporter second;
    second.SetSilent(true);
    second.SetMatrix(placement);
    ASSERT_TRUE(second.Upload(&implant, 8, nullptr));
    EXPECT_EQ(second.GetLastResult(), BaseGeometryExporter::Done);
    QStringList added = Added();
    added.removeAll(firstFile);
    ASSERT_EQ(added.size(), 1);

    // Both files hold the one triangle; the given placement moves it by the difference of the
    // two translations, whatever the layer's own turn.
    const QJsonArray atImplantVertices = DecodedVertices(uploads.filePath(firstFile));
    const QJsonArray placedVertices = DecodedVertices(uploads.filePath(added.first()));
    ASSERT_EQ(atImplantVertices.size(), 3);
    ASSERT_EQ(placedVertices.size(), 3);
    const double shift[3] = {-15.0, -19.0, -27.5};
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(placedVertices[v].toArray()[axis].toDouble() - atImplantVertices[v].toArray()[axis].toDouble(),
                        shift[axis], 1e-4);
    }
}

} // namespace
} // namespace Tovo::Test
