#pragma once
// Undo step of an edit of the study's personal-information record.

#include "tovo/history/HistoryCommand.h"

#include <memory>

namespace Tovo::Studies {
class PersonalInformation;
class Study;
} // namespace Tovo::Studies

namespace Tovo::History::Studies {

/// Holds the other version of the study's personal-information record and exchanges it with
/// the study's on every Swap; the study is then marked modified. The study is not owned.
class HistoryCommandPersonalInformation : public HistoryCommand {
public:
    /// Takes the record that the study holds before the edit.
    HistoryCommandPersonalInformation(HistorySet* owner, Tovo::Studies::Study* study,
                                      std::unique_ptr<Tovo::Studies::PersonalInformation> before);
    ~HistoryCommandPersonalInformation() override;

    /// Nothing.
    void BeginUpdate() override;
    /// Exchanges the held record with the study's.
    void Swap() override;
    /// Marks the study modified.
    void EndUpdate() override;
    /// Nothing to free early.
    void Release() override;

private:
    Tovo::Studies::Study* study;
    std::unique_ptr<Tovo::Studies::PersonalInformation> held;
};

} // namespace Tovo::History::Studies
