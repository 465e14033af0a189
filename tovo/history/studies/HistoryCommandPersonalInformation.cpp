/*
 * Trades the study's personal-information record with the kept one, then marks the study modified,
 * after undo as well as redo.
 */
#include "tovo/history/studies/HistoryCommandPersonalInformation.h"

#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"

#include <utility>

namespace Tovo::History::Studies {

HistoryCommandPersonalInformation::HistoryCommandPersonalInformation(
    HistorySet* owner, Tovo::Studies::Study* study, std::unique_ptr<Tovo::Studies::PersonalInformation> before)
    : HistoryCommand(owner), study(study), held(std::move(before))
{
}

// Defaulted here because the header only forward-declares the record type, which unique_ptr needs
// complete in order to delete it.
HistoryCommandPersonalInformation::~HistoryCommandPersonalInformation() = default;

void HistoryCommandPersonalInformation::BeginUpdate() {}

void HistoryCommandPersonalInformation::Swap()
{
    // The exchange goes through the record's own Swap, so the study keeps its record object.
    if (study && held && study->GetPersonalInformation())
        study->GetPersonalInformation()->Swap(*held);
}

void HistoryCommandPersonalInformation::EndUpdate()
{
    if (study)
        study->NotifyModified();
}

void HistoryCommandPersonalInformation::Release() {}

} // namespace Tovo::History::Studies
