// Draws the twelve form pages of the printed medical card: A4 sheets at 600 dpi, in grey, each with
// its heading and the fields of its items where the printed card writes, crosses and circles the
// values (a box under every cross, the option numbers that the circles choose, frames and lines
// for the texts and numbers), taken from the card's own page drawing so that they cannot drift
// apart. Each page is written under its resource's name, as JPEG where that name says so.
// Usage: velistra_draw_card_forms FOLDER
#include "tovo/geometry/RusianCardPages.h"
#include "tovo/studies/RusianCardData.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

using Tovo::Geometry::RusianCardPages;

/// A4 at 600 dpi in device pixels.
constexpr int kWidth = 4960;
constexpr int kHeight = 7016;
constexpr int kDotsPerMetre = 23622; // 600 dpi

/// A caption of the form on its baseline: left-aligned from left, or, for a negative left,
/// right-aligned so that it ends at -left.
struct Caption {
    int left;
    int baseline;
    const char* text;
};

struct FormPage {
    const char* heading;
    std::vector<Caption> captions;
    /// Texts of the options that the page circles, in the page's order; each ends in a dash
    /// before the option's number.
    std::vector<const char*> options;
};

/// A check box's caption right of its box (top-left corner x, y).
Caption After(int x, int y, const char* text)
{
    return {x + 80, y + 48, text};
}

/// The caption of a field that starts at x on a line whose top is y, ending left of it.
Caption Before(int x, int y, const char* text)
{
    return {-(x - 40), y + 70, text};
}

