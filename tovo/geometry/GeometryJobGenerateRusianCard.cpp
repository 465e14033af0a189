/*
 * Prints a medical card page by page through one painter, which the PDF writer opens and finishes
 * and the page drawer paints with. SetParameters has to come before DoThreadJob, which fails
 * without a path or card data. The result is set only on failure, and an error on the way ends the
 * job at once.
 */
#include "tovo/geometry/GeometryJobGenerateRusianCard.h"

#include "tovo/geometry/RusianCardPages.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/PdfPages.h"
#include "tovo/utils/Progress.h"

#include <QPainter>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
GeometryJobGenerateRusianCard::GeometryJobGenerateRusianCard(Geometry* geometry) : GeometryJob(geometry) {}

// ----------------------------------------------------------------------------------------------
void GeometryJobGenerateRusianCard::SetParameters(const std::wstring& path, Studies::RusianCardData* cardData,
                                                  Studies::PersonalInformation* personalInformation)
{
    m_Path = path;
    // Only the pointers are kept, so both records have to outlive the job's run.
    m_CardData = cardData;
    m_PersonalInformation = personalInformation;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobGenerateRusianCard::DoThreadJob()
{
    if (!m_CardData || m_Path.empty()) {
        SetResult(false);
        Utils::WriteLog("GeometryJobGenerateRusianCard::DoThreadJob no card or no file (1)");
        return;
    }
    Utils::PdfPages pdf(QString::fromStdWString(m_Path));
    QPainter painter;
    if (!pdf.Begin(painter)) {
        SetResult(false);
        return;
    }
    if (m_pProgress) {
        m_pProgress->SetRange(0, RusianCardPages::PageCount);
        m_pProgress->SetValue(0);
    }
    // Personal information is optional: without it the pages get an empty patient id.
    RusianCardPages pages(painter, *m_CardData,
                          m_PersonalInformation ? m_PersonalInformation->patientId : std::wstring());
    for (int page = 0; page < RusianCardPages::PageCount; ++page) {
        // Begin has already opened page 0, so a new page is requested only from the second one on.
        if (page > 0 && !pdf.NewPage()) {
            SetResult(false);
            return;
        }
        if (m_pProgress)
            m_pProgress->Step();
        pages.Draw(page);
    }
    if (!pdf.Finish(painter))
        SetResult(false);
}

} // namespace Tovo::Geometry
