#include "tovo/components/pictures/PictureInfoDialog.h"

#include "tovo/components/ViewPictureWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace Tovo::Components {

namespace {

constexpr int PreviewWidth = 270;
constexpr int PreviewHeight = 370;

} // namespace

PictureInfoDialog::PictureInfoDialog(QWidget* parent, const QImage& picture, bool last)
    : QDialog(parent), picture(picture)
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(700, 500);
    setWindowTitle(tr("Picture information"));
    auto* container = new QWidget(this);
    container->setGeometry(0, 0, 700, 500);

    (new QLabel(tr("Name"), container))->setGeometry(2, 10, 100, 20);
    nameEdit = new QLineEdit(container);
    nameEdit->setGeometry(2, 30, 337, 30);
    (new QLabel(tr("Description"), container))->setGeometry(2, 60, 200, 20);
    descriptionEdit = new QTextEdit(container);
    descriptionEdit->setAcceptRichText(false);
    descriptionEdit->setGeometry(2, 80, 340, 320);
    nameLabel = new QLabel(container);
    nameLabel->setGeometry(375, 10, 300, 15);
    preview = new ViewPictureWidget(container, false, false);
    preview->setGeometry(355, 30, 300, 370);
    preview->SetImage(picture.scaled(PreviewWidth, PreviewHeight, Qt::KeepAspectRatio, Qt::FastTransformation));
    preview->setGeometry(355, 30, 300, 370);

    const int w = width();
    okButton = new QPushButton(QStringLiteral(" %1 ").arg(last ? tr("Finish") : tr("Next")), container);
    okButton->setGeometry(w / 4, 450, 50, 30);
    cancelButton = new QPushButton(QStringLiteral(" %1 ").arg(tr("Cancel")), container);
    cancelButton->setGeometry(last ? static_cast<int>(w * 0.75 - 50) : static_cast<int>(w * 0.5 - 25), 450, 50, 30);
    cancelAllButton = new QPushButton(QStringLiteral(" %1 ").arg(tr("Cancel all")), container);
    cancelAllButton->setGeometry(static_cast<int>(w * 0.75 - 50), 450, 50, 30);
    cancelAllButton->setVisible(!last);
    for (QPushButton* button : {okButton, cancelButton, cancelAllButton})
        button->setFixedWidth(120);
    okButton->setEnabled(false);

    connect(okButton, &QPushButton::clicked, this, &PictureInfoDialog::OkClickSlot);
    connect(cancelButton, &QPushButton::clicked, this, &PictureInfoDialog::CancelClickSlot);
    connect(cancelAllButton, &QPushButton::clicked, this, &PictureInfoDialog::CancelAllClickSlot);
    connect(nameEdit, &QLineEdit::textEdited, this, &PictureInfoDialog::NameTextEditedSlot);
}

void PictureInfoDialog::SetName(const QString& name)
{
    nameEdit->setText(name);
    nameLabel->setText(nameEdit->text());
    okButton->setEnabled(!name.isEmpty());
}

void PictureInfoDialog::SetDescription(const QString& description)
{
    descriptionEdit->setPlainText(description);
    nameLabel->setText(nameEdit->text());
}

QString PictureInfoDialog::GetName() const
{
    return nameEdit->text();
}

QString PictureInfoDialog::GetDescription() const
{
    return descriptionEdit->toPlainText();
}

void PictureInfoDialog::OkClickSlot()
{
    accept();
}

void PictureInfoDialog::CancelClickSlot()
{
    reject();
}

void PictureInfoDialog::NameTextEditedSlot(const QString& text)
{
    nameLabel->setText(text);
    okButton->setEnabled(!text.isEmpty());
}

void PictureInfoDialog::CancelAllClickSlot()
{
    done(CancelAll);
}

} // namespace Tovo::Components
