#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace roster {

// "データの読み込み": what to take from a list before it replaces the roster's cells. Which
// sheet of a workbook, which columns of photo file names become pictures, and by which column
// the rows meet those of the roster being replaced, so that their pictures stay.
class DataImportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DataImportDialog(const QString& fileName, QWidget* parent = nullptr);

    // More than one name shows the chooser; a choice is told by sheetChosen.
    void setSheets(const QStringList& names, int current);
    // A column that names photo files: "「写真」の列のファイル名から写真を読み込む", checked.
    struct PhotoOffer
    {
        int column = 0;
        QString name;
        int filled = 0;
        int found = 0;
    };
    // The columns offered for the sheet shown; keys empty hides the choice of a key.
    void setColumns(const QList<PhotoOffer>& photos, const QList<QPair<int, QString>>& keys,
                    int defaultKey);

    bool Run();

    int sheet() const;
    QList<int> photoColumns() const;
    // The key column, or -1 for none.
    int keyColumn() const;

    QComboBox* ComboSheet;
    QGroupBox* GroupPhotos;
    QList<QCheckBox*> CheckPhotos;
    QGroupBox* GroupKey;
    QComboBox* ComboKey;

signals:
    void sheetChosen(int index);

private:
    QLabel* m_sheetLabel;
    QList<int> m_photoColumns;
};

} // namespace roster