const FormPage kPages[RusianCardPages::PageCount] = {
    {"Медицинская карта ортодонтического пациента. Паспортная часть, пункты 1–5",
     {{1000, 1500, "МЕДИЦИНСКАЯ КАРТА"},
      {1000, 1650, "ортодонтического пациента"},
      {-2260, 2750, "Номер пациента:"},
      {-2475, 3300, "1. Фамилия, имя, отчество:"},
      {250, 3585, "2. Пол:"},
      Before(2250, 3680, "3. Дата рождения: число"),
      Before(2900, 3680, "месяц"),
      Before(3850, 3680, "год"),
      Before(3380, 3820, "4. Место регистрации: республика, край, область"),
      Before(3100, 3970, "район"),
      Before(1200, 4100, "город"),
      Before(3150, 4100, "населенный пункт"),
      Before(1200, 4260, "улица"),
      Before(3100, 4260, "дом"),
      Before(3880, 4260, "кв."),
      Before(1200, 4400, "тел."),
      {250, 4610, "5. Местность:"}},
     {"муж. –", "жен. –", "городская –", "сельская –"}},
    {"Паспортная часть (6–16), жалобы (17), анамнез (18.1–18.9)",
     {{250, 420, "6. Семейное положение:"},
      {250, 650, "7. Образование общее:"},
      {250, 1110, "8. Занятость:"},
      Before(1130, 1600, "9. Место работы:"),
      Before(1230, 1715, "10. Полис ОМС: серия"),
      Before(1715, 1715, "№"),
      Before(3065, 1715, "11. СНИЛС"),
      Before(2780, 1815, "12. Страховая медицинская организация:"),
      Before(1000, 1935, "13. Паспорт: серия"),
      Before(1400, 1935, "№"),
      Before(2350, 1935, "выдан"),
      {250, 2140, "14. Вид оплаты:"},
      Before(1600, 2280, "15. Льготы: код"),
      {2920, 2690, "(прочие, указать)"},
      {250, 2900, "16. Направлен медицинской организацией, диагноз:"},
      Before(980, 2965, "16.1. основной:"),
      Before(1480, 3080, "16.2. осложнения основного:"),
      {250, 3250, "17. Жалобы:"},
      After(558, 3310, "17.1. эстетические"),
      After(1386, 3310, "17.2. морфологические"),
      After(2391, 3310, "17.3. функциональные (со слов родителей):"),
      After(703, 3423, "несмыкание губ"),
      After(1440, 3423, "ротовое дыхание"),
      After(2214, 3423, "инфантильное глотание"),
      After(3248, 3423, "бруксизм"),
      After(703, 3536, "нарушение речи"),
      After(3061, 3536, "вялое жевание"),
      After(703, 3649, "привычное смещение н/ч:"),
      After(1798, 3649, "вперед"),
      After(2183, 3649, "в сторону"),
      After(2708, 3649, "дисфункция ВНЧС"),
      Before(1175, 3742, "дополнительно:"),
      {250, 3930, "18. Анамнез"},
      Before(2680, 3975, "18.1. Нарушение здоровья матери - триместр беременности:"),
      After(2680, 3990, "I"), After(2833, 3990, "II"), After(3016, 3990, "III"), After(3268, 3990, "нет"),
      Before(900, 4088, "18.2. Рожден:"),
      After(900, 4103, "в срок"), After(1263, 4103, "недоношен"),
      Before(1365, 4201, "18.3. Вид вскармливания:"),
      After(1365, 4216, "естественное"), After(1989, 4216, "искусственное c"), {2890, 4270, "мес"},
      After(3092, 4216, "смешанное"),
      Before(2170, 4310, "18.4. Начало прорез. первых временных зубов, мес:"),
      Before(1760, 4425, "18.5. Начало смены передних зубов, лет:"),
      Before(1681, 4541, "18.6. Наличие вредных привычек:"),
      After(1681, 4556, "да"), After(1891, 4556, "нет"),
      After(588, 4669, "сосание пальцев"), After(1338, 4669, "в/губы"), After(1717, 4669, "н/губы"),
      After(2101, 4669, "языка"), After(2446, 4669, "предметов"),
      Before(3939, 4768, "18.7. Врожденные аномалии челюстно-лицевой области у родственников: нет"),
      After(588, 4896, "родителей"), After(1108, 4896, "братьев"), After(1524, 4896, "сестер"),
      After(1892, 4896, "др. родственников"),
      Before(2353, 4993, "18.8. Перенесенные и сопутствующие заболевания: нет"),
      After(285, 5126, "Диспепсия"), After(285, 5241, "Рахит"), After(285, 5357, "Ветряная оспа"),
      After(285, 5473, "Гепатит"), After(285, 5588, "Дифтерия"), After(285, 5703, "Инф. паротит"),
      After(285, 5819, "Корь"), After(285, 5935, "Краснуха"),
      After(1267, 5126, "Скарлатина"), After(1267, 5241, "Травма"), After(1267, 5357, "Заболевания ЛОР органов"),
      After(1267, 5473, "Заболевания опорно-дв. аппарата"), After(1267, 5588, "Аллергия"),
      After(1267, 5703, "Эндокринные заболевания"), After(1267, 5819, "Болезни ЖКТ, печени, почек"),
      After(1267, 5935, "Болезни сердца"),
      After(2821, 5126, "Заболевания нервной системы"), After(2821, 5241, "Иммунодефицит"),
      After(2821, 5357, "Множественный кариес"), After(2821, 5473, "Пародонтопатия"), After(2821, 5588, "Прочие:"),
      Before(2351, 6036, "18.9. Проводилось ранее ортодонтическое лечение: нет"),
      Before(1600, 6135, "18.9.1. Длительность лечения, лет:"),
      Before(1417, 6242, "18.9.2. Вид аппаратуры:"),
      After(1417, 6257, "съемная"), After(1854, 6257, "несъемная")},
     {"состоит в зарегистрированном браке –", "состоит в незарегистрированном браке –",
      "не состоит в браке –", "неизвестно –",
      "высшее –", "неполное высшее –", "среднее –", "начальное –", "среднее (полное) –", "основное –",
      "начальное –", "не имеет начального образования –", "неизвестно –",
      "руководители и специалисты высшего уровня квалификации –", "прочие специалисты –",
      "квалифицированные рабочие –", "неквалифицированные рабочие –", "занятые на военной службе –",
      "пенсионеры –", "студенты и учащиеся –",
      "ОМС –", "бюджет –", "платные услуги –", "в т.ч. ДМС –", "другое –",
      "инвалид ВОВ –", "участник ВОВ –", "воин-интернационалист –",
      "лицо, подвергшееся радиационному облучению –", "в т.ч. в Чернобыле –", "инв. II гр. –",
      "инв. III гр. –", "ребенок-инвалид –", "инвалид с детства –", "прочие –"}},
    {"Лицо (19), мягкие ткани полости рта (20.1), прикус и гигиена (20.2.1, 20.2.2), аномалии зубов (20.2.3)", {}, {}},
    {"Зубные дуги (20.3), окклюзия (20.4)", {}, {}},
    {"Рентгенологическое исследование (21.1, 21.2), дополнительные методы (23), обоснование диагноза (24)", {}, {}},
    {"Диагноз (24), планы обследования и лечения (25, 26), согласие (27), дневник (28)", {}, {}},
    {"18.10. Общий медицинский анамнез",
     {{4170, 760, "ДА"}, {4430, 760, "НЕТ"},
      {300, 862, "1. Болели ли в последние годы серьезными заболеваниями?"},
      Before(1546, 952, "если да, то какие?"),
      {300, 1147, "2. Были ли вы когда-нибудь госпитализированы?"},
      Before(1546, 1237, "если да, то по какой причине?"),
      {300, 1432, "3. На данный момент находитесь на лечении или учете врача?"},
      {300, 1574, "4. На данный момент принимаете фармпрепараты?"},
      Before(1546, 1664, "если да, то какие?"),
      {300, 1860, "5. Страдали или страдаете следующими заболеваниями:"},
      {400, 2001, "a) Сердечно-сосудистыми заболеваниями?"},
      Before(1546, 2094, "если да, то какие?"),
      {400, 2287, "b) Гипертония?"},
      Before(2012, 2382, "если да, то какие?"),
      {400, 2571, "c) Сахарный диабет?"},
      {400, 2713, "d) Вирусный гепатит?"},
      {400, 2856, "e) Гастрит или язва двенадцатиперстной кишки?"},
      {400, 2999, "f) Ревматические заболевания?"},
      {400, 3141, "g) Заболевание почек?"},
      {400, 3274, "h) Проблемы со зрением?"},
      {400, 3425, "i) Заболевание крови?"},
      {400, 3568, "l) Нервные расстройства?"},
      {400, 3711, "m) Астма?"},
      {400, 3853, "n) Другие заболевания?"},
      Before(1546, 3942, "если да, то какие?"),
      {300, 4171, "6. Были ли у Вас аллергические реакции на лекарственные препараты?"},
      Before(1546, 4290, "если да, то какие?"),
      {300, 4490, "7. Были ли у Вас особые побочные эффекты после местной анестезии?"},
      Before(1546, 4578, "если да, то какие?"),
      {300, 4775, "8. Склонны ли вы к кровотечениям?"},
      {300, 4918, "9. Склонны ли вы к гематомам или отекам?"},
      {300, 5060, "10. Легко ли восприимчивы к инфекциям?"},
      {300, 5203, "11. Курите?"},
      Before(2240, 5294, "если да, то сколько сигарет в день?"),
      {300, 5487, "12. Наличие беременности?"},
      {300, 5630, "13. Применяете противозачаточные средства?"},
      {300, 5773, "14. Когда были сделаны последние анализы крови?"},
      Before(1546, 5862, "если да, то когда?")},
     {}},
    {"Зубная формула (20.2.4)", {}, {}},
    {"Телерентгенография: показатели 1–33 (21.2.1–21.2.4)", {}, {}},
    {"Телерентгенография: мягкие ткани, положение челюстей, тип роста, анализ (21.2.5–21.2.9)", {}, {}},
    {"Функциональные пробы (22.1–22.4)", {}, {}},
    {"Примечания", {}, {}},
};

