// The panoramic slices report's wizard on the sample CT: the patient's data come from the scan's
// DICOM header as a user sees them, "All" spans every cross-section of the active curve and the
// data handed on carry the typed values with a zero-based slice range.
#include "tovo/components/PrintWizard.h"

#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/DICOMPrintWizard.h"

#include "tests/components/SampleStudyFixture.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using Components::PrintWizard;
using Layers::LayerContainer;

class PrintWizardTest : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        LoadSample(Ct::File, false);
        // The lower arch of the sample jaw drawn on the axial slice (patient millimetres: the
        // volume's x runs to the patient's right).
        volume().GetParameters().m_Curves.m_nActiveCurve = 1;
        const float arch[5][3] = {{-28, 29.7f, 4}, {-16, -9.8f, 4}, {0, -21, 4}, {16, -9.8f, 4}, {28, 29.7f, 4}};
        for (const auto& a : arch)
            volume().AppendPanoramicPoint(Math::Point(-a[0], a[1], a[2]), Math::Vector(-1, 0, 0), Math::Vector(0, 1, 0));
    }
    LayerContainer& volume() { return study->GetLayerContainer(); }

    template <typename Control>
    static Control* Find(const QWidget& wizard, const char* name)
    {
        auto* control = wizard.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    /// Replaces the spin box's text as typed and leaves it.
    static void Type(QAbstractSpinBox* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

TEST_F(PrintWizardTest, HeaderTextsFillThePatientControls)
{
    const struct {
        const char *first, *last, *birth, *date, *time, *dap, *kv, *ma;
        const char* name;
        QDate birthDate;
        QDateTime scan;
        double dosage, voltage, current;
    } cases[] = {
        // The given names (the components after the family name), then the family name.
        {"", "Nowak^Anna^Maria^Dr.", "1961.03.02", "2024.11.05", "14:05:30", " 12.5 ", "90", " 8 ",
         "Anna Maria Dr. Nowak", QDate(1961, 3, 2), QDateTime(QDate(2024, 11, 5), QTime(14, 5, 30)), 125.0, 90.0, 8.0},
        // A given name read after a comma comes before the family name.
        {" Anna", "Nowak", "", "", "", "", "", "", "Anna Nowak", QDate(), QDateTime(), 0.0, 0.0, 0.0},
        // Nothing in the header: a single space, no dates, zeros.
        {"", "", "", "", "", "", "", "", " ", QDate(), QDateTime(), 0.0, 0.0, 0.0},
        // Texts that do not parse count as missing; empty components are left out.
        {"Jan", "^^", "02/03/1961", "2024.11.05", "late", "n/a", "ninety", "8", "Jan ", QDate(),
         QDateTime(QDate(2024, 11, 5), QTime()), 0.0, 0.0, 8.0},
    };
    for (const auto& c : cases) {
        volume().SetDicomInfo(LayerContainer::InfoPatientFirstName, c.first);
        volume().SetDicomInfo(LayerContainer::InfoPatientLastName, c.last);
        volume().SetDicomInfo(LayerContainer::InfoPatientBirthDate, c.birth);
        volume().SetDicomInfo(LayerContainer::InfoStudyDate, c.date);
        volume().SetDicomInfo(LayerContainer::InfoStudyTime, c.time);
        volume().SetDicomInfo(LayerContainer::InfoDoseAreaProduct, c.dap);
        volume().SetDicomInfo(LayerContainer::InfoTubeVoltage, c.kv);
        volume().SetDicomInfo(LayerContainer::InfoTubeCurrent, c.ma);
        PrintWizard wizard(study.get());
        EXPECT_EQ(Find<QLineEdit>(wizard, "nameEdit")->text(), QString::fromLatin1(c.name)) << c.first;
        const Components::PanoramicPrintData data = wizard.GetData();
        if (c.birthDate.isValid()) {
            EXPECT_EQ(data.birthDate, c.birthDate) << c.first;
        }
        if (c.scan.isValid()) {
            EXPECT_EQ(data.scanTime, c.scan) << c.first;
        }
        EXPECT_DOUBLE_EQ(data.dosage, c.dosage) << c.first;
        EXPECT_DOUBLE_EQ(data.tubeVoltage, c.voltage) << c.first;
        EXPECT_DOUBLE_EQ(data.tubeCurrent, c.current) << c.first;
        EXPECT_EQ(data.study, study.get());
        EXPECT_EQ(data.examType, QStringLiteral("3D CBCT"));
    }
    // The dose-area product shown with two decimals.
    volume().SetDicomInfo(LayerContainer::InfoDoseAreaProduct, " 12.5 ");
    PrintWizard wizard(study.get());
    EXPECT_EQ(Find<QDoubleSpinBox>(wizard, "dosageBox")->text(), QLocale().toString(125.0, 'f', 2));
}

TEST_F(PrintWizardTest, AllSpansEveryCrossSectionAndTheRangeReachesTheReportZeroBased)
{
    // The cross-sections of the default arch, one per slice step along it.
    const int count = PrintWizard::CrossSectionCount(study.get());
    const float length = volume().GetActiveCurveLength();
    const float step = volume().GetParameters().m_fSliceStep;
    ASSERT_GT(count, 10);
    EXPECT_NEAR(count, length / step, 1.0);

    PrintWizard wizard(study.get());
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    auto* from = Find<QSpinBox>(wizard, "fromBox");
    auto* to = Find<QSpinBox>(wizard, "toBox");
    EXPECT_EQ(from->value(), 1);
    EXPECT_EQ(to->value(), 1);
    EXPECT_EQ(to->maximum(), count);
    EXPECT_EQ(wizard.GetData().firstSlice, 0) << "1..1 reaches the report as 0..0";
    EXPECT_EQ(wizard.GetData().lastSlice, 0);

    Type(from, QStringLiteral("3"));
    Type(to, QStringLiteral("11"));
    auto* all = wizard.findChild<QCheckBox*>();
    ASSERT_NE(all, nullptr);
    all->click();
    EXPECT_FALSE(from->isEnabled());
    EXPECT_FALSE(to->isEnabled());
    EXPECT_EQ(from->value(), 1);
    EXPECT_EQ(to->value(), count);
    all->click();
    EXPECT_TRUE(from->isEnabled());
    EXPECT_TRUE(to->isEnabled());
    EXPECT_EQ(to->value(), count) << "unchecking keeps the values";

    Type(from, QStringLiteral("3"));
    Type(to, QStringLiteral("11"));
    QTest::keyClicks(Find<QLineEdit>(wizard, "practiceNameEdit"), QStringLiteral("Smile Clinic"));
    QTest::keyClicks(Find<QLineEdit>(wizard, "addressEdit"), QStringLiteral("12 Harbour Street"));
    Find<QTextEdit>(wizard, "additionalInfoEdit")->setFocus();
    QTest::keyClicks(Find<QTextEdit>(wizard, "additionalInfoEdit"), QStringLiteral("first"));
    QTest::keyClick(Find<QTextEdit>(wizard, "additionalInfoEdit"), Qt::Key_Return);
    QTest::keyClicks(Find<QTextEdit>(wizard, "additionalInfoEdit"), QStringLiteral("second"));
    QSignalSpy accepted(&wizard, &QDialog::accepted);
    QPushButton* next = nullptr;
    for (QPushButton* button : wizard.findChildren<QPushButton*>())
        next = button->text() == QStringLiteral("Next") ? button : next;
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    const Components::PanoramicPrintData data = wizard.GetData();
    EXPECT_EQ(data.firstSlice, 2);
    EXPECT_EQ(data.lastSlice, 10);
    EXPECT_FALSE(data.allSlices);
    EXPECT_EQ(data.practiceName, QStringLiteral("Smile Clinic"));
    EXPECT_EQ(data.practiceAddress, QStringLiteral("12 Harbour Street"));
    EXPECT_EQ(data.additionalInformation, QStringLiteral("first\nsecond"));
    EXPECT_TRUE(data.logoPath.isEmpty());
    EXPECT_TRUE(data.pictures.empty());
}

// The DICOM report's wizard asks for the exam type in place of the two dates and hands on what
// was typed with the patient's data from the header; the panoramic report's wizard asks for the
// dates and not for the exam type.
TEST_F(PrintWizardTest, TheDicomWizardAsksForTheExamTypeInPlaceOfTheDates)
{
    volume().SetDicomInfo(LayerContainer::InfoPatientFirstName, "Anna");
    volume().SetDicomInfo(LayerContainer::InfoPatientLastName, "Nowak");
    volume().SetDicomInfo(LayerContainer::InfoDoseAreaProduct, " 12.5 ");
    Components::DICOMPrintWizard wizard(study.get());
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    wizard.grab().save(ScreenshotFolder("screenshots") + QStringLiteral("/dicom-print-wizard.png"));
    auto* examType = Find<QLineEdit>(wizard, "examTypeEdit");
    EXPECT_TRUE(examType->isVisible());
    EXPECT_EQ(examType->text(), QStringLiteral("3D CBCT"));
    EXPECT_FALSE(Find<QDateTimeEdit>(wizard, "birthDateEdit")->isVisible());
    EXPECT_FALSE(Find<QDateTimeEdit>(wizard, "scanDateEdit")->isVisible());
    examType->setFocus();
    QTest::keyClick(examType, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(examType, QStringLiteral("Panoramic"));
    Type(Find<QSpinBox>(wizard, "toBox"), QStringLiteral("4"));
    const Components::PrintData data = wizard.GetData();
    EXPECT_EQ(data.examType, QStringLiteral("Panoramic"));
    EXPECT_EQ(data.patientName, QStringLiteral("Anna Nowak"));
    EXPECT_DOUBLE_EQ(data.dosage, 125.0);
    EXPECT_EQ(data.firstSlice, 0);
    EXPECT_EQ(data.lastSlice, 3);

    PrintWizard panoramic(study.get());
    panoramic.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panoramic));
    EXPECT_FALSE(Find<QLineEdit>(panoramic, "examTypeEdit")->isVisible());
    EXPECT_TRUE(Find<QDateTimeEdit>(panoramic, "birthDateEdit")->isVisible());
    EXPECT_TRUE(Find<QDateTimeEdit>(panoramic, "scanDateEdit")->isVisible());
}

} // namespace
} // namespace Tovo::Test
