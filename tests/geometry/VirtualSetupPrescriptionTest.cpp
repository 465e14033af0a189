// The set-up matrix of a tooth on the arch curves (the jaw arch's frame between the tooth's
// boundaries, the Roth prescription's turns and shift, the tooth's own frame) against a numpy
// composition, two teeth per jaw and both tooth-position switches; the copy of the arch
// position into the final position as one undo step.

#include "FiorelliArchFixture.h"
#include "JsonValues.h"
#include "SceneFixture.h"

#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/brackets/ToothPrescription.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/measurements/Measurement.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Tovo::Test::SetupPrescriptionCases {
namespace {

using Math::Matrix;
using Math::Point;

// A tooth of the cases: its index, FDI code, points in its mesh, extensions on the arch curve
// (spacing set and tooth within it) and its two boundaries on the curve.
struct PrescribedTooth {
    int index;
    int code;
    std::array<Point, 4> measurement;
    std::array<Point, 2> axis;
    std::array<Point, 4> reference;
    int spacingSet;
    float extensions[2];
    Point a;
    Point b;
};

const std::array<Point, 4> Measured = {Point(1.0f, 2.0f, 0.5f), Point(-1.0f, -1.5f, 0.2f), Point(-2.0f, 1.0f, 0.0f),
                                       Point(2.0f, -1.0f, 0.3f)};
const std::array<Point, 2> Axis = {Point(0.2f, 0.1f, 4.0f), Point(-0.5f, 0.3f, -10.0f)};
const std::array<Point, 4> Reference = {Point(0.5f, 1.0f, 3.0f), Point(-0.3f, 0.6f, 2.0f), Point(0.9f, -0.4f, 2.5f),
                                        Point(0.1f, 0.2f, 1.0f)};

// Two upper teeth (13, a canine, and 16) and two lower ones (33 and 46).
const std::vector<PrescribedTooth> Teeth = {
    {2, 13, Measured, Axis, Reference, 1, {0.4f, 0.7f}, Point(10.0f, 20.0f, 1.0f), Point(14.0f, 17.0f, 1.5f)},
    {5, 16, Measured, Axis, Reference, 1, {0.25f, 0.0f}, Point(25.0f, 0.0f, 0.0f), Point(26.0f, -8.0f, 0.5f)},
    {18, 256 + 33, Measured, Axis, Reference, 0, {0.5f, 0.3f}, Point(-12.0f, 18.0f, -2.0f), Point(-15.0f, 14.0f, -2.0f)},
    {29, 256 + 46, Measured, Axis, Reference, 1, {0.0f, 0.6f}, Point(22.0f, -4.0f, -1.0f), Point(23.0f, -12.0f, -1.0f)},
};

// What the numpy reference needs of a tooth but its arch placement.
QJsonObject Request(const PrescribedTooth& t, bool positionFromSetup, const Brackets::ToothPrescription& roth)
{
    QJsonArray measurement, reference;
    for (int i = 0; i < 4; ++i) {
        measurement.append(Json(t.measurement[static_cast<size_t>(i)]));
        reference.append(Json(t.reference[static_cast<size_t>(i)]));
    }
    return QJsonObject{{"measurement", measurement},
                       {"axis", QJsonArray{Json(t.axis[0]), Json(t.axis[1])}},
                       {"reference", reference},
                       {"upper", t.index < 16},
                       {"incisorOrCanine", t.code % 256 % 10 <= 3},
                       {"extensions", QJsonArray{t.extensions[0], t.extensions[1]}},
                       {"angulation", roth.GetAngulation(t.code)},
                       {"torque", roth.GetTorque(t.code)},
                       {"shift", roth.GetVerticalShift(t.code)},
                       {"switch", positionFromSetup}};
}

// Each answer against the numpy reference's answer to its request (teeth in Teeth's order, then
// the same with the switch set).
void ExpectNumpyMatrices(const std::vector<Matrix>& answers, const QJsonArray& requests)
{
    const QJsonArray expected =
        RunPythonReference(SourceDir() + QStringLiteral("/tests/geometry/setup_prescription_reference.py"), requests);
    ASSERT_EQ(expected.size(), static_cast<int>(answers.size()));
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tooth " << Teeth[i % Teeth.size()].code << " switch " << i / Teeth.size());
        const QJsonArray reference = expected[static_cast<int>(i)].toArray();
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(answers[i].m[k], reference[k].toDouble(), 2e-4) << "element " << k;
    }
}

