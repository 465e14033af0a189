// The 3D text tab on the sample study (the CT series of scripts/make-sample-data.sh with its jaw
// scan as the mandible): a number typed, sized and placed under the jaw's flat base with a click,
// then joined to the jaw, each change one undo step; the message when the text was never placed.
#include "tovo/components/tabwidgets/TextTabWidget.h"

#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleTabFixture.h"
#include "tests/components/SkinShots.h"
#include "tests/components/TypeIntoSpinBox.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/SpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Text3D.h"
#include "tovo/geometry/Text3DParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tovo::Test {
namespace {

using Components::TextTabWidget;

const QString kShots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/TextTab-screenshots");

class TextTab : public SampleTabFixture<TextTabWidget> {
protected:
    void SetUp() override { ShowTab("Text", QSize(300, 400)); }
    Geometry::Text3D& Text() { return Scene().GetText3D(); }
    template <typename T> T* Child(const char* name) { return tab->findChild<T*>(name); }

    void TypeText(const QString& text)
    {
        auto* edit = Child<QLineEdit>("text");
        // A closed message box leaves no active window.
        QApplication::setActiveWindow(tab.get());
        edit->setFocus();
        ASSERT_TRUE(WaitUntil([edit] { return edit->hasFocus(); }));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        Refresh();
    }

    /// The middle of the jaw's flat base where the band crosses the midline, in the jaw's own
    /// coordinates, and the view that looks at the base from below.
    Math::GeometryObjectPoint BasePoint(Math::Matrix& view)
    {
        Geometry::GeometryObject* jaw = Scene().GetObjects().back();
        const Geometry::Vertex* v = jaw->GetVertices();
        float lowest = v[0].position.z;
        for (int i = 1; i < jaw->GetVertexCount(); ++i)
            lowest = std::min(lowest, v[i].position.z);
        float front = -1e30f;
        float back = 1e30f;
        for (int i = 0; i < jaw->GetVertexCount(); ++i) {
            const Math::Point& p = v[i].position;
            if (std::abs(p.z - lowest) < 1e-3f && std::abs(p.x) < 1.0f) {
                front = std::max(front, p.y);
                back = std::min(back, p.y);
            }
        }
        EXPECT_LT(back, front);
        // The text faces its viewer: looking up at the base turns the text's face down.
        view = jaw->GetParameters()->objectMatrix;
        view.m[12] = view.m[13] = view.m[14] = 0.0f;
        EXPECT_TRUE(view.Invert());
        return Math::GeometryObjectPoint(Math::Point(0.0f, (front + back) / 2.0f, lowest), jaw->GetObjectId());
    }

};

TEST_F(TextTab, TypedSizedPlacedAndAttachedUnderTheJawEachOneStep)
{
    // A new scene's block: 60 points and depth 20 read as size 12 and thickness 2.
    EXPECT_EQ(Child<Components::SpinBox>("size")->value(), 12);
    EXPECT_EQ(Child<Components::SpinBox>("thickness")->value(), 2);
    EXPECT_FALSE(Child<QCheckBox>("emboss")->isChecked());
    EXPECT_TRUE(Child<QPushButton>("place")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("attach")->isEnabled());

    TypeText(QStringLiteral("7"));
    EXPECT_EQ(Text().GetParameters()->text, QStringLiteral("7"));
    EXPECT_EQ(UndoSteps(), 1);
    // Enter again on the same text records nothing.
    QTest::keyClick(Child<QLineEdit>("text"), Qt::Key_Return);
    EXPECT_EQ(UndoSteps(), 1);

    // A run of arrow presses on the size box is one step: 12 down to 4, 20 points.
    auto* size = Child<Components::SpinBox>("size");
    size->setFocus();
    ASSERT_TRUE(WaitUntil([size] { return size->hasFocus(); }));
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(size, Qt::Key_Down);
    Refresh();
    EXPECT_EQ(Text().GetParameters()->font.pointSize(), 20);
    EXPECT_EQ(UndoSteps(), 2);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(size->value(), 12);
    History::HistoryManager::GetInstance()->Redo();
    Refresh();
    EXPECT_EQ(size->value(), 4);

    QTest::mouseClick(Child<QPushButton>("place"), Qt::LeftButton);
    Refresh();
    EXPECT_EQ(Scene().GetParameters().pickMode, 37);
    EXPECT_FALSE(Child<QPushButton>("place")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("attach")->isEnabled());
    EXPECT_EQ(UndoSteps(), 3);

    // The 3D view hands over the click under the base.
    Math::Matrix view;
    const Math::GeometryObjectPoint point = BasePoint(view);
    Geometry::GeometryObject* jaw = Scene().GetObjects().back();
    const int jawId = jaw->GetObjectId();
    const int faces = jaw->GetFaceCount();
    ASSERT_TRUE(Scene().AddGeometryObjectPoint(point, view));
    Refresh();
    ASSERT_NE(Text().GetMesh(), nullptr);
    EXPECT_TRUE(Text().GetMesh()->IsVisible());
    EXPECT_EQ(Text().GetParameters()->targetObject, jawId);
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("placed"));
    const int placed = UndoSteps();

