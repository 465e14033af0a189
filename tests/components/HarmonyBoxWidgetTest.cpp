// The harmony box of a Hasund analysis: where the box is laid for two sets of values, its debug
// line, a user dragging it, and the bars and line drawn (a screenshot written beside the test
// program).

#include "tests/components/WidgetEvents.h"
#include "tovo/components/HarmonyBoxWidget.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Tovo::Components::HarmonyBoxWidget;
using Tovo::Test::Drag;
using Tovo::Test::Hover;
using Tovo::Test::Press;
using Tovo::Test::Release;

QStringList& Messages()
{
    static QStringList messages;
    return messages;
}

void Record(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    Messages() << QString::fromLatin1(context.file ? context.file : "") + ": " + message;
}

TEST(HarmonyBox, TheBoxGoesWhereItHoldsTheMostValues)
{
    const struct {
        float values[6];
        int boxHeight;
    } cases[] = {
        // Every height from 498 to 566 lies within all five windows: the first wins.
        {{82.0f, 8.0f, 130.0f, 28.0f, 80.0f, 20.0f}, 321},
        // At most three values fit together.
        {{70.0f, 5.0f, 125.0f, 35.0f, 70.0f, 20.0f}, 119},
    };
    for (const auto& c : cases) {
        HarmonyBoxWidget box(nullptr);
        Messages().clear();
        const QtMessageHandler previous = qInstallMessageHandler(Record);
        box.SetValues(c.values[0], c.values[1], c.values[2], c.values[3], c.values[4], c.values[5]);
        qInstallMessageHandler(previous);
        EXPECT_EQ(box.GetBoxHeight(), c.boxHeight);
        EXPECT_EQ(Messages(), QStringList{QString("tovo/components/harmonyboxwidget: Best nY = %1").arg(c.boxHeight)});
    }
    HarmonyBoxWidget box(nullptr);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Harmony box"));
    box.SetValues(82.0f, 8.0f, 130.0f, 28.0f, 80.0f, 20.0f);
    for (const auto& [k, height] : {std::make_pair(0, 539.0f), std::make_pair(1, 517.0f), std::make_pair(2, 587.5f),
                                    std::make_pair(3, 555.0f), std::make_pair(4, 525.0f)})
        EXPECT_FLOAT_EQ(box.GetValueHeight(k), height) << k;
}

TEST(HarmonyBox, AUserDragsTheBoxAndTheMarksStay)
{
    HarmonyBoxWidget box(nullptr);
    box.SetValues(82.0f, 8.0f, 130.0f, 28.0f, 104.0f, 20.0f);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage before = box.grab().toImage();
    // The SNA bar: red over the chart at (80..120, 539) scaled by 0.85; SNB 104 lies outside its
    // range and gets no bar.
    const QColor bar = before.pixelColor(static_cast<int>(100 * 0.85), static_cast<int>(541 * 0.85));
    EXPECT_GT(bar.red(), 200);
    EXPECT_LT(bar.green(), 160);
    const QColor noBar = before.pixelColor(static_cast<int>(470 * 0.85), static_cast<int>((104 - 64) * 27 + 95) * 0.85);
    EXPECT_FALSE(noBar.red() > 200 && noBar.green() < 160);

    const int laid = box.GetBoxHeight();
    Press(&box, QPoint(300, 400));
    Drag(&box, QPoint(300, 430));
    Drag(&box, QPoint(305, 470));
    Release(&box, QPoint(305, 470));
    EXPECT_EQ(box.GetBoxHeight(), laid + 70);
    Hover(&box, QPoint(305, 500));
    EXPECT_EQ(box.GetBoxHeight(), laid + 70);
    const QImage after = box.grab().toImage();
    EXPECT_EQ(after.pixelColor(static_cast<int>(100 * 0.85), static_cast<int>(541 * 0.85)), bar);
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/ComponentsWidgetsTest-screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(after.save(folder + "/harmony-box.png"));
}

} // namespace
