// The resources of the skins, languages and pictures: every icon the code names exists in every
// skin, every style sheet holds the collapsible group-box block, every catalogue loads.

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryDefinitionFile.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <set>

namespace {

// Each name stands for both an icon folder, :/layout_NAME/, and a style sheet, :/NAME.qss. A skin
// added here must come with both, or the tests below fail.
const char* const kSkins[] = {"dark", "light", "beige", "moon", "grey", "kurna"};

/// Every icon file name that the program's sources hand to the skin's icon folder.
std::set<QString> IconNamesInSources()
{
    // Reads the sources as plain text and keeps each match once, however many files name the same
    // icon.
    std::set<QString> names;
    // Only a complete quoted literal matches, such as "toolbar/save.png" or "arrow_up_ic.png". A
    // name put together at run time from folder and file is not found and has to be added by hand
    // in the test. The outer group leaves the quotes out of captured(1).
    const QRegularExpression iconName(
        QStringLiteral("\"(toolbar/[A-Za-z0-9_.-]+\\.png|arrow_(up|down)_ic\\.png)\""));
    for (const char* folder : {"/tovo", "/build-scripts"}) {
        QDirIterator files(QStringLiteral(VELISTRA_SOURCE_DIR) + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = iconName.globalMatch(text);
            while (matches.hasNext())
                names.insert(matches.next().captured(1));
        }
    }
    return names;
}

/// Every drawing kept in the tree, by the icon file name it is rendered to.
std::set<QString> IconNamesOfDrawings()
{
    std::set<QString> names;
    // The closing slash matters: the root's length is cut from the front of each path, so
    // ROOT/toolbar/save.svg becomes toolbar/save.svg without a leading slash and then
    // toolbar/save.png, the same form as the names found in the sources.
    const QString root = QStringLiteral(VELISTRA_SOURCE_DIR "/tovo/components/resources/icons/");
    QDirIterator files(root, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString name = files.next().mid(root.size());
        name.replace(QRegularExpression(QStringLiteral("\\.svg$")), QStringLiteral(".png"));
        names.insert(name);
    }
    return names;
}

} // namespace

// Joins the names used in code with those of the drawings and looks up each one in each skin. The
// checks inside the loops are EXPECT, so one run lists all the missing icons instead of stopping
// at the first.
TEST(SkinResources, EveryIconTheCodeNamesExistsInEverySkin)
{
    const std::set<QString> drawn = IconNamesOfDrawings();
    // Guards against a wrong source path: with no drawings found, the loops below would check far
    // fewer icons and could still pass.
    ASSERT_GE(drawn.size(), 120u);
    std::set<QString> wanted = IconNamesInSources();
    // The skin actions' icons and the lock icons that are named by folder and file separately.
    for (const char* name : {"toolbar/fourview.png", "toolbar/undo.png", "toolbar/3planes.png",
                             "toolbar/lock.png", "toolbar/unlock.png"})
        wanted.insert(QString::fromLatin1(name));
    wanted.insert(drawn.begin(), drawn.end());
    for (const char* skin : kSkins) {
        for (const QString& name : wanted) {
            const QString path = QStringLiteral(":/layout_%1/%2").arg(QLatin1String(skin), name);
            // A path that is not in the resources gives a null pixmap of size 0 by 0, so a missing
            // icon fails both checks, and one drawn at another size only the second.
            const QPixmap icon(path);
            EXPECT_FALSE(icon.isNull()) << path.toStdString();
            EXPECT_EQ(icon.size(), QSize(32, 32)) << path.toStdString();
        }
    }
}

TEST(SkinResources, SkinsDrawTheSameGlyphInTheirOwnColours)
{
    const QImage moon(QStringLiteral(":/layout_moon/toolbar/save.png"));
    const QImage beige(QStringLiteral(":/layout_beige/toolbar/save.png"));
    ASSERT_FALSE(moon.isNull());
    ASSERT_FALSE(beige.isNull());
    EXPECT_NE(moon, beige);
    // Moon is a dark skin with light glyphs, beige a light one with dark glyphs.
    auto brightness = [](const QImage& image) {
        // Averages the grey value of the fully opaque pixels only; the transparent background and
        // the half-transparent edges of the glyph would blur the result. The division is
        // whole-number: greys of 200 and 101 give 301 / 2 = 150, which is not above the limit for
        // moon. An image without opaque pixels gives 0 instead of a division by zero.
        long long sum = 0, count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255) {
                    sum += qGray(image.pixel(x, y));
                    ++count;
                }
        return count ? sum / count : 0;
    };
    EXPECT_GT(brightness(moon), 150);
    EXPECT_LT(brightness(beige), 110);
}

