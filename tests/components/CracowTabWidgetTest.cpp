// The Cracow tab on the sample study, played as a user: the eight measurements shown, Copy
// storing their values, the arch lengths (polyline length less the clippings, worked out here by
// hand) and the two arch depths (where the direction through the incisal point meets the molar
// line, solved here by Cramer's rule); parallel lines give "undefined". A phantom tooth is added
// from the list as a new object of the scene.

#include "tests/components/SampleStudyFixture.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/components/tabwidgets/CracowTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/measurements/Measurement.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <cmath>
#include <memory>

namespace Tovo::Test {
namespace {

using Components::CracowTabWidget;

/// The distance from origin along direction d to the line through a and b, by Cramer's rule on
/// origin + t d = a + s (b - a).
double DepthByCramer(const Math::Point& origin, const Math::Point& d, const Math::Point& a, const Math::Point& b)
{
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double det = d.x * -ey - d.y * -ex;
    const double rx = a.x - origin.x, ry = a.y - origin.y;
    const double t = (rx * -ey - ry * -ex) / det;
    return std::abs(t) * std::hypot(double(d.x), double(d.y));
}

class CracowTabWidgetTest : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        LoadSample(Ct::File, true);
        // The built-in models are read through the temporary folder, made at start-up.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetTemporaryFolder())));
        scene = study->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        tab = std::make_unique<CracowTabWidget>(QStringLiteral("Cracow"), nullptr, Qt::WindowFlags());
        tab->resize(420, 760);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        tab->SetStudy(study.get());
    }
    void TearDown() override
    {
        tab.reset();
        study.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// Gives the measurement of field R(index + 1) the points, checking that they reach the
    /// world unturned in the occlusal plane.
    void MeasureField(int index, std::initializer_list<Math::Point> points)
    {
        Measurements::Measurement* m = scene->GetToothMeasurement(CracowTabWidget::FieldKind(index));
        ASSERT_NE(m, nullptr);
        int i = 0;
        for (const Math::Point& p : points) {
            m->SetPoint(i, Math::GeometryObjectPoint(p, -1));
            Math::Point world;
            ASSERT_TRUE(m->GetWorldPoint(i, world));
            ASSERT_NEAR(world.x, p.x, 1e-4);
            ASSERT_NEAR(world.y, p.y, 1e-4);
            ++i;
        }
        ASSERT_TRUE(m->IsComplete());
    }

    QString Value(int n) const { return tab->findChild<QLabel*>(QStringLiteral("cracowValue%1").arg(n))->text(); }
    static QString Number(double v) { return QLocale::system().toString(v, 'f', 1); }

    void Shot(const QString& name)
    {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(tab->grab().save(ScreenshotFolder("tests/components/CracowTab-screenshots") + "/" + name + ".png"));
    }

    Geometry::Geometry* scene = nullptr;
    std::unique_ptr<CracowTabWidget> tab;
};

TEST_F(CracowTabWidgetTest, CopyStoresTheMeasurementsTheArchLengthsAndTheDepthsOrUndefinedForParallelLines)
{
    // Nothing measured: the widths are 0, the depths undefined, the arches as they are.
    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("copyMeasurements")), Qt::LeftButton);
    EXPECT_EQ(Value(2), Number(0.0));
    EXPECT_EQ(Value(7), QStringLiteral("undefined"));
    EXPECT_TRUE(std::isnan(scene->GetParameters().beforeSetupLengths[6]));

    // An upper arch along a 30 + 40 mm polyline, clipped 2 mm at its start and 3 at its end.
    Arches::ArchMaxilla* upper = scene->GetMaxillaArch();
    ASSERT_NE(upper, nullptr);
    upper->GetForms().push_back(std::make_unique<Arches::ArchForm>(
        Arches::ArchForm{901, L"test", {Math::Point(0, 0, 0), Math::Point(30, 0, 0), Math::Point(30, 40, 0)}}));
    upper->SetArchForm(901, nullptr);
    upper->SetBeginClipping(2.0f, false);
    upper->SetEndClipping(3.0f, false);

    // Upper: a slanted midline through the incisal point to a slanted molar line.
    const Math::Point upperFrom(5, 5, 0), upperTo(6, 3, 0), upperIncisal(1, 20, 2);
    const Math::Point molarA(-20, -5, 0), molarB(20, 3, 0);
    MeasureField(0, {upperFrom, upperTo});
    MeasureField(1, {Math::Point(0, 0, 0), Math::Point(35, 0, 0)});
    MeasureField(2, {molarA, molarB});
    MeasureField(7, {upperIncisal});
    // Lower: the midline runs parallel to the molar line.
    MeasureField(3, {Math::Point(0, 0, 0), Math::Point(10, 0, 0)});
    MeasureField(4, {Math::Point(0, 0, 0), Math::Point(28, 0, 0)});
    MeasureField(5, {Math::Point(-20, -5, 0), Math::Point(20, -5, 0)});
    MeasureField(6, {Math::Point(0, 15, 0)});

    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("copyMeasurements")), Qt::LeftButton);
    const std::array<float, 8>& values = scene->GetParameters().beforeSetupLengths;
    EXPECT_NEAR(values[0], 65.0, 1e-4);
    // The widths are copied as measured.
    for (int field : {1, 2, 4, 5})
        EXPECT_EQ(values[field], scene->GetToothMeasurement(CracowTabWidget::FieldKind(field))->GetValue()) << field;
    EXPECT_NEAR(values[1], 35.0, 1e-3);
    EXPECT_NEAR(values[3], 0.0, 1e-6); // no lower form
    const double depth = DepthByCramer(upperIncisal, upperTo - upperFrom, molarA, molarB);
    EXPECT_NEAR(depth, 20.8 / 2.2 * std::sqrt(5.0), 1e-9); // the reference itself, by hand
    EXPECT_NEAR(values[6], depth, 1e-3);
    EXPECT_TRUE(std::isnan(values[7]));
    EXPECT_EQ(Value(1), Number(65.0));
    EXPECT_EQ(Value(7), Number(depth));
    EXPECT_EQ(Value(8), QStringLiteral("undefined"));
    EXPECT_EQ(tab->findChild<QLineEdit*>(QStringLiteral("cracowField2"))->text(), Number(values[1]));
    Shot(QStringLiteral("copied"));

    // Focusing a field starts measuring its kind in the 3D view.
    QTest::mouseClick(tab->findChild<QLineEdit*>(QStringLiteral("cracowField5")), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil(
        [&] { return scene->GetParameters().toothMeasurementKind == CracowTabWidget::FieldKind(4); }));
    EXPECT_EQ(scene->GetParameters().pickMode, 16);
}

