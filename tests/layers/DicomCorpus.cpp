/*
 * Builds the DICOM test files once per process by running a Python script into a temporary
 * directory, then turns the script's manifest.json into a list of cases. Tests reach the shared
 * corpus through Get and use its readers to fetch files and the raw samples to compare with. The
 * directory belongs to the static object, so the files stay readable until the process ends.
 */
#include "tests/layers/DicomCorpus.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tovo::Test {

const DicomCorpus* DicomCorpus::Get()
{
  // Set up once, on the first call; a failed build is kept as null and not tried again.
  static std::unique_ptr<DicomCorpus> corpus = [] {
    auto c = std::make_unique<DicomCorpus>();
    return c->Build() ? std::move(c) : nullptr;
  }();
  return corpus.get();
}

bool DicomCorpus::Build()
{
  const QString script = SourceDir() + "/tests/layers/make_dicom_corpus.py";
  if (!m_Dir.isValid() || RunProgram(SystemPython(), {script, m_Dir.path()}, nullptr, 120000) != 0) {
    return false;
  }
  const QJsonArray cases = QJsonDocument::fromJson(ReadBytes("manifest.json")).array();
  for (const QJsonValue& value : cases) {
    const QJsonObject o = value.toObject();
    DicomCorpusCase c;
    c.file = o["file"].toString();
    c.decode = o["mode"].toString() == "decode";
    c.rows = o["rows"].toInt();
    c.columns = o["columns"].toInt();
    c.frames = o["frames"].toInt();
    c.bits = o["bits"].toInt();
    c.isSigned = o["signed"].toBool();
    for (const QJsonValue& r : o["references"].toArray()) {
      c.references << r.toString();
    }
    for (const QJsonValue& l : o["logs"].toArray()) {
      c.logs << l.toString();
    }
    c.spacing[0] = static_cast<float>(o["spacing"].toArray()[0].toDouble());
    c.spacing[1] = static_cast<float>(o["spacing"].toArray()[1].toDouble());
    m_vecCases.push_back(c);
  }
  return !m_vecCases.empty();
}

QByteArray DicomCorpus::ReadBytes(const QString& name) const
{
  QFile file(Path(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<uint16_t> DicomCorpus::ReadRaw(const QString& name) const
{
  const QByteArray bytes = ReadBytes(name);
  std::vector<uint16_t> words(static_cast<size_t>(bytes.size()) / 2);
  for (size_t i = 0; i < words.size(); ++i) {
    // The bytes go through uint8_t because a signed char of 0xFF would fill the upper byte with
    // ones. An odd last byte is dropped by the division above.
    words[i] = static_cast<uint16_t>(static_cast<uint8_t>(bytes[int(2 * i)]) |
                                     (static_cast<uint8_t>(bytes[int(2 * i + 1)]) << 8));
  }
  return words;
}

} // namespace Tovo::Test
