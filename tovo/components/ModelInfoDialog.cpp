/*
 * Shows how a scene's model stands against its delivered state in a small fixed-size dialog. The
 * constructor builds the labels with placeholder texts, and SetGeometry replaces them with values
 * taken from the scene at that moment; later changes to the scene show only after another call.
 */
#include "tovo/components/ModelInfoDialog.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/math/MD5.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

ModelInfoDialog::ModelInfoDialog(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    setMinimumSize(300, 300);
    setMaximumSize(300, 300);
    setWindowTitle(tr("Model information"));
    auto* layout = new QVBoxLayout(this);

    auto* counterBox = new QGroupBox(tr("Modification counter"), this);
    auto* counterLayout = new QVBoxLayout(counterBox);
    m_Counter = new QLabel(QStringLiteral("0"), counterBox);
    m_Counter->setObjectName("counter");
    counterLayout->addWidget(m_Counter);

    auto* signatureBox = new QGroupBox(tr("Digital signature"), this);
    auto* signatureLayout = new QVBoxLayout(signatureBox);
    m_Status = new QLabel(QStringLiteral("Checksum not found"), signatureBox);
    m_Status->setObjectName("status");
    m_Digest = new QLabel(QStringLiteral("Checksum details"), signatureBox);
    m_Digest->setObjectName("digest");
    signatureLayout->addWidget(m_Status);
    signatureLayout->addWidget(m_Digest);

    auto* buttons = new QWidget(this);
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_Ok = new QPushButton(QLatin1Char(' ') + tr("Ok") + QLatin1Char(' '), buttons);
    m_Ok->setFixedWidth(100);
    buttonsLayout->addWidget(m_Ok);
    connect(m_Ok, &QPushButton::clicked, this, &ModelInfoDialog::OkClickSlot);

    // The stretch factors share the height in the proportion 100 : 150 : 50, so the signature box
    // gets about half.
    layout->addWidget(counterBox, 100);
    layout->addWidget(signatureBox, 150);
    layout->addWidget(buttons, 50);
}

void ModelInfoDialog::OkClickSlot()
{
    accept();
}

void ModelInfoDialog::SetGeometry(Geometry::Geometry* scene)
{
    // A null scene leaves the texts of the previous call, or the placeholders, in place.
    if (!scene)
        return;
    Math::MD5 digest;
    // The digest is only displayed; the verdict below comes from IsModelOriginal, not from
    // comparing this text.
    scene->CalculateMD5(digest);
    unsigned char bytes[16] = {};
    digest.Final(bytes);
    QString hex;
    // Two digits per byte keep leading zeros, so 10 becomes 0A and the 16 bytes give 32 digits.
    for (unsigned char byte : bytes)
        hex += QString::asprintf("%02X", byte);
    m_Digest->setText(hex);
    if (scene->IsModelOriginal()) {
        m_Status->setText(tr("Model is original"));
        // Clears the red left by an earlier call for a modified model.
        m_Status->setStyleSheet(QString());
    } else {
        m_Status->setText(tr("Model was modified"));
        m_Status->setStyleSheet(QStringLiteral("color:red"));
    }
    m_Counter->setText(QString::asprintf("%d", scene->GetModificationCounter()));
}

} // namespace Tovo::Components
