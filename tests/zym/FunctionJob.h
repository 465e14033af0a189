#pragma once
// A job made of a function, for running work through the window as its progress object.

#include "tovo/utils/ThreadJob.h"

#include <functional>
#include <utility>

namespace Tovo::Test {

class FunctionJob : public Tovo::Utils::ThreadJob
{
public:
    FunctionJob(const wchar_t* text, std::function<void()> work) : work(std::move(work)) { SetJobText(text); }
    void DoThreadJob() override { work(); }

private:
    std::function<void()> work;
};

} // namespace Tovo::Test
