// The interview template reader on outside bytes: the input is written to a file and loaded into
// a record that already holds a question (a failed load must leave it as it was).
#include "tovo/interviews/InterviewTemplate.h"

#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovo::Fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = Tovo::Fuzz::WriteInput(QStringLiteral("input.xml"), data, size);
    if (path.isEmpty())
        return 0;
    Tovo::Interviews::InterviewTemplate record;
    record.name = L"before";
    record.AddQuestion(std::make_unique<Tovo::Interviews::InterviewQuestion>(QStringLiteral("q"), QStringLiteral("a")));
    if (!record.Load(path.toStdWString()) && (record.name != L"before" || record.GetQuestionCount() != 1))
        std::abort();
    return 0;
}
