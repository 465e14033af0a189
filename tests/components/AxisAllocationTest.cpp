// The slice orientation descriptors when memory for a new entry cannot be had. This executable
// replaces the global allocation functions (FailingAllocator.cpp), so it holds nothing else.
#include "tests/support/FailingAllocator.h"
#include "tests/support/LogCapture.h"

#include "tovo/components/Axis.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using Tovo::Components::Axis;

// Every request of the size of one descriptor fails.
bool FailsForAnAxis(std::size_t size) { return size == sizeof(Axis); }

TEST(AxisAllocation, TheThreeDescriptorsStandWhenNoEntryCanBeAllocated)
{
    Tovo::Test::LogCapture log;
    Tovo::Test::SetAllocationFailure(&FailsForAnAxis);
    // First use of each descriptor happens while descriptor-sized requests fail.
    const QString axial = Axis::Axial().GetLabel();
    const QString coronal = Axis::Coronal().GetLabel();
    const QString sagittal = Axis::Sagittal().GetLabel();
    const std::unique_ptr<Axis> entry =
        Tovo::Components::MakeAxisEntry({0, 1, 0, 1}, QStringLiteral("Oblique"), "W");
    Tovo::Test::SetAllocationFailure(nullptr);

    EXPECT_EQ(axial, QStringLiteral("Axial (Y)"));
    EXPECT_EQ(coronal, QStringLiteral("Coronal (Z)"));
    EXPECT_EQ(sagittal, QStringLiteral("Sagittal (X)"));
    EXPECT_FALSE(entry) << "an entry that cannot be allocated is no entry";
    EXPECT_EQ(log.Lines().filter(QStringLiteral("MakeAxisEntry memory error")).size(), 1);
}

} // namespace
