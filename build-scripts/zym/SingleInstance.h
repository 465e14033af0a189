#pragma once
// The rule that only one copy of the program runs: a shared-memory segment under a fixed key
// that the running copy holds.
#include <QSharedMemory>
#include <QString>

class SingleInstance
{
public:
    /// The key of the main program (24 characters, four GUID-like groups each followed by "-").
    static const char* const kProgramKey;

    explicit SingleInstance(const QString& key);

    /// Creates the 512-byte segment; false while another running copy holds it. A segment left
    /// behind by a copy that ended without releasing it (killed or crashed) does not count:
    /// attaching to it and detaching again removes it when nobody else is attached.
    bool Create();

    /// After a failed Create: true when a running copy holds the segment, false when the system
    /// refused it (ErrorString says why).
    bool IsHeldByAnotherCopy() const;

    /// The system's words for the last failure of Create.
    QString ErrorString() const;

private:
    QSharedMemory m_Memory;
};
