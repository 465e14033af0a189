#pragma once
// Shared pieces of the importer tests: owned import results, a log capture, file writing and
// the reference counts of the assimp tool.

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/importers/ImporterFactory.h"
#include "tests/support/LogCapture.h"
#include "tovo/utils/Progress.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tovo::Test {

/// The objects of one import, deleted with the result.
struct ImportedObjects
{
    std::vector<Geometry::GeometryObject*> objects;

    ImportedObjects() = default;
    ImportedObjects(const ImportedObjects&) = delete;
    ImportedObjects& operator=(const ImportedObjects&) = delete;
    ~ImportedObjects() { Geometry::Importers::GeometryObjectImporter::DeleteObjects(objects); }

    size_t size() const { return objects.size(); }
    Geometry::GeometryObject* operator[](size_t i) const { return objects.at(i); }
    int TotalVertices() const
    {
        int total = 0;
        for (auto* object : objects)
            total += object->GetVertexCount();
        return total;
    }
    int TotalFaces() const
    {
        int total = 0;
        for (auto* object : objects)
            total += object->GetFaceCount();
        return total;
    }
};

/// Imports a file through the factory (no scene); an empty result when no importer takes it.
inline std::unique_ptr<ImportedObjects> ImportPath(const QString& path,
                                                   const Geometry::Importers::ImportParameters* options = nullptr,
                                                   Utils::Progress* progress = nullptr)
{
    auto result = std::make_unique<ImportedObjects>();
    auto importer = Geometry::Importers::CreateImporter(path.toStdWString(), progress, nullptr, options);
    if (importer)
        result->objects = importer->Import();
    return result;
}

/// Writes bytes to a file; fails the test when it cannot.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

/// One count of the "assimp info" report ("Vertices", "Faces"); -1 when the tool fails. raw
/// asks for the file's own counts (no joining of vertices, no triangulation).
inline int AssimpCount(const QString& path, const QString& what, bool raw)
{
    QByteArray out;
    QStringList arguments{QStringLiteral("info"), path};
    if (raw)
        arguments << QStringLiteral("-r");
    if (RunProgram(QStringLiteral("assimp"), arguments, &out) != 0)
        return -1;
    const QRegularExpression pattern(QStringLiteral("^%1:\\s+(\\d+)").arg(what), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(out));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace Tovo::Test