    ModalAnswers modal({});
    QTest::mouseClick(Child<QPushButton>("attach"), Qt::LeftButton);
    Refresh();
    EXPECT_TRUE(modal.Titles().isEmpty()) << modal.Titles().join(", ").toStdString();
    Geometry::GeometryObject* joined = Scene().GetGeometryObject(jawId);
    ASSERT_NE(joined, nullptr);
    EXPECT_GT(joined->GetFaceCount(), faces);
    EXPECT_FALSE(Text().GetMesh()->IsVisible());
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    EXPECT_TRUE(Child<QPushButton>("place")->isEnabled());
    EXPECT_EQ(UndoSteps(), placed + 1);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(Scene().GetGeometryObject(jawId)->GetFaceCount(), faces);
    EXPECT_EQ(Scene().GetParameters().pickMode, 37);
}

TEST_F(TextTab, AttachBeforeAnyClickOnAMeshTellsWhyAndChangesNothing)
{
    TypeText(QStringLiteral("12"));
    QTest::mouseClick(Child<QPushButton>("place"), Qt::LeftButton);
    Refresh();
    const int steps = UndoSteps();
    const int faces = Scene().GetObjects().back()->GetFaceCount();
    QString title;
    ModalAnswers modal({[&title](QWidget* window) {
        title = window->windowTitle();
        Click(QMessageBox::Ok)(window);
    }});
    QTest::mouseClick(Child<QPushButton>("attach"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&modal] { return modal.AllUsed(); }));
    EXPECT_EQ(title, QStringLiteral("Can't attach text"));
    EXPECT_EQ(Scene().GetParameters().pickMode, 37);
    EXPECT_EQ(Scene().GetObjects().back()->GetFaceCount(), faces);
    EXPECT_EQ(UndoSteps(), steps);

    // Empty text: Place does nothing.
    tab->SetStudy(study.get());
    TypeText(QString());
    Scene().LeavePickMode();
    Refresh();
    const int before = UndoSteps();
    QTest::mouseClick(Child<QPushButton>("place"), Qt::LeftButton);
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    EXPECT_EQ(UndoSteps(), before);
}

// A placed text given another size stays where it was placed (its matrix is kept, the letters
// grow or shrink from its origin, nothing re-centres them on the point picked), through the
// size's undo and redo; back at the size it was placed with, it is joined to the jaw.
TEST_F(TextTab, ATextSizedAfterItWasPlacedKeepsItsPlaceAndIsAttached)
{
    auto* size = Child<Components::SpinBox>("size");
    // Each size is typed as a new edit of the box (its own undo step).
    const auto setSize = [&](int value) {
        size->clearFocus();
        QApplication::setActiveWindow(tab.get());
        TypeIntoSpinBox(size, value);
        Refresh();
        ASSERT_EQ(Text().GetParameters()->font.pointSize(), value * 5);
    };
    Math::Matrix view;
    const Math::GeometryObjectPoint point = BasePoint(view);
    const auto expectPlacedAs = [this](const Math::Matrix& expected) {
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(Text().GetMesh()->GetParameters()->objectMatrix.m[i], expected.m[i]) << i;
    };
    TypeText(QStringLiteral("7"));
    setSize(4);
    QTest::mouseClick(Child<QPushButton>("place"), Qt::LeftButton);
    Refresh();
    EXPECT_TRUE(Scene().AddGeometryObjectPoint(point, view));
    Refresh();
    ASSERT_TRUE(Text().GetMesh()->IsVisible());
    const Math::Matrix placed = Text().GetMesh()->GetParameters()->objectMatrix;

    setSize(12);
    expectPlacedAs(placed);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(size->value(), 4);
    expectPlacedAs(placed);
    History::HistoryManager::GetInstance()->Redo();
    Refresh();
    expectPlacedAs(placed);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    ASSERT_EQ(size->value(), 4);

    Geometry::GeometryObject* jaw = Scene().GetObjects().back();
    const int jawId = jaw->GetObjectId();
    const int faces = jaw->GetFaceCount();
    ModalAnswers modal({});
    QTest::mouseClick(Child<QPushButton>("attach"), Qt::LeftButton);
    Refresh();
    EXPECT_TRUE(modal.Titles().isEmpty()) << modal.Titles().join(", ").toStdString();
    EXPECT_GT(Scene().GetGeometryObject(jawId)->GetFaceCount(), faces);
}

TEST_F(TextTab, WithoutAStudyNothingCanBeEdited)
{
    tab->SetStudy(nullptr);
    EXPECT_FALSE(Child<QLineEdit>("text")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("place")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("attach")->isEnabled());
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("no-study"));
}

} // namespace
} // namespace Tovo::Test
