/*
 * Asks what to take in from a chosen data file: which sheet, which columns' file names become
 * pictures, and which key column lets rows keep the pictures they have. The caller fills it
 * through setSheets and setColumns, calls Run, and reads the choices back once that returns true.
 * Choosing a sheet only emits sheetChosen; the caller reads that sheet and calls setColumns again
 * while the dialog is open.
 */
#include "roster/dataimportdialog.h"

#include "platform/widgets/modalguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace roster {

DataImportDialog::DataImportDialog(const QString& fileName, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("データの読み込み"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(fileName, this));

    auto* sheetRow = new QHBoxLayout;
    m_sheetLabel = new QLabel(QStringLiteral("シート:"), this);
    ComboSheet = new QComboBox(this);
    sheetRow->addWidget(m_sheetLabel);
    sheetRow->addWidget(ComboSheet, 1);
    layout->addLayout(sheetRow);
    m_sheetLabel->hide();
    ComboSheet->hide();
    // activated fires only on the user's own choice, so setSheets can put the selection back from
    // within a sheetChosen handler without setting it off again.
    connect(ComboSheet, &QComboBox::activated, this, &DataImportDialog::sheetChosen);

    GroupPhotos = new QGroupBox(QStringLiteral("写真"), this);
    GroupPhotos->setLayout(new QVBoxLayout);
    layout->addWidget(GroupPhotos);

    GroupKey = new QGroupBox(QStringLiteral("今の名簿の写真"), this);
    auto* keyLayout = new QVBoxLayout(GroupKey);
    auto* keyHint = new QLabel(
        QStringLiteral("この列の値が同じ行は、今の名簿の写真をそのまま残します。"), GroupKey);
    keyHint->setWordWrap(true);
    keyLayout->addWidget(keyHint);
    ComboKey = new QComboBox(GroupKey);
    keyLayout->addWidget(ComboKey);
    layout->addWidget(GroupKey);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void DataImportDialog::setSheets(const QStringList& names, int current)
{
    ComboSheet->clear();
    ComboSheet->addItems(names);
    ComboSheet->setCurrentIndex(current);
    m_sheetLabel->setVisible(names.size() > 1);
    ComboSheet->setVisible(names.size() > 1);
}

void DataImportDialog::setColumns(const QList<PhotoOffer>& photos,
                                  const QList<QPair<int, QString>>& keys, int defaultKey)
{
    // Deleting a check box also takes it out of the group's layout. Both lists are emptied with
    // it, as photoColumns pairs them by index.
    qDeleteAll(CheckPhotos);
    CheckPhotos.clear();
    m_photoColumns.clear();
    for (const PhotoOffer& offer : photos) {
        auto* check = new QCheckBox(
            QStringLiteral(
                "「%1」の列のファイル名から写真を読み込む（%2 件中 %3 件が見つかりました）")
                .arg(offer.name)
                .arg(offer.filled)
                .arg(offer.found),
            GroupPhotos);
        check->setChecked(true);
        GroupPhotos->layout()->addWidget(check);
        CheckPhotos << check;
        m_photoColumns << offer.column;
    }
    GroupPhotos->setVisible(!photos.isEmpty());

    ComboKey->clear();
    ComboKey->addItem(QStringLiteral("（残さない）"), -1);
    for (const auto& [column, name] : keys)
        ComboKey->addItem(name, column);
    // An absent defaultKey gives -1 from findData, which max turns into entry 0, keeping no
    // pictures. With keys 3 and 5, a default of 5 selects entry 2.
    ComboKey->setCurrentIndex(std::max(0, ComboKey->findData(defaultKey)));
    GroupKey->setVisible(!keys.isEmpty());
    adjustSize();
}

bool DataImportDialog::Run()
{
    const platform::ModalScope modal;
    return exec() == QDialog::Accepted;
}

int DataImportDialog::sheet() const
{
    return std::max(0, ComboSheet->currentIndex());
}

QList<int> DataImportDialog::photoColumns() const
{
    QList<int> chosen;
    // With columns 2 and 5 offered and only the second ticked, the result is {5}.
    for (qsizetype i = 0; i < CheckPhotos.size(); ++i)
        if (CheckPhotos[i]->isChecked())
            chosen << m_photoColumns[i];
    return chosen;
}

int DataImportDialog::keyColumn() const
{
    // Gives -1 for keeping none, and 0 while the box is still empty, so only a value above 0 names
    // a column.
    return ComboKey->currentData().toInt();
}

} // namespace roster
