#include "SingleInstance.h"

const char* const SingleInstance::kProgramKey = "5d2e8b14-7a3f-4c69-b0d2-";

namespace {

// Attaching to a segment and detaching again removes it when nobody else is attached.
void RemoveIfAbandoned(const QString& key)
{
    QSharedMemory probe(key);
    if (probe.attach())
        probe.detach();
}

} // namespace

SingleInstance::SingleInstance(const QString& key) : m_Memory(key) {}

bool SingleInstance::Create()
{
    RemoveIfAbandoned(m_Memory.key());
    if (m_Memory.create(512, QSharedMemory::ReadWrite))
        return true;
    // The segment's key comes from the key file that the first create writes. When that file
    // was missing (its folder emptied), the new file can land on the inode of an old one, and
    // the key on a segment a killed copy left behind: the probe above could not reach it yet.
    if (m_Memory.error() != QSharedMemory::AlreadyExists)
        return false;
    RemoveIfAbandoned(m_Memory.key());
    return m_Memory.create(512, QSharedMemory::ReadWrite);
}

bool SingleInstance::IsHeldByAnotherCopy() const
{
    return m_Memory.error() == QSharedMemory::AlreadyExists;
}

QString SingleInstance::ErrorString() const
{
    return m_Memory.errorString();
}