class SetupPrescription : public SceneFixture {
protected:
    // The tooth's mesh and its bracket tooth with the case's points.
    Geometry::GeometryObject* AddTooth(const PrescribedTooth& t)
    {
        const int id = t.code << 8;
        Geometry::GeometryObject* mesh = AddMesh(id, L"Tooth", Point());
        auto* tooth = new Brackets::BracketTooth(scene.get(), t.index);
        for (int i = 0; i < 4; ++i) {
            tooth->SetMeasurementPoint(i, Math::GeometryObjectPoint(t.measurement[static_cast<size_t>(i)], id), true);
            tooth->SetReferencePoint(i, Math::GeometryObjectPoint(t.reference[static_cast<size_t>(i)], id));
        }
        for (int i = 0; i < 2; ++i)
            tooth->SetAxisPoint(i, Math::GeometryObjectPoint(t.axis[static_cast<size_t>(i)], id));
        tooth->SetAxisComputed(true);
        scene->GetBracketTeeth()[t.index] = tooth;
        Arches::ArchCurve* curve = t.index < 16 ? scene->GetUpperArchCurve() : scene->GetLowerArchCurve();
        Arches::ToothSpacing& spacing = curve->GetSpacing(t.spacingSet)[static_cast<size_t>(t.index % 8)];
        spacing.firstAddition = t.extensions[0];
        spacing.secondAddition = t.extensions[1];
        return mesh;
    }

    // Both jaw arches turned and moved, so that their up directions differ from z.
    void PlaceArches()
    {
        scene->GetMaxillaArch()->GetParameters().rotation = Point(12.0f, -7.0f, 25.0f);
        scene->GetMaxillaArch()->GetParameters().position = Point(1.0f, -3.0f, 4.0f);
        scene->GetMandibleArch()->GetParameters().rotation = Point(-9.0f, 15.0f, -30.0f);
        scene->GetMandibleArch()->GetParameters().scale = Point(1.2f, 0.9f, 1.1f);
    }
};

TEST_F(SetupPrescription, ArchCurveSetupMatricesEqualTheNumpyComposition)
{
    PlaceArches();
    const Brackets::ToothPrescriptionRoth roth;
    Geometry::VirtualSetup::SetupInput input;
    input.prescription = &roth;
    std::vector<Geometry::GeometryObject*> meshes;
    for (const PrescribedTooth& t : Teeth) {
        meshes.push_back(AddTooth(t));
        (t.index < 16 ? input.upperPositions : input.lowerPositions)[t.index] = {t.a, t.b};
    }
    QJsonArray requests;
    std::vector<Matrix> answers;
    for (const bool positionFromSetup : {false, true}) {
        scene->GetParameters().virtualSetup.toothPositionFrom = positionFromSetup;
        for (size_t i = 0; i < Teeth.size(); ++i) {
            const PrescribedTooth& t = Teeth[i];
            const bool upper = t.index < 16;
            input.object = meshes[i];
            answers.push_back(scene->GetParameters().virtualSetup.GetArchToothPrescriptionMatrix(*scene, input));
            const Arches::Arch* arch = upper ? static_cast<const Arches::Arch*>(scene->GetMaxillaArch())
                                             : static_cast<const Arches::Arch*>(scene->GetMandibleArch());
            QJsonObject request = Request(t, positionFromSetup, roth);
            request["arch"] = Json(arch->GetMatrix());
            request["a"] = Json(t.a);
            request["b"] = Json(t.b);
            requests.append(request);
        }
    }
    ExpectNumpyMatrices(answers, requests);
}