TEST(SkinResources, EveryStyleSheetHasTheCollapsibleGroupBoxBlock)
{
    for (const char* skin : kSkins) {
        QFile file(QStringLiteral(":/%1.qss").arg(QLatin1String(skin)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << skin;
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_FALSE(text.contains(QLatin1Char('@'))) << skin << ": a palette role was left unset";
        // The search for both braces starts at the selector, so they belong to its block and not
        // to an earlier one. A missing brace gives -1 and breaks the order block, open, close that
        // is checked below.
        const int block = text.indexOf(QStringLiteral("QGroupBox#COLLAPSE_EXPAND"));
        ASSERT_GE(block, 0) << skin;
        const int open = text.indexOf(QLatin1Char('{'), block);
        const int close = text.indexOf(QLatin1Char('}'), block);
        EXPECT_LT(block, open);
        EXPECT_LT(open, close);
    }
}

TEST(LanguageResources, EveryCatalogueLoadsAndQtsOwnTranslateItsButtons)
{
    for (const char* name : {"surgery_en", "surgery_pl", "surgery_it", "surgery_ar", "surgery_rus",
                             "surgery_uk", "surgery_svk", "surgery_cz", "surgery_dk", "surgery_vn",
                             "surgery_fr", "surgery_es", "surgery_tr", "surgery_de"}) {
        // The translator is never installed in the application; it is loaded and asked directly,
        // so the language of the other tests does not change.
        QTranslator translator;
        EXPECT_TRUE(translator.load(QStringLiteral(":/language/") + QLatin1String(name))) << name;
    }
    for (const char* code : {"it", "ru", "uk", "sk"}) {
        QTranslator translator;
        // An assertion, since translate on a catalogue that did not load would only return empty
        // text and hide the real cause.
        ASSERT_TRUE(translator.load(QStringLiteral(":/language/qtbase_") + QLatin1String(code))) << code;
        // Debian's Slovak catalogue has no standard-button context; every one has the progress
        // dialog's button.
        const QString cancel = translator.translate("QProgressDialog", "Cancel");
        // An entry the catalogue lacks comes back empty, and one left untranslated could come back
        // as the English word, so both are ruled out.
        EXPECT_FALSE(cancel.isEmpty()) << code;
        EXPECT_NE(cancel, QStringLiteral("Cancel")) << code;
    }
}

TEST(PictureResources, SplashTrayIconAndAboutPicturesArePresent)
{
    // The size check also covers presence, because a picture that cannot be loaded has size 0 by
    // 0.
    EXPECT_EQ(QPixmap(QStringLiteral(":/resources/splash.png")).size(), QSize(600, 360));
    EXPECT_EQ(QPixmap(QStringLiteral(":/resources/trayicon.png")).size(), QSize(64, 64));
    EXPECT_EQ(QPixmap(QStringLiteral(":/resources/about.png")).size(), QSize(500, 200));
    EXPECT_EQ(QPixmap(QStringLiteral(":/resources/pictures/manufacturer.png")).size(), QSize(48, 48));
}

TEST(PictureResources, CephalometryHelpPicturesComeWithEveryDefinition)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QImage(Tovo::Cephalometry::GetHelpPicturePath(i)).size(), QSize(400, 400)) << i;
    Tovo::Cephalometry::Cephalometry analysis(nullptr);
    // The definition has to be valid before its pictures are asked for, and the count is asserted
    // next so that the indices 0 to 2 in the last loop are known to exist.
    ASSERT_EQ(analysis.Load(QStringLiteral(VELISTRA_SOURCE_DIR "/tests/cephalometry/fixture_definition.xml").toStdWString()),
              Tovo::Cephalometry::DefinitionStatus::Valid);
    ASSERT_EQ(analysis.GetHelpPictureCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(analysis.GetHelpPicture(i)->isNull()) << i;
}

TEST(PictureResources, AnEmptyCephalometryFolderGetsTheShippedDefinitionsOnce)
{
    using namespace Tovo::Cephalometry;
    // The folder and whatever was installed into it are removed when this object goes out of
    // scope.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString steiner = folder.filePath(QStringLiteral("Steiner.xml"));
    ASSERT_TRUE(InstallShippedDefinitions(folder.path()));
    // The installed file is compared byte for byte with the one in the source tree, not with the
    // resource it was built from.
    QFile copy(steiner), source(QStringLiteral(VELISTRA_SOURCE_DIR "/tovo/components/resources/cephalometry/Steiner.xml"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());
    // Closed before the file is loaded and renamed, as some platforms refuse to rename a file that
    // is still open.
    copy.close();
    // The user's copy can be replaced and deleted like any definition of his own.
    EXPECT_TRUE(QFileInfo(steiner).isWritable());
    Cephalometry analysis(nullptr);
    EXPECT_EQ(analysis.Load(steiner.toStdWString()), DefinitionStatus::Valid);
    EXPECT_EQ(analysis.GetName(), L"Steiner analysis");

    // A folder with definitions of the user is left alone: a deleted shipped one stays deleted.
    ASSERT_TRUE(QFile::rename(steiner, folder.filePath(QStringLiteral("Own.xml"))));
    // The folder now holds only Own.xml. The call still reports success, but it must not bring
    // Steiner.xml back.
    EXPECT_TRUE(InstallShippedDefinitions(folder.path()));
    EXPECT_FALSE(QFile::exists(steiner));
    // A folder that cannot be written to is said to have failed.
    EXPECT_FALSE(InstallShippedDefinitions(folder.filePath(QStringLiteral("missing"))));
}

TEST(PictureResources, NothingOfThePicturesIsDrawnOutsideThem)
{
    const QString root = QStringLiteral(VELISTRA_SOURCE_DIR "/tovo/components/resources/pictures/");
    QDirIterator files(root, {QStringLiteral("*.svg")}, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString drawing = QString::fromUtf8(file.readAll());
        // The pattern needs width directly followed by height, both whole numbers without a unit.
        // A drawing written otherwise stops the test here rather than being measured wrongly.
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("<svg[^>]* width=\"(\\d+)\" height=\"(\\d+)\"")).match(drawing);
        ASSERT_TRUE(size.hasMatch()) << path.toStdString();
        const int width = size.captured(1).toInt(), height = size.captured(2).toInt();
        // The same drawing on a canvas three times its size, the picture in the middle: whatever
        // reaches past the picture's edges (a text too long for it) lands on the margin.
        QString widened = drawing;
        // For a drawing of 100 by 50 the new tag has width 300, height 150 and viewBox "-100 -50
        // 300 150". One drawing unit stays one pixel, and the drawing's origin lands at pixel
        // (100, 50). The whole opening tag is replaced, so its other attributes are dropped. Each
        // arg call fills both places of its number, which is why %1 and %2 can appear twice.
        widened.replace(QRegularExpression(QStringLiteral("<svg[^>]*>")),
                        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                                       "viewBox=\"%3 %4 %1 %2\">")
                            .arg(3 * width)
                            .arg(3 * height)
                            .arg(-width)
                            .arg(-height));
        QSvgRenderer renderer(widened.toUtf8());
        ASSERT_TRUE(renderer.isValid()) << path.toStdString();
        QImage canvas(3 * width, 3 * height, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Without the fill, leftovers in the margin would be
        // counted as drawing.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        renderer.render(&painter);
        painter.end();
        // The middle ninth of the canvas. For 100 by 50 it covers x 100 to 199 and y 50 to 99; a
        // pixel with any alpha beyond that counts as outside.
        const QRect picture(width, height, width, height);
        int outside = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                outside += !picture.contains(x, y) && qAlpha(canvas.pixel(x, y)) > 0;
        EXPECT_EQ(outside, 0) << path.toStdString();
    }
}
