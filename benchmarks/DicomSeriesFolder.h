#pragma once
// The 400-slice 512 x 512 DICOM series the loading benchmarks read: made once per machine by
// make_dicom_series.py in the temporary folder and kept there between runs.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace Tovo::Bench {

/// The series folder (subfolders per transfer syntax), written on first use.
inline QString SeriesDir()
{
  static const QString dir = [] {
    const QString path = QDir::temp().filePath("velistra-dicom-series");
    if (!QFileInfo::exists(path + "/complete")) {
      QProcess::execute("/usr/bin/python3", {QStringLiteral(VELISTRA_SOURCE_DIR "/benchmarks/make_dicom_series.py"), path});
    }
    return path;
  }();
  return dir;
}

} // namespace Tovo::Bench
