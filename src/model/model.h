#pragma once

#include "common/defaults.h"
#include "model/document.h"
#include "model/records.h"
#include "model/roster.h"

#include <QString>
#include <vector>

inline const QString SoftWareName = QStringLiteral("Vantory Tavelin");
inline const QString SoftVersion = QStringLiteral(TAVELIN_VERSION);
inline const QString SampleMyDir = QStringLiteral("Vantory Tavelin");
inline const QString WebUrl = QStringLiteral("https://vantory.example.jp/tavelin/");

// The whole open file and the process-wide values beside it. The start-up sequence makes one
// and hands it to every window. The roster and the document change only through their own
// mutators, which record themselves in the open file's history.
struct Model
{
    Roster roster;
    Document document;
    RFileData FileData;
    RPaperSize ListSize; // the roster print's paper, as the printer gives it
    int LineColor = DefaultGridLineColor;
    QString MyDir;
};
