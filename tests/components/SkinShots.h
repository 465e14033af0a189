#pragma once
// Screenshots of a widget under the dark and the light skin's style sheets, one PNG each
// ("<name>-dark.png", "<name>-light.png"); the application's style sheet is restored afterwards.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace Tovo::Test {

inline void SaveInBothSkins(QWidget* widget, const QString& dir, const QString& name)
{
    QDir().mkpath(dir);
    const QString before = qApp->styleSheet();
    for (const char* skin : {"dark", "light"}) {
        QFile sheet(QStringLiteral(":/%1.qss").arg(QLatin1String(skin)));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << skin;
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(widget->grab().save(dir + QStringLiteral("/%1-%2.png").arg(name, QLatin1String(skin))));
    }
    qApp->setStyleSheet(before);
    QCoreApplication::processEvents();
}

} // namespace Tovo::Test
