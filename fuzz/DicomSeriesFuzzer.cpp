// The series loader on a folder of outside files: the input is cut into up to four files
// (a count byte, then per file a 32-bit little-endian length and its bytes), written into a
// fresh folder, and the folder is loaded from its first file.
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerDICOMLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // The container reads the settings store, whose secret store runs an event loop.
  static int argc = 1;
  static char name[] = "DicomSeriesFuzzer";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)application;
  if (size < 1) {
    return 0;
  }
  const int count = data[0] % 4 + 1;
  size_t at = 1;
  QTemporaryDir dir;
  if (!dir.isValid()) {
    return 0;
  }
  for (int i = 0; i < count && at + 4 <= size; ++i) {
    uint32_t length = 0;
    std::memcpy(&length, data + at, 4);
    at += 4;
    length = static_cast<uint32_t>(std::min<size_t>(length, size - at));
    QFile file(dir.filePath(QString("f%1.dcm").arg(i)));
    if (!file.open(QIODevice::WriteOnly)) {
      return 0;
    }
    file.write(reinterpret_cast<const char*>(data + at), length);
    at += length;
  }
  Tovo::Layers::LayerContainer volume;
  Tovo::Layers::LayerContainerDICOMLoader loader;
  loader.SetFolder(dir.filePath("f0.dcm").toStdWString(), nullptr);
  loader.Execute(&volume);
  return 0;
}
