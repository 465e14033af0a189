#pragma once
// The few services the program takes from the operating system or the desktop, in one place.

#include <QString>

#include <cstddef>

namespace Tovo::Utils::Platform {

/// The login name of the user (USER, else USERNAME); empty when neither is set.
QString UserName();

/// The full path of the running program file; empty when the system does not tell it.
QString ExecutablePath();

/// Opens a document (help file, report) with the desktop's default program for its kind.
bool OpenDocument(const QString& path);

/// The threads a parallel job should run on: the processors this process may use (a process
/// bound to some cores gets no more threads than it has cores), at least 1.
std::size_t WorkerThreads();

/// Asks the system to back the pages of a large array with huge pages before they are first
/// touched, so that filling it takes a few page faults instead of one per 4 KiB page. A hint
/// only: does nothing for arrays of less than 4 MiB or where the system has no such service.
void AdviseHugePages(void* data, std::size_t bytes);

} // namespace Tovo::Utils::Platform
