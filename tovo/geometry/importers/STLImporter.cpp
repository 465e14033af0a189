#include "tovo/geometry/importers/STLImporter.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/ParallelSlabs.h"
#include "tovo/utils/Progress.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <climits>
#include <cstddef>

namespace Tovo::Geometry::Importers {

namespace {

constexpr qint64 kHeaderSize = 84;
constexpr qint64 kFacetSize = 50;
// Facets read per block: about 4 MB, so that a large file costs few reads and little memory, and
// a block gives the threads that convert it enough facets each.
constexpr qint64 kFacetsPerBlock = 80000;
// Facets a thread converts at least.
constexpr std::size_t kFacetsPerSlab = 10000;

// Copies a resource into the temporary folder's "tmp.stl"; the copy's path, empty on failure.
std::wstring CopyResourceToTemporaryFile(const std::wstring& resourcePath)
{
    QFile resource(QString::fromStdWString(resourcePath));
    if (!resource.open(QIODevice::ReadOnly))
        return std::wstring();
    const std::wstring target =
        Utils::WithTrailingSeparator(ApplicationSettings::Settings::Instance().GetTemporaryFolder()) + L"tmp.stl";
    QFile copy(QString::fromStdWString(target));
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::wstring();
    const QByteArray bytes = resource.readAll();
    if (copy.write(bytes) != bytes.size() || !copy.flush())
        return std::wstring();
    return target;
}

} // namespace

STLImporter::FileCheck STLImporter::CheckFile(const std::wstring& path)
{
    FileCheck check;
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        check.fault = FileCheck::Unreadable;
        return check;
    }
    // 64-bit sizes: the rule 84 + 50 n must not wrap for a crafted count.
    check.size = file.size();
    if (check.size == 0) {
        check.fault = FileCheck::Empty;
        return check;
    }
    const QByteArray header = file.read(kHeaderSize);
    // A text STL file starts with "solid"; a binary header may too, so only a file that breaks the
    // size rule is taken for one.
    const bool text = header.startsWith("solid");
    if (header.size() < kHeaderSize) {
        check.fault = text ? FileCheck::TextFile : FileCheck::NoHeader;
        return check;
    }
    check.triangles = qFromLittleEndian<quint32>(header.constData() + 80);
    check.missingBytes = kHeaderSize + kFacetSize * static_cast<qint64>(check.triangles) - check.size;
    if (check.missingBytes != 0)
        check.fault = text ? FileCheck::TextFile : FileCheck::WrongSize;
    else if (check.triangles == 0)
        check.fault = FileCheck::NoTriangles;
    return check;
}

std::vector<GeometryObject*> STLImporter::Import()
{
    std::vector<GeometryObject*> result;
    const qint64 size = QFileInfo(QString::fromStdWString(m_Path)).size();
    const int progressMaximum = static_cast<int>(std::min<qint64>(size, INT_MAX));
    Utils::ProgressScope scope(m_Progress, progressMaximum);
    if (m_Progress) {
        m_Progress->SetRange(0, progressMaximum);
        m_Progress->SetValue(0);
    }

    std::wstring path = m_Path;
    bool temporaryCopy = false;
    if (!path.empty() && path[0] == L':') {
        path = CopyResourceToTemporaryFile(m_Path);
        if (path.empty())
            return result;
        temporaryCopy = true;
    }

    const FileCheck check = CheckFile(path);
    if (check.fault != FileCheck::None) {
        if (check.fault != FileCheck::Unreadable)
            Utils::WriteLog("Geometry::LoadSTLFile Not valid STL file");
        return result;
    }
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kHeaderSize))
        return result;
    const quint32 count = check.triangles;
    // The mesh counts are ints: 3 n vertices must fit.
    GeometryObject* object = static_cast<qint64>(count) * 3 <= INT_MAX ? NewObject() : nullptr;
    if (!object) {
        Utils::WriteLog("Geometry::LoadSTLFile Memory error");
        return result;
    }
    result.push_back(object);
    if (!object->CreateFaces(count) || !object->CreateVertices(count * 3)) {
        DeleteObjects(result);
        return result;
    }

    Vertex* vertices = object->GetVertices();
    Face* faces = object->GetFaces();
    std::vector<char> block(static_cast<size_t>(kFacetsPerBlock * kFacetSize));
    quint32 facet = 0;
    while (facet < count) {
        const quint32 facetsInBlock = static_cast<quint32>(std::min<qint64>(kFacetsPerBlock, count - facet));
        const qint64 bytes = facetsInBlock * kFacetSize;
        if (file.read(block.data(), bytes) != bytes) {
            Utils::WriteLog("Geometry::LoadSTLFile error");
            DeleteObjects(result);
            return result;
        }
        // The block's facets are converted side by side: each facet makes its own three vertices
        // and its face.
        Utils::ParallelSlabs(facetsInBlock, kFacetsPerSlab, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                const quint32 f = facet + static_cast<quint32>(i);
                // Bytes 0-11 hold the facet normal and 48-49 the attribute word: both are dropped.
                const char* corner = block.data() + i * kFacetSize + 12;
                for (int k = 0; k < 3; ++k, corner += 12) {
                    vertices[3 * static_cast<std::size_t>(f) + k].position =
                        ToScenePoint(qFromLittleEndian<float>(corner), qFromLittleEndian<float>(corner + 4),
                                     qFromLittleEndian<float>(corner + 8));
                }
                const auto first = static_cast<int32_t>(3 * f);
                faces[f] = OrientedFace(first, first + 1, first + 2);
            }
        });
        facet += facetsInBlock;
        if (m_Progress)
            m_Progress->SetValue(static_cast<int>(std::min<qint64>(kHeaderSize + facet * kFacetSize, INT_MAX)));
    }
    file.close();
    if (temporaryCopy)
        Utils::DeleteFile(path);
    return result;
}

} // namespace Tovo::Geometry::Importers
