// Screenshots of the small dialogs, the controls and every icon in the Moon and Beige skins,
// written as PNG files to look at.

#include "tovo/components/ColorPickWidget.h"
#include "tovo/components/ComboBox.h"
#include "tovo/components/DoubleSliderDialog.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/GradientWidget.h"
#include "tovo/components/GroupBox.h"
#include "tovo/components/LanguageDialog.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/components/RangeSelectWidget.h"
#include "tovo/components/Slider.h"
#include "tovo/components/SpinBox.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/components/TipDialog.h"
#include "tovo/components/VersionHistoryDialog.h"
#include "tovo/components/YesNoDialog.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>

namespace WidgetScreenshotTestCases {

using namespace Tovo::Components;


class SkinScreenshot : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        QFile sheet(QStringLiteral(":/%1.qss").arg(QLatin1String(GetParam())));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/ComponentsWidgetsTest-screenshots");
        QDir().mkpath(folder);
    }

    void TearDown() override { qApp->setStyleSheet(QString()); }

    void Save(QWidget& widget, const QString& name)
    {
        widget.show();
        QApplication::processEvents();
        const QString path = QStringLiteral("%1/%2_%3.png").arg(folder, name, QLatin1String(GetParam()));
        EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
        widget.hide();
    }

    QString folder;
};


TEST_P(SkinScreenshot, Dialogs)
{
    LanguageDialog language(nullptr);
    Save(language, QStringLiteral("language"));
    DoubleSliderDialog slider(nullptr, QStringLiteral("Set image opacity"), QStringLiteral("Transparency"),
                              QStringLiteral("Show manipulators"), 0.6, 0.0, 1.0, 2, true, nullptr, nullptr);
    Save(slider, QStringLiteral("doubleslider"));
    TextureQualityDialog quality(nullptr);
    Save(quality, QStringLiteral("texturequality"));
    YesNoDialog question(nullptr);
    question.SetMessage(QStringLiteral("Warning!"), QStringLiteral("Do you want to remove the selected model?"));
    Save(question, QStringLiteral("yesno"));
    VersionHistoryDialog history(nullptr);
    history.FillText();
    Save(history, QStringLiteral("versionhistory"));
}

TEST_P(SkinScreenshot, Controls)
{
    QWidget panel;
    panel.resize(420, 420);
    auto* layout = new QVBoxLayout(&panel);
    auto* group = new GroupBox;
    group->setTitle(QStringLiteral("Volume filter"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* strip = new RangeSelectWidget;
    std::vector<std::uint32_t> bins(400);
    for (std::size_t i = 0; i < bins.size(); ++i)
        bins[i] = static_cast<std::uint32_t>(1 + 5000 * std::exp(-std::pow((double(i) - 120) / 40, 2)) +
                                             1500 * std::exp(-std::pow((double(i) - 280) / 30, 2)));
    strip->SetHistogram(bins, 9000, 30000, 0, 40000);
    groupLayout->addWidget(strip);
    auto* gradient = new GradientWidget;
    gradient->SetStops({{1.0f, 0.0f, 0.0f, 0}, {1.0f, 1.0f, 0.0f, 200}, {0.0f, 0.8f, 0.0f, 400}});
    groupLayout->addWidget(gradient);
    layout->addWidget(group);
    auto* doubleSpin = new DoubleSpinBox;
    doubleSpin->SetValueNoSignal(2.5);
    auto* spin = new SpinBox;
    spin->setValue(12);
    auto* slider = new Slider(Qt::Horizontal);
    slider->setValue(40);
    auto* combo = new ComboBox;
    combo->addItems({QStringLiteral("Maxilla"), QStringLiteral("Mandible")});
    auto* swatch = new ColorPickWidget(nullptr, false);
    swatch->SetColor(220, 180, 120);
    swatch->setFixedSize(40, 20);
    for (QWidget* w : {static_cast<QWidget*>(doubleSpin), static_cast<QWidget*>(spin),
                       static_cast<QWidget*>(slider), static_cast<QWidget*>(combo),
                       static_cast<QWidget*>(swatch)})
        layout->addWidget(w);
    auto* anchor = new QLabel(QStringLiteral("Tip anchor"));
    layout->addWidget(anchor);
    Save(panel, QStringLiteral("controls"));
}

TEST_P(SkinScreenshot, IconSheet)
{
    const QString root = QStringLiteral(":/layout_%1/").arg(QLatin1String(GetParam()));
    QStringList names;
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        names << files.next().mid(root.size());
    names.sort();
    ASSERT_GE(names.size(), 120);
    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);
    grid->setSpacing(2);
    constexpr int kColumns = 12;
    for (int i = 0; i < names.size(); ++i) {
        auto* button = new QToolButton;
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(MakeIcon(root + names[i]));
        button->setIconSize(QSize(32, 32));
        QString label = names[i];
        label.remove(QStringLiteral("toolbar/")).remove(QStringLiteral(".png"));
        button->setText(label.left(14));
        button->setFixedWidth(96);
        grid->addWidget(button, i / kColumns, i % kColumns);
    }
    // The disabled look of a few icons in the last row.
    const int row = (names.size() + kColumns - 1) / kColumns;
    for (int i = 0; i < kColumns && i < names.size(); ++i) {
        auto* button = new QToolButton;
        button->setIcon(MakeIcon(root + names[i]));
        button->setIconSize(QSize(32, 32));
        button->setEnabled(false);
        grid->addWidget(button, row, i);
    }
    Save(sheet, QStringLiteral("icons"));
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinScreenshot, ::testing::Values("moon", "beige"));

}  // namespace WidgetScreenshotTestCases
