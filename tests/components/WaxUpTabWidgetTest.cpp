// The Wax-up tab on the sample study (the CT series of scripts/make-sample-data.sh with its jaw
// scan as the mandible): teeth clicked on the chart come in as closed meshes in the scene's
// winding, named and coded by their number, each one undo step; with a lower panoramic curve a
// lower tooth stands on its mark, turned over, while an upper tooth without a curve stays at
// the identity placement. The stock models are checked closed against admesh.
#include "tovo/components/tabwidgets/WaxUpTabWidget.h"

#include "tests/components/SampleTabFixture.h"
#include "tests/components/SkinShots.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ToothSelectionWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/PanoramicCurves.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/studies/Study.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

using Components::WaxUpTabWidget;
using Geometry::GeometryObject;

const QString kShots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/WaxUpTab-screenshots");

class WaxUpTab : public SampleTabFixture<WaxUpTabWidget> {
protected:
    void SetUp() override
    {
        // The stock models are copied into the temporary folder, which the program makes at its start.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetTemporaryFolder())));
        ShowTab("Wax-up", QSize(280, 440));
    }
    QPushButton* Tooth(const char* number)
    {
        return tab->findChild<Components::ToothSelectionWidget*>()->GetButton(QString::fromLatin1(number));
    }
    /// Where the model's centre (its box centre, the origin of the stock model) is in the scene.
    static Math::Point Centre(const GeometryObject& tooth)
    {
        const Math::Matrix world = tooth.GetWorldMatrix();
        return Math::Point(0.0f, 0.0f, 0.0f).Transform(world);
    }
};

TEST_F(WaxUpTab, ChartLaysTheTeethOutInTwoArchesOfFixedSize)
{
    auto* chart = tab->findChild<Components::ToothSelectionWidget*>();
    EXPECT_EQ(chart->size(), QSize(256, 411));
    const struct {
        const char* number;
        QPoint corner;
    } cases[] = {{"11", {96, 0}},    {"12", {64, 13}},   {"16", {4, 121}},   {"21", {128, 0}},  {"25", {212, 94}},
                 {"28", {220, 175}}, {"31", {128, 384}}, {"33", {181, 344}}, {"48", {4, 209}}, {"42", {64, 371}}};
    for (const auto& c : cases) {
        ASSERT_NE(Tooth(c.number), nullptr) << c.number;
        EXPECT_EQ(Tooth(c.number)->geometry(), QRect(c.corner, QSize(32, 27))) << c.number;
    }
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("chart"));
    tab->SetStudy(nullptr);
    EXPECT_FALSE(chart->isEnabled());
}

TEST_F(WaxUpTab, ClickedTeethComeInClosedNamedAndCodedOneStepEach)
{
    const std::size_t before = Scene().GetObjects().size();
    QTest::mouseClick(Tooth("21"), Qt::LeftButton);
    ASSERT_EQ(Scene().GetObjects().size(), before + 1);
    GeometryObject* first = Scene().GetGeometryObject(21 * 256);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), L"Tooth: 21");
    EXPECT_TRUE(first->IsWaxUp());
    EXPECT_TRUE(first->IsVisible());
    // Closed, in the scene's inward winding.
    EXPECT_LT(first->GetSignedVolume(), 0.0);
    EXPECT_EQ(UndoSteps(), 1);
    // Without an upper curve the tooth stays at the identity placement, 8 mm up.
    const Math::Point centre = Centre(*first);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 8.0f, 1e-4f);

    QTest::mouseClick(Tooth("21"), Qt::LeftButton);
    GeometryObject* second = Scene().GetGeometryObject(21 * 256 + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), L"Tooth: 21 (1)");
    EXPECT_EQ(UndoSteps(), 2);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetGeometryObject(21 * 256 + 1), nullptr);
    EXPECT_EQ(Scene().GetObjects().size(), before + 1);
}

TEST_F(WaxUpTab, WithOnlyALowerCurveTheLowerToothStandsOnItsMarkTurnedOver)
{
    // A straight lower curve 200 mm long at z = 5, drawn along +x in a view whose axes are x and
    // y: long enough for the nominal widths, so the marks lie centred on it, 41 ending at its
    // middle. Mark 44 lies 2.8 + 2 x 3.0 + 2 x 3.4 + 4.0 = 22.4 mm before the middle of the curve
    // (half widths of 41 to 44), at (-22.4, 0, 5) of the volume.
    Layers::PanoramicCurves& curves = study->GetLayerContainer().GetParameters().m_Curves;
    curves.m_nActiveCurve = 1;
    curves.m_AxisU[1] = Math::Vector(1, 0, 0);
    curves.m_AxisV[1] = Math::Vector(0, 1, 0);
    curves.m_vecPoints[1] = {Math::Point(-100.0f, 0.0f, 5.0f), Math::Point(100.0f, 0.0f, 5.0f)};
    curves.CreateDefaultToothMarks();
    curves.Update();

    QTest::mouseClick(Tooth("44"), Qt::LeftButton);
    GeometryObject* lower = Scene().GetGeometryObject((256 + 44) * 256);
    ASSERT_NE(lower, nullptr);
    // The stock model's centre (its crown at -z, its root at +z, 8 mm up) stands 8 mm below the
    // mark: the lower tooth is turned over, its root towards the feet.
    const Math::Point centre = Centre(*lower);
    EXPECT_NEAR(centre.x, -22.4f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 5.0f - 8.0f, 1e-3f);
    const Math::Point root = Math::Point(0.0f, 0.0f, 1.0f).Transform(lower->GetWorldMatrix());
    EXPECT_NEAR(root.z - centre.z, -1.0f, 1e-4f);

    QTest::mouseClick(Tooth("14"), Qt::LeftButton);
    GeometryObject* upper = Scene().GetGeometryObject(14 * 256);
    ASSERT_NE(upper, nullptr);
    const Math::Point identity = Centre(*upper);
    EXPECT_NEAR(identity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(identity.z, 8.0f, 1e-4f);
    EXPECT_EQ(UndoSteps(), 2);
}

TEST(StockTeeth, EveryModelIsOneClosedPartForAdmesh)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        for (int position = 1; position <= 8; ++position) {
            const QString number = QString::number(quadrant * 10 + position);
            const QString path = dir.filePath(number + ".stl");
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/resources/waxup/") + number + ".stl", path)) << number.toStdString();
            QProcess admesh;
            admesh.start(QStringLiteral("admesh"), {path});
            ASSERT_TRUE(admesh.waitForFinished(60000));
            const QString report = QString::fromLocal8Bit(admesh.readAllStandardOutput());
            const QRegularExpressionMatch parts =
                QRegularExpression(QStringLiteral("Number of parts\\s*:\\s*(\\d+)")).match(report);
            const QRegularExpressionMatch open =
                QRegularExpression(QStringLiteral("Total disconnected facets\\s*:\\s*(\\d+)")).match(report);
            ASSERT_TRUE(parts.hasMatch() && open.hasMatch()) << report.toStdString();
            EXPECT_EQ(parts.captured(1).toInt(), 1) << number.toStdString();
            EXPECT_EQ(open.captured(1).toInt(), 0) << number.toStdString();
        }
    // The phantom teeth are the same models under their object codes.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/resources/phantomCentered/11.stl")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/resources/phantomCentered/287.stl")));
}

} // namespace
} // namespace Tovo::Test
