#pragma once

#include "navigator/filelisting.h"
#include "platform/wheel.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class TFormData;
namespace platform {
class Dialogs;
class VclScrollBar;
} // namespace platform

namespace navigator {
class ImageBox;
}

// The navigator "Tavelin ナビゲーション": a modal window with a home page whose three buttons lead
// to a file browser over the samples, the installed files and the working folder. The browser
// searches the listed files by name and title, opens a clicked file behind itself while it stays
// open, and steps the document through the opened roster's rows.
class TFormNavi : public QDialog
{
    Q_OBJECT
public:
    TFormNavi(TFormData& data, platform::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TFormNavi() override;

    // Start-up: caption, search texts emptied, maximise option on, home page, start-up option read.
    void SyokiForm();
    // The home page at its first size, the browser hidden, row stepping disabled.
    void StartForm();
    // Shown modally; the document window is disabled meanwhile.
    void ShowModal();
    void LoadNavi();
    void SaveNavi();
    void MoveForm();

    // Lists a folder, runs the search and redraws.
    void MakeList(const QString& folder);
    void ListKensaku();
    void SrcImageKensaku();
    void SrcImageList();
    void ImageListMouseDown(int y);
    void LoadFile();
    void SBListChange();
    void ButtonManualClick();   // the samples
    void ButtonDownloadClick(); // the installed files
    void ButtonOpenClick();     // the working folder
    void ButtonTopClick();      // back to the home page
    void SpeedButtonListBack(); // "前へ"
    void SpeedButtonListNext(); // "次へ"
    void ButtonGuideClick();    // the guide's first steps

    // The folders the three home-page buttons list.
    QString samplesFolder() const;
    QString installedFolder() const;
    QString savedFolder() const;
    QString optionFilePath() const;

    bool CheckNavi = true;
    QString folder;   // the folder listed
    QString selected; // the selected file name, empty for none
    std::vector<navigator::ListEntry> listing;
    std::vector<int> found; // indices into listing that pass the search

    // What the navigator asks of the other windows; set by the start-up sequence.
    struct Hooks
    {
        std::function<void()> resetRosterSelection; // the roster's SyokiFileData
        std::function<void()> refreshRoster;        // redraw the roster
        std::function<void()> maximizeFrame;
        std::function<void()> tileSideBySide; // the children side by side, roster left
        std::function<void(int)> stepRow;     // the document's row selector by -1 or +1
        // The guide's window at a page of the guide; without it the home page offers no guide.
        std::function<void(const QString&)> showGuide;
    } hooks;

    QFrame* PanelTitle = nullptr;
    navigator::ImageBox* ImageTitle = nullptr;
    QPushButton* ButtonTop = nullptr;
    QFrame* PanelHome = nullptr;
    navigator::ImageBox* ImageHome = nullptr;
    QToolButton* ButtonManual = nullptr;
    QToolButton* ButtonDownload = nullptr;
    QToolButton* ButtonOpen = nullptr;
    QCheckBox* CheckBoxNavi = nullptr;
    QPushButton* ButtonGuide = nullptr;
    QFrame* PanelBrowser = nullptr;
    navigator::ImageBox* ImageKensaku = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditTitle = nullptr;
    QPushButton* ButtonKensaku = nullptr;
    QCheckBox* CheckBoxMax = nullptr;
    QLabel* LabelMax = nullptr;
    navigator::ImageBox* ImageList = nullptr;
    platform::VclScrollBar* SBList = nullptr;
    QLabel* LabelList = nullptr;
    QPushButton* SpeedButtonBack = nullptr;
    QPushButton* SpeedButtonNext = nullptr;
    QPushButton* ButtonX = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void SrcImage1();
    void showBrowser(const QString& folder);
    void wheelSteps(QWheelEvent* event);

    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    platform::WheelNotches m_wheel;
};
