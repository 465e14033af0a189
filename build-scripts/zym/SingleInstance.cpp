#include "SingleInstance.h"

const char* const SingleInstance::kProgramKey = "5d2e8b14-7a3f-4c69-b0d2-";

SingleInstance::SingleInstance(const QString& key) : m_Memory(key) {}

bool SingleInstance::Create()
{
    {
        QSharedMemory probe(m_Memory.key());
        if (probe.attach())
            probe.detach();
    }
    return m_Memory.create(512, QSharedMemory::ReadWrite);
}
