/*
 * Checks that the end of a path decides which importer the factory returns. KindOf reduces the
 * returned object to an enum by its dynamic type, so a table of paths can be held against expected
 * kinds; the suffix comparison HasExtension is tested directly.
 */
#include "tovo/geometry/importers/ImporterFactory.h"
#include "tovo/geometry/importers/ObjImporter.h"
#include "tovo/geometry/importers/PlyImporter.h"
#include "tovo/geometry/importers/STLImporter.h"
#include "tovo/geometry/importers/VRMLImporter.h"

#include <gtest/gtest.h>

namespace Tovo::Geometry::Importers {
namespace {

enum class Kind { None, Obj, Ply, Stl, Vrml };

Kind KindOf(const GeometryObjectImporter* importer)
{
    if (!importer)
        return Kind::None;
    if (dynamic_cast<const ObjImporter*>(importer))
        return Kind::Obj;
    if (dynamic_cast<const PlyImporter*>(importer))
        return Kind::Ply;
    if (dynamic_cast<const STLImporter*>(importer))
        return Kind::Stl;
    if (dynamic_cast<const VRMLImporter*>(importer))
        return Kind::Vrml;
    return Kind::None;
}

TEST(ImporterFactory, ExtensionPicksImporterWithoutRegardToCase)
{
    // The whole suffix with its dot must end the path: ".stl" alone is enough, while "stl",
    // "jaw.stlx" and "jaw.OBJ.bak" get no importer.
    const struct {
        const wchar_t* path;
        Kind kind;
    } cases[] = {
        {L"/models/upper.PLY", Kind::Ply}, {L"a.wrl", Kind::Vrml},       {L".stl", Kind::Stl},
        {L"C:\\scans\\Lower.Stl", Kind::Stl}, {L"jaw.obj", Kind::Obj},   {L"jaw.st", Kind::None},
        {L"jaw.3ds", Kind::None},           {L"jaw.stlx", Kind::None},   {L"stl", Kind::None},
        {L"", Kind::None},                   {L"jaw.OBJ.bak", Kind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.path).toStdString());
        // The temporary owner returned by CreateImporter lives until the end of this statement, so
        // KindOf reads a live object.
        EXPECT_EQ(KindOf(CreateImporter(c.path, nullptr, nullptr, nullptr).get()), c.kind);
    }
}

TEST(ImporterFactory, HasExtensionLowerCasesOnlyAsciiLetters)
{
    EXPECT_TRUE(HasExtension(L"X.STL", L".stl"));
    EXPECT_FALSE(HasExtension(L"X.ŠTL", L".štl"));
    // A name shorter than the extension must give false.
    EXPECT_FALSE(HasExtension(L"l", L".stl"));
}

} // namespace
} // namespace Tovo::Geometry::Importers