TEST_F(CracowTabWidgetTest, APhantomToothIsAddedFromTheListWhichThenStartsOver)
{
    auto* list = tab->findChild<QComboBox*>(QStringLiteral("phantomList"));
    auto* add = tab->findChild<QPushButton*>(QStringLiteral("addPhantom"));
    EXPECT_FALSE(add->isEnabled());
    const int row = list->findData(21);
    ASSERT_GT(row, 0);
    list->setCurrentIndex(row);
    EXPECT_TRUE(add->isEnabled());
    ASSERT_EQ(scene->GetGeometryObject(21 * 256), nullptr);
    const std::size_t objects = scene->GetObjects().size();
    QTest::mouseClick(add, Qt::LeftButton);
    Geometry::GeometryObject* tooth = scene->GetGeometryObject(21 * 256);
    ASSERT_NE(tooth, nullptr);
    // A closed tooth in the scene's inward winding.
    EXPECT_LT(tooth->GetSignedVolume(), 0.0);
    EXPECT_EQ(scene->GetObjects().size(), objects + 1);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_FALSE(add->isEnabled());
    // The same tooth again takes the next code.
    list->setCurrentIndex(row);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_NE(scene->GetGeometryObject(21 * 256 + 1), nullptr);
}

} // namespace
} // namespace Tovo::Test