// On the 3D arch: the tooth's frame there (laid out from the arch's tooth points), then the same
// turns and frame as on the arch curves.
TEST_F(SetupPrescription, ThreeDArchSetupMatricesEqualTheNumpyComposition)
{
    Arches::FiorelliArch& arch = scene->GetFiorelliArch();
    MakeCompleteFiorelliArch(arch);
    ASSERT_TRUE(arch.IsComplete());
    const Brackets::ToothPrescriptionRoth roth;
    Geometry::VirtualSetup::SetupInput input;
    input.prescription = &roth;
    input.fiorelliPositions = arch.GetPositions();
    std::vector<Geometry::GeometryObject*> meshes;
    for (const PrescribedTooth& t : Teeth)
        meshes.push_back(AddTooth(t));
    QJsonArray requests;
    std::vector<Matrix> answers;
    for (const bool positionFromSetup : {false, true}) {
        scene->GetParameters().virtualSetup.toothPositionFrom = positionFromSetup;
        for (size_t i = 0; i < Teeth.size(); ++i) {
            input.object = meshes[i];
            answers.push_back(scene->GetParameters().virtualSetup.GetToothPrescriptionMatrix(*scene, input));
            const Matrix base = arch.GetToothMatrix(Teeth[i].code, arch.GetReferencePlane(), arch.GetPositions());
            EXPECT_GT(std::abs(base.m[12]) + std::abs(base.m[13]), 1.0) << Teeth[i].code;
            QJsonObject request = Request(Teeth[i], positionFromSetup, roth);
            request["base"] = Json(base);
            requests.append(request);
        }
    }
    ExpectNumpyMatrices(answers, requests);

    // The copy from the 3D arch: its offsets back to 0 in the same step; tooth 11, a tooth
    // without a bracket tooth, keeps no place.
    arch.SetToothOffset(13, 1.5f, nullptr);
    scene->CreateInitialAndFinalPositions();
    History::HistoryManager::GetInstance()->ClearHistory();
    scene->SetSetupFrom3DArch();
    EXPECT_EQ(scene->GetNamedMatrices().at(scene->GetFinalMatrixId()), L"3D arch position");
    EXPECT_EQ(arch.GetToothOffset(13), 0.0f);
    input.fiorelliPositions = arch.GetPositions();
    input.object = meshes[0];
    const Matrix expected = scene->GetParameters().virtualSetup.GetToothPrescriptionMatrix(*scene, input);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(meshes[0]->GetParameters()->objectMatrix.m[k], expected.m[k]) << "element " << k;
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(arch.GetToothOffset(13), 1.5f);
}

// The identity for a jaw model, a tooth without a bracket tooth and a tooth without a place on
// the curve.
TEST_F(SetupPrescription, MeshesWithoutASetupPlaceGetTheIdentity)
{
    const Brackets::ToothPrescriptionRoth roth;
    Geometry::VirtualSetup::SetupInput input;
    input.prescription = &roth;
    Geometry::GeometryObject* placed = AddTooth(Teeth[0]);
    Geometry::GeometryObject* unplaced = AddTooth(Teeth[2]);
    input.upperPositions[Teeth[0].index] = {Teeth[0].a, Teeth[0].b};
    input.upperPositions[0] = {Point(), Point(1.0f, 0.0f, 0.0f)};
    input.lowerPositions[Teeth[3].index] = {Teeth[3].a, Teeth[3].b};
    struct Case {
        const char* name;
        Geometry::GeometryObject* mesh;
    } cases[] = {
        {"the maxilla model", Mesh(MaxillaModelId)},
        {"tooth 11 placed but without a bracket tooth", Mesh(ToothElevenId)},
        {"tooth 33 without a place", unplaced},
    };
    const Geometry::VirtualSetup& setup = scene->GetParameters().virtualSetup;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.object = c.mesh;
        const Matrix matrix = setup.GetArchToothPrescriptionMatrix(*scene, input);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(matrix.m[k], Matrix().m[k]) << "element " << k;
    }
    input.object = placed;
    const Matrix matrix = setup.GetArchToothPrescriptionMatrix(*scene, input);
    EXPECT_GT(std::abs(matrix.m[12]) + std::abs(matrix.m[13]), 1.0);
}

