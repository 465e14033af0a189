#pragma once
// The model-analysis export: a scene's measurements and orthodontic analyses as one XML file.

#include "tovo/geometry/GeometryJob.h"

#include <string>

class QDomDocument;
class QDomElement;
class QString;

namespace Tovo::Geometry {

/// Writes the tooth measurements of both jaws, the orthodontic analyses, the free measurements,
/// the measurement programs and the occlusion histogram of every object of one scene into an
/// XML file (UTF-8, one-space indent, a document type named after the file). The file is only
/// written, never read. Recomputes the scene's occlusion; creates any tooth measurement it asks
/// for that the scene does not hold yet.
class GeometryJobXmlExport : public GeometryJob {
public:
    /// A job on the scene, with no path.
    explicit GeometryJobXmlExport(Geometry* geometry) : GeometryJob(geometry) {}

    /// The full path of the file to write.
    void SetFilePath(const std::wstring& path) { m_FilePath = path; }

    /// Builds the document and writes it; the result is false, and nothing is written, without a
    /// scene or when the file cannot be written (one log line).
    void DoThreadJob() override;

private:
    void WriteToothMeasurement(QDomDocument& document, QDomElement& parent, const QString& element,
                               const QString& name, int kind, int heightKind);
    QString FormatToothMeasurementValue(int kind);
    QString GetToothMeasurementUnit(int kind);
    void WriteJaw(QDomDocument& document, QDomElement& jaw, bool maxilla);
    void WriteBolton(QDomDocument& document, QDomElement& parent);
    void WriteLundstrom(QDomDocument& document, QDomElement& parent);
    void WriteTonn(QDomDocument& document, QDomElement& parent);
    void WritePopovith(QDomDocument& document, QDomElement& parent);
    void WritePont(QDomDocument& document, QDomElement& parent);
    void WriteKorkhaus(QDomDocument& document, QDomElement& parent);
    void WriteAnterio(QDomDocument& document, QDomElement& parent);
    void WritePARIndex(QDomDocument& document, QDomElement& parent);
    void WriteFreeMeasurements(QDomDocument& document, QDomElement& parent);
    void WriteMeasurementsPrograms(QDomDocument& document, QDomElement& parent);
    void WriteOcclusion(QDomDocument& document, QDomElement& parent);
    void SetProgressValue(int value);

    std::wstring m_FilePath;
};

} // namespace Tovo::Geometry
