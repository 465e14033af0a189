/*
 * Builds a fixed-width modal box that shows the product picture, the version, two further pictures
 * and the company's name and address, with a button that closes it. All content is put together
 * once in the constructor from Qt resources and the application settings; nothing is refreshed
 * later. A missing picture is logged and leaves its place empty, so the box still opens. The
 * widgets are created with the dialog as parent, which deletes them along with itself.
 */
#include "tovo/components/AboutDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace Tovo::Components {

namespace {

/// A centred label on the resource picture; a missing picture leaves the label empty.
QLabel* PictureLabel(const QString& resource, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const QPixmap picture(resource);
    if (picture.isNull())
        Tovo::Utils::WriteLog("About box: picture %s is missing", resource.toUtf8().constData());
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, Qt::WindowFlags())
{
    using Tovo::ApplicationSettings::Settings;
    setWindowModality(Qt::WindowModal);
    setMinimumSize(500, 350);
    // The limits match those in FitPicture; changing one without the other would let the main
    // picture outgrow the box.
    setMaximumSize(500, 850);
    setWindowTitle(tr("About"));

    auto* pictureLabel = new QLabel(this);
    const QPixmap picture = FitPicture(QPixmap(QStringLiteral(":/resources/about.png")));
    if (picture.isNull())
        Tovo::Utils::WriteLog("About box: picture :/resources/about.png is missing");
    pictureLabel->setPixmap(picture);
    pictureLabel->resize(picture.size());
    pictureLabel->setAlignment(Qt::AlignCenter);

    QLabel* certificationLabel = PictureLabel(QStringLiteral(":/resources/pictures/ce.png"), this);
    QLabel* makerLabel = PictureLabel(QStringLiteral(":/resources/pictures/manufacturer.png"), this);

    auto* versionLabel = new QLabel(VersionText(), this);
    versionLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont font = versionLabel->font();
    font.setWeight(75);
    font.setPointSize(10);
    versionLabel->setFont(font);

    auto* okButton = new QPushButton(tr("Ok"), this);
    okButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The string form of connect is resolved at run time, so renaming the slot still compiles but
    // leaves the button without effect.
    connect(okButton, SIGNAL(clicked()), this, SLOT(OkPushButtonClickedSlot()));

    auto* companyLabel = new QLabel(QString::fromStdWString(Settings::GetCompanyName()), this);
    auto* cityLabel = new QLabel(QString::fromStdWString(Settings::GetCompanyCity()), this);
    auto* streetLabel = new QLabel(QString::fromStdWString(Settings::GetCompanyStreet()), this);

    auto* spacer = new QWidget(this);
    spacer->setMinimumHeight(20);

    auto* grid = new QGridLayout();
    grid->setContentsMargins(5, 5, 5, 5);
    grid->addWidget(pictureLabel, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(versionLabel, 1, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(certificationLabel, 1, 1, 1, 1, Qt::AlignCenter);
    // Spans three rows, so that the picture stands beside the name, city and street lines.
    grid->addWidget(makerLabel, 2, 0, 3, 1, Qt::AlignRight);
    grid->addWidget(companyLabel, 2, 1, 1, 1, Qt::AlignLeft);
    grid->addWidget(cityLabel, 3, 1, 1, 1, Qt::AlignLeft);
    grid->addWidget(streetLabel, 4, 1, 1, 1, Qt::AlignLeft);
    grid->addWidget(spacer, 5, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(okButton, 6, 0, 1, 2, Qt::AlignCenter);
    setLayout(grid);
}

// Shrinks a picture to at most 500 by 850, keeping its proportions, and never enlarges it. The
// second step only reduces the width further, so both limits hold: 1000 x 2000 becomes 500 x 1000,
// then 425 x 850. A null picture has size 0 and comes back as it is.
QPixmap AboutDialog::FitPicture(const QPixmap& picture)
{
    QPixmap fitted = picture;
    if (fitted.width() > 500)
        fitted = fitted.scaledToWidth(500, Qt::SmoothTransformation);
    if (fitted.height() > 850)
        fitted = fitted.scaledToHeight(850, Qt::SmoothTransformation);
    return fitted;
}

QString AboutDialog::VersionText()
{
    using Tovo::ApplicationSettings::Settings;
    const Settings& settings = Settings::Instance();
    // Versions 2, 5, 1 and build 300 read "2.5.1_300" after the product name. The word "version"
    // is looked up in the translations under QLabel, not under this dialog.
    return QString::fromStdWString(Settings::GetProductName()) + ' ' + QLabel::tr("version") + ' ' +
           QString("%1.%2.%3_%4")
               .arg(settings.VersionMajor)
               .arg(settings.VersionMinor)
               .arg(settings.VersionRevision)
               .arg(settings.VersionBuild);
}

void AboutDialog::OkPushButtonClickedSlot()
{
    // Closes the dialog with the accepted result.
    accept();
}

} // namespace Tovo::Components