// The copy from the arch: the measured teeth laid out on the upper curve, each tooth with a
// bracket tooth takes its set-up matrix there, the meshes that are no teeth stay; one undo step,
// undone exactly.
TEST_F(SetupPrescription, CopyFromTheArchPlacesTheTeethAsOneUndoStep)
{
    PlaceArches();
    scene->GetUpperArchCurve()->GetPoints() = {Point(-25, -5, 0), Point(0, 28, 2), Point(25, -5, 0)};
    for (int index = 0; index < 6; ++index) {
        Measurements::Measurement* width = scene->GetToothMeasurement(index);
        width->SetPoint(0, Math::GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId, 0));
        width->SetPoint(1, Math::GeometryObjectPoint(Point(6.5f, 0, 0), MaxillaModelId, 0));
    }
    std::vector<Geometry::GeometryObject*> teeth = {AddTooth(Teeth[0]), AddTooth(Teeth[1])};
    History::HistoryManager::GetInstance()->ClearHistory();
    std::vector<Geometry::GeometryObject*> meshes;
    std::vector<Matrix> before;
    for (Geometry::GeometryObject* mesh : scene->GetObjects()) {
        mesh->GetParameters()->objectMatrix.Translate(0.5f, -1.0f, 2.0f);
        meshes.push_back(mesh);
        before.push_back(mesh->GetParameters()->objectMatrix);
    }
    // As a study does once it holds its meshes.
    scene->CreateInitialAndFinalPositions();
    const std::uint32_t finalBefore = scene->GetFinalMatrixId();

    scene->SetSetupFromArch();

    EXPECT_EQ(scene->GetNamedMatrices().at(scene->GetFinalMatrixId()), L"Arch position");
    const Brackets::ToothPrescriptionRoth roth;
    Geometry::VirtualSetup::SetupInput input;
    input.prescription = &roth;
    input.upperPositions = scene->GetUpperArchCurve()->GetTeethPositions();
    ASSERT_EQ(input.upperPositions.size(), 6u);
    for (Geometry::GeometryObject* tooth : teeth) {
        input.object = tooth;
        const Matrix expected = scene->GetParameters().virtualSetup.GetArchToothPrescriptionMatrix(*scene, input);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(tooth->GetParameters()->objectMatrix.m[k], expected.m[k]) << "element " << k;
    }
    // The other meshes stay; tooth 11, which has no bracket tooth, gets no place in the set-up
    // and goes back to its own mesh frame.
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (std::find(teeth.begin(), teeth.end(), meshes[i]) != teeth.end())
            continue;
        const Matrix expected = meshes[i]->GetObjectId() == ToothElevenId ? Matrix() : before[i];
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(meshes[i]->GetParameters()->objectMatrix.m[k], expected.m[k]) << "element " << k;
    }

    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene->GetFinalMatrixId(), finalBefore);
    for (size_t i = 0; i < meshes.size(); ++i)
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(meshes[i]->GetParameters()->objectMatrix.m[k], before[i].m[k]) << "element " << k;
}

// A tooth on its bracket wire: its slot's middle lands 0.4 in front of its wire point (turned by
// the wire angle) on the placed arch, the slot running along the arch's turned y axis, reversed
// for a lower tooth and again for an angulation beyond 90 degrees.
TEST_F(SetupPrescription, TeethStandOnTheirWiresByTheirSlots)
{
    PlaceArches();
    const Point slot[4] = {Point(-1.6f, 0.3f, 1.1f), Point(0.1f, 0.3f, 1.1f), Point(1.8f, 0.3f, 1.1f), Point(0.1f, 0.3f, 2.1f)};
    struct Case {
        const char* name;
        PrescribedTooth tooth;
        float angulation;
        float side;
    } cases[] = {
        {"upper tooth 21", {8, 21, Measured, Axis, Reference, 0, {0, 0}, Point(), Point()}, 10.0f, 1.0f},
        {"lower tooth 33", {18, 256 + 33, Measured, Axis, Reference, 0, {0, 0}, Point(), Point()}, -20.0f, -1.0f},
        {"upper tooth 23 upside down", {10, 23, Measured, Axis, Reference, 0, {0, 0}, Point(), Point()}, 120.0f, -1.0f},
    };
    const Point wire(12.0f, 20.0f, 0.5f);
    const float wireAngle = 35.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry::GeometryObject* mesh = AddTooth(c.tooth);
        Brackets::BracketSettings& settings = scene->GetToothAt(c.tooth.index)->GetSettings();
        for (int i = 0; i < 4; ++i)
            settings.SetSlotPoint(i, slot[i]);
        settings.placed = true;
        settings.wirePoint.point = wire;
        settings.wireValue = wireAngle;
        settings.SetAngulation(c.angulation);
        const Geometry::ArticulatorTransform transform(scene.get(), 255);
        const Matrix onWire = transform.GetBracketToothMatrix(mesh);

        const Arches::Arch* arch = c.tooth.index < 16 ? static_cast<const Arches::Arch*>(scene->GetMaxillaArch())
                                                      : static_cast<const Arches::Arch*>(scene->GetMandibleArch());
        Matrix unscaled = arch->GetMatrix();
        const Point scale = arch->GetParameters().scale;
        unscaled.Scale(1.0 / scale.x, 1.0 / scale.y, 1.0 / scale.z);
        const double radians = wireAngle * M_PI / 180.0;
        const Point target(wire.x + 0.4f * static_cast<float>(std::cos(radians)),
                           wire.y + 0.4f * static_cast<float>(std::sin(radians)), wire.z);
        const Point middle = slot[0] + (slot[2] - slot[0]) * 0.5f;
        ExpectPointNear(middle.Transform(onWire), target.Transform(unscaled), 1e-4f);
        const Math::Vector along = Math::Normalized(slot[1] - slot[2]);
        const Math::Vector wireY(static_cast<float>(-std::sin(radians)) * c.side, static_cast<float>(std::cos(radians)) * c.side, 0.0f);
        const Math::Vector placedAlong = (middle + along).Transform(onWire) - middle.Transform(onWire);
        const Math::Vector expectedAlong = (target + wireY).Transform(unscaled) - target.Transform(unscaled);
        ExpectPointNear(Point() + placedAlong, Point() + expectedAlong, 1e-4f);
    }
    // Without a placed bracket the tooth has no place on a wire.
    scene->GetToothAt(8)->GetSettings().placed = false;
    const Geometry::ArticulatorTransform transform(scene.get(), 255);
    const Matrix none = transform.GetBracketToothMatrix(scene->GetGeometryObject(21 << 8));
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(none.m[k], Matrix().m[k]) << "element " << k;
}

