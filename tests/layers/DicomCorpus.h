#pragma once
// The DICOM test corpus, made at test time by real tools (make_dicom_corpus.py), and a capture
// of the log lines the reader writes.
#include "tests/support/LogCapture.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovo::Test {

/// One file of the corpus and what reading it must give.
struct DicomCorpusCase {
  QString file;
  bool decode = false;      ///< true: must decode; false: must be refused
  int rows = 0;
  int columns = 0;
  int frames = 0;
  int bits = 16;            ///< bits stored of the samples in the references
  bool isSigned = false;
  QStringList references;   ///< raw little-endian 16-bit files that the samples must equal
  QStringList logs;         ///< lines a refused file must log, in order
  float spacing[2] = {0, 0};
};

class DicomCorpus {
public:
  /// The corpus of this process, built on first use; null when the tools failed.
  static const DicomCorpus* Get();

  /// Full path of a corpus file.
  QString Path(const QString& name) const { return m_Dir.filePath(name); }
  /// Every case of the manifest.
  const std::vector<DicomCorpusCase>& Cases() const { return m_vecCases; }
  /// The 16-bit words of a raw reference file.
  std::vector<uint16_t> ReadRaw(const QString& name) const;
  /// The bytes of a corpus file.
  QByteArray ReadBytes(const QString& name) const;

private:
  bool Build();
  QTemporaryDir m_Dir;
  std::vector<DicomCorpusCase> m_vecCases;
};

} // namespace Tovo::Test
