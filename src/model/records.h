#pragma once

#include "common/decimal.h"
#include "common/defaults.h"
#include "model/picture.h"

#include <QString>
#include <cstdint>
#include <vector>

// One roster cell: Syu 0 is a text cell, 1 a picture cell.
struct RListCell
{
    int Syu = 0;
    QString TextData;
    PictureRef BMPData;
};

// Width in screen pixels; Align 0 left, 1 centre, 2 right; TCB 0 top, 1 centre, 2 bottom.
struct RColSet
{
    int Width = 0;
    int Align = 0;
    int TCB = 0;
};

// What an element of the document is. The file carries it as a code, given beside each
// enumerator; only the reader and the writer know those codes.
enum class ElementKind {
    Deleted, // "" (the slot stays so that the indices of the others hold)
    Text,    // "1"
    OldList, // "11", a list field of older files, made a List when the file is taken in
    List,    // "18"
    Box,     // "21"
    Line,    // "22"
    Picture, // "31"
    Barcode, // "41", a barcode or 2-D code (model/barcodeelement.h)
    Unknown, // any other code: neither drawn nor picked, written back as it was read
};

// One element of the document; the field order is the order of the saved element line.
struct RPaperData
{
    int ID = 0;
    ElementKind Syu = ElementKind::Deleted;
    int Page = 0;
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int W0 = 0;
    int H0 = 0;
    int W = 0;
    int H = 0;
    QString Text;
    int ListCol = 0;
    uint8_t ListLCR = 0;
    int PicNo = 0;
    int FontHeight = 0;
    QString FontName;
    int FontBold = 0;
    int FontItalic = 0;
    int FontUnderLine = 0;
    int FontStrike = 0;
    int ForeColor = 0;
    int BackColor = 0;
    int BackColorB = 0;
    int LineSyu = 0;
    int LineSize = 0;
    uint8_t Lock = 0;
    uint8_t Select = 0;
    uint8_t ListTCB = 0;
    // The code read for an Unknown kind, so that a file from a later version keeps it.
    QString UnknownSyu;

    bool operator==(const RPaperData&) const = default;
};

struct RPaperSize
{
    Decimal WidthP;
    Decimal HeightP;
    Decimal WidthMM;
    Decimal HeightMM;
    uint16_t WidthSrc = 0;
    uint16_t HeightSrc = 0;
};

struct RFileData
{
    bool HensyuB = false;
    QString FileName;
};

// The paper-setting texts of the document window and of the roster print preview. They are
// never shown; the file carries them as they stand.
struct RPaperSettingTexts
{
    QString MemoPaperSize = QStringLiteral("9");
    QString MemoPaperOri = QStringLiteral("1");
    QString MemoWmm = QStringLiteral("210");
    QString MemoHmm = QStringLiteral("297");
    QString MemoWidthP;
    QString MemoHeightP;
};

// What the roster window shows beside its grid and the file carries: title and font.
struct RRosterSettings
{
    QString Title;
    QString FontSize = QStringLiteral("14");
    QString FontName = DefaultFontName;
    int FixColor = DefaultFixColor;
};

bool operator==(const RPaperSettingTexts& a, const RPaperSettingTexts& b);
bool operator==(const RRosterSettings& a, const RRosterSettings& b);
bool operator==(const RColSet& a, const RColSet& b);
bool operator==(const RPaperSize& a, const RPaperSize& b);