// The copy from the brackets: teeth on their wires (a tooth without a bracket back to its own
// mesh frame), the other meshes where they are; one undo step, undone exactly. Brackets only on
// teeth 7 and beyond never start the collision check.
TEST_F(SetupPrescription, CopyFromTheBracketsPutsTheTeethOnTheirWiresAsOneUndoStep)
{
    Geometry::GeometryObject* tooth = AddTooth({8, 21, Measured, Axis, Reference, 0, {0, 0}, Point(), Point()});
    Brackets::BracketSettings& settings = scene->GetToothAt(8)->GetSettings();
    const Point slot[4] = {Point(-1, 0, 1), Point(0, 0, 1), Point(1, 0, 1), Point(0, 0, 2)};
    for (int i = 0; i < 4; ++i)
        settings.SetSlotPoint(i, slot[i]);
    settings.placed = true;
    settings.bracketUsed = true;
    settings.wirePoint.point = Point(5, 20, 0);
    History::HistoryManager::GetInstance()->ClearHistory();
    std::vector<Matrix> before;
    for (Geometry::GeometryObject* mesh : scene->GetObjects()) {
        mesh->GetParameters()->objectMatrix.Translate(0.5f, -1.0f, 2.0f);
        before.push_back(mesh->GetParameters()->objectMatrix);
    }
    scene->CreateInitialAndFinalPositions();
    const bool checkBefore = scene->GetParameters().checkCollisionsOnWires;

    scene->SetSetupFromBrackets();

    EXPECT_EQ(scene->GetNamedMatrices().at(scene->GetFinalMatrixId()), L"Brackets position");
    EXPECT_EQ(scene->GetParameters().checkCollisionsOnWires, checkBefore);
    EXPECT_FALSE(scene->GetParameters().teethOnWiresShown);
    const Geometry::ArticulatorTransform transform(scene.get(), 255);
    const Matrix onWire = transform.GetBracketToothMatrix(tooth);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(tooth->GetParameters()->objectMatrix.m[k], onWire.m[k]) << "element " << k;
        EXPECT_EQ(Mesh(ToothElevenId)->GetParameters()->objectMatrix.m[k], Matrix().m[k]) << "element " << k;
    }
    for (size_t i = 0; i < scene->GetObjects().size(); ++i) {
        const Geometry::GeometryObject* mesh = scene->GetObjects()[i];
        if (Geometry::GeometryObjectTypes::IsToothId(mesh->GetObjectId()))
            continue;
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(mesh->GetParameters()->objectMatrix.m[k], before[i].m[k]) << "element " << k;
    }

    EXPECT_EQ(UndoAllSteps(), 1);
    for (size_t i = 0; i < scene->GetObjects().size(); ++i)
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(scene->GetObjects()[i]->GetParameters()->objectMatrix.m[k], before[i].m[k]) << "element " << k;
}

} // namespace
} // namespace Tovo::Test::SetupPrescriptionCases
