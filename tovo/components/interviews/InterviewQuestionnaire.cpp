/*
 * Paints one interview of a study onto a PDF page, from the logo and personal data down through
 * the questions to the signature line. CreatePdf checks the index, opens the page and then paints
 * from top to bottom. The file-local helpers measure text as they draw it, so a long answer pushes
 * down what follows.
 */
#include "tovo/components/interviews/InterviewQuestionnaire.h"

#include "tovo/interviews/InterviewTemplate.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/PdfPages.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace Tovo::Components {

namespace {

constexpr int TextPixels = 60;
constexpr int RowHeight = 65;
const QColor QuestionBand(204, 242, 255);

// Measures text at (x, y) in a box of width by height with flags, draws it there and returns
// the rectangle it took.
QRect DrawMeasured(QPainter& painter, int x, int y, int width, int height, int flags, const QString& text)
{
    const QRect box = painter.boundingRect(QRect(x, y, width, height), flags, text);
    painter.drawText(box, flags, text);
    return box;
}

void SetWeight(QPainter& painter, int weight)
{
    // The pixel size is set on each call, so the first call also replaces the painter's default
    // size.
    QFont font = painter.font();
    font.setPixelSize(TextPixels);
    font.setWeight(weight);
    painter.setFont(font);
}

} // namespace

InterviewQuestionnaire::InterviewQuestionnaire(Studies::Study* study, int interviewIndex)
    : m_InterviewIndex(interviewIndex), m_Study(study)
{
}

bool InterviewQuestionnaire::CreatePdf(const QString& path) const
{
    // The study is tested before its list is read. With an empty list index 0 fails as well, since
    // 0 >= 0.
    if (!m_Study || m_InterviewIndex < 0 ||
        m_InterviewIndex >= static_cast<int>(m_Study->GetInterviews().size())) {
        Utils::WriteLog("InterviewQuestionnaire::CreatePdf index error(1)");
        return false;
    }
    const Interviews::InterviewTemplate& interview = *m_Study->GetInterviews()[static_cast<std::size_t>(m_InterviewIndex)];
    const Studies::PersonalInformation& person = *m_Study->GetPersonalInformation();

    // The whole A4 sheet at 600 dpi, written beside the target and moved into place when whole.
    Utils::PdfPages pdf(path);
    QPainter painter;
    if (!pdf.Begin(painter))
        return false;
    // The size is read from the painter's device, so Begin has to come first. For a page of 4960
    // by 7016 pixels integer division gives units of 155 and 87, and top becomes 696.
    const int width = painter.device()->width();
    const int height = painter.device()->height();
    const int unitX = width / 32;
    const int unitY = height / 80;

    const QImage logo(QStringLiteral(":/resources/report_logo.png"));
    if (!logo.isNull())
        painter.drawImage(10 * unitX, unitY, logo);

    const int label = Qt::AlignLeft;
    const int value = Qt::TextWordWrap;
    const int top = 8 * unitY;
    SetWeight(painter, QFont::Normal);
    // This overload takes y as the text's baseline, so the heading stands above top, while the
    // boxes used below start at their y.
    painter.drawText(unitX, top, QStringLiteral("DANE OSOBOWE"));

    // Labels in normal weight, values in bold, each item starting where the one before ended.
    const auto row = [&](int y, std::initializer_list<std::pair<QString, bool>> items) {
        int x = unitX + 10;
        for (const auto& [text, bold] : items) {
            SetWeight(painter, bold ? QFont::Bold : QFont::Normal);
            // QRect::right() is the last column inside the box, hence the 1 added to reach the
            // next free one.
            x = DrawMeasured(painter, x, y, width, RowHeight, bold ? value : label, text).right() + 1;
        }
    };
    const auto text = [](const std::wstring& s) { return QString::fromStdWString(s); };
    row(top + 85, {{QStringLiteral("Imie i nazwisko: "), false},
                   {text(person.name) + QStringLiteral(" ") + text(person.surname) + QStringLiteral(", "), true},
                   {QStringLiteral("PESEL: "), false},
                   {text(person.pesel) + QStringLiteral(", "), true},
                   {QStringLiteral("nr telefonu: "), false},
                   {text(person.phone) + QStringLiteral(", "), true}});
    row(top + 170, {{QStringLiteral("E-mail: "), false}, {text(person.email), true}});
    SetWeight(painter, QFont::Normal);
    DrawMeasured(painter, unitX, top + 340, width, RowHeight, label, QStringLiteral("ANKIETA"));

    int y = top + 425;
    for (unsigned n = 0; n < interview.GetQuestionCount(); ++n) {
        const Interviews::InterviewQuestion& question = *interview.GetQuestion(n);
        SetWeight(painter, QFont::Normal);
        const QString caption = QString::number(n + 1) + QStringLiteral(". ") + text(question.question);
        // The caption is measured before it is drawn because the band needs its height and must be
        // painted first, or it would cover the text.
        const QRect captionBox = painter.boundingRect(QRect(unitX, y, width - unitX, height), label, caption);
        painter.fillRect(QRect(0, y, width, captionBox.height() + 5), QuestionBand);
        painter.drawText(captionBox, label, caption);
        SetWeight(painter, QFont::Bold);
        const QRect answerBox = DrawMeasured(painter, unitX, y + captionBox.height() + 25, width - unitX, height, value,
                                             text(question.answer));
        // With a caption 70 high and an answer 140 high, the band is 75 high, the answer runs from
        // y + 95 to y + 235 and the next question starts at y + 260.
        y += captionBox.height() + answerBox.height() + 50;
    }
    SetWeight(painter, QFont::Normal);
    DrawMeasured(painter, static_cast<int>(unitX * 1.5), y + 170, width, RowHeight, label,
                 QStringLiteral("Podpis pacjenta"));
    DrawMeasured(painter, unitX, y + 280, width, RowHeight, label, QString(34, QLatin1Char('.')));
    return pdf.Finish(painter);
}

} // namespace Tovo::Components
