#pragma once

#include "common/defaults.h"
#include "model/records.h"

#include <QString>
#include <vector>

inline const QString SoftWareName = QStringLiteral("Vantory Tavelin");
inline const QString SoftVersion = QStringLiteral("0.5");
inline const QString SampleMyDir = QStringLiteral("Vantory Tavelin");
inline const QString WebUrl = QStringLiteral("https://vantory.example.jp/tavelin/");

// The whole open file and the process-wide values beside it. The start-up sequence makes one
// and hands it to every window; windows read and write it directly and call the redraws
// themselves after a change.
struct Model
{
    RTableData TableData;
    std::vector<RPaperData> PaperData;
    std::vector<PictureRef> PicData;
    RFileData FileData;
    RPaperSize PaperSize;
    RPaperSize ListSize;
    int LineColor = DefaultGridLineColor;
    QString MyDir;

    RRosterSettings Roster;
    RPaperSettingTexts PaperSetting; // the document's printer settings
    RPaperSettingTexts ListSetting;  // the roster print's printer settings
};