QImage DrawPage(int index)
{
    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.0);
    painter.setFont(font);

    const FormPage& page = kPages[index];
    QFont headingFont = font;
    headingFont.setBold(true);
    painter.setFont(headingFont);
    painter.drawText(QRect(250, 110, kWidth - 500, 140), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(page.heading));
    painter.drawText(QRect(250, 110, kWidth - 500, 140), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Лист %1").arg(index + 1));
    painter.setPen(QPen(Qt::black, 6));
    painter.drawLine(250, 260, kWidth - 250, 260);
    painter.setFont(font);
    for (const Caption& caption : page.captions) {
        const QString text = QString::fromUtf8(caption.text);
        if (caption.left >= 0) {
            painter.drawText(QPoint(caption.left, caption.baseline), text);
        } else {
            const int width = painter.fontMetrics().horizontalAdvance(text);
            painter.drawText(QPoint(-caption.left - width, caption.baseline), text);
        }
    }
    if (index == RusianCardPages::PageCount - 1) {
        // Ruled lines for notes.
        painter.setPen(QPen(Qt::black, 6));
        for (int y = 500; y < kHeight - 300; y += 150)
            painter.drawLine(250, y, kWidth - 250, y);
    }

    QStringList options;
    for (const char* option : page.options)
        options << QString::fromUtf8(option);
    const Tovo::Studies::RusianCardData empty;
    RusianCardPages pages(painter, empty, std::wstring());
    pages.DrawForm(index, options);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velistra_draw_card_forms FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int index = 0; index < RusianCardPages::PageCount; ++index) {
        const QString path = folder.filePath(QFileInfo(RusianCardPages::Background(index)).fileName());
        const bool jpeg = path.endsWith(QLatin1String(".jpg"));
        if (!DrawPage(index).save(path, jpeg ? "JPG" : "PNG", jpeg ? 90 : -1)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
